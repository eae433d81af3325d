#pragma once
// What every picture of the manual starts from: the console's own windows,
// built by the code the program runs, in a scratch working folder, with a
// sample group in the middle of a fight. And the few marks a picture of the
// manual adds to them: a title bar, numbered badges, a crop.
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "ui/principal/arranque.h"

class QWidget;

namespace quelvard {
class TInterfazPrincipal;
class GestorDiario;
}  // namespace quelvard

namespace capturas {

class Mesa {
public:
    // `datos` holds the sample pstandar.ini and Patrones.qvl, which are copied
    // into a fresh working folder (the console's template and standard races
    // files are looked up there). The main window is built with the real table
    // provider and, with `conGrupo`, opens the sample group as "Abrir Grupo"
    // does; without it the console is as it starts, no group opened.
    // `antes` runs in the working folder before the windows are built, to
    // leave there what the console finds at start-up (a tables folder).
    explicit Mesa(const QString& datos, bool conGrupo = true, const std::function<void()>& antes = {});
    ~Mesa();
    Mesa(const Mesa&) = delete;
    Mesa& operator=(const Mesa&) = delete;

    quelvard::TInterfazPrincipal& principal() { return *principal_; }
    // The other windows, created as the start-up sequence creates them.
    const quelvard::Ventanas& ventanas() const { return ventanas_; }
    // The sample group's file in the working folder.
    QString archivoGrupo() const;
    // A journal of its own in the scratch folder (never the user's data folder).
    quelvard::GestorDiario& gestorDiario();

    // The sample fight's first minutes, through the window's own handlers:
    // the second orc selected, "Espada Ancha", an attack that brings a
    // critical (atacar); then the critical rolled.
    void atacar();
    void atacarYTirarCritico();
    // Then "Otro Asalto", a second attack, the round ended again.
    void jugarOtroAsalto();

    // Lets the windows lay themselves out and paint.
    static void procesar();

private:
    QString anterior_;
    QTemporaryDir carpeta_;
    std::unique_ptr<quelvard::TInterfazPrincipal> principal_;
    quelvard::Ventanas ventanas_{};
    quelvard::GestorDiario* gestorDiario_ = nullptr;
};

// A window as a desktop shows it: its contents under a plain title bar with
// its title, inside a thin frame.
QImage conMarco(QWidget& ventana);

// Where a badge goes beside the rectangle of the control it names: across
// its top left corner, outside it on one side, or inside it at the right
// (top, middle or bottom), where a control leaves room.
enum class Lado { esquina, izquierda, derecha, arriba, abajo, dentroArriba, dentroDerecha, dentroAbajo };
// A badge drawn on a picture: its text (a number or a letter) by the
// rectangle `sitio` of a control.
struct Marca {
    QString texto;
    QRect sitio;
    Lado lado = Lado::esquina;
};
// `control`'s rectangle in the coordinates of conMarco's picture of `ventana`.
QRect sitioDe(QWidget& ventana, const QString& control);
QImage marcar(QImage imagen, const QList<Marca>& marcas);

// The part `zona` of `imagen` in a thin frame, with `margen` transparent
// pixels around it where badges may sit; `marcas` are placed in the
// coordinates of `imagen` and drawn after the cut.
QImage recorte(const QImage& imagen, const QRect& zona, int margen = 0, const QList<Marca>& marcas = {});

// Height of the title bar conMarco draws, and its frame's width.
inline constexpr int altoTitulo = 26;
inline constexpr int bordeMarco = 1;

}  // namespace capturas
