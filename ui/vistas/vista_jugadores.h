#pragma once
// The players' view: a window for a second screen or a projector that shows
// the eight enemy slots as large cards, each with its description and its
// state in words, never a number. It opens on a second screen, full screen,
// or beside the console (colocacion_vista.h), and remembers where it was
// between runs, in the console's settings (ui/servicios/ajustes.h).
#include <QMargins>
#include <QString>
#include <QWidget>
#include <array>

#include "engine/estado_visible.h"
#include "orden/orden.h"

class QFrame;
class QLabel;
class QPushButton;

namespace quelvard {

class TVistaJugadores : public QWidget {
    Q_OBJECT
public:
    explicit TVistaJugadores(QWidget* parent = nullptr);
    ~TVistaJugadores() override;

    // Shows the view where colocarVista puts it for the console `consola`,
    // from the screens and the place it had when last closed; a view already
    // shown stays where it is.
    void abrirJuntoA(const QWidget& consola);

    // Shows slot n (1..8) as `estado` says; other slots are ignored. A card
    // whose state has not changed is left as it is.
    void mostrar(int n, const EstadoVisible& estado);
    // The round's order under the cards, by name, and whose turn it is; an
    // empty order hides the strip (a console that never opened the order).
    void mostrarOrden(const std::vector<LineaVisible>& lineas);
    QString textoOrden() const;
    // What card n shows, one line per text (empty for an empty slot).
    QString textoTarjeta(int n) const;
    // F11 and a double click: full screen and back.
    void alternarPantallaCompleta();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;

private:
    struct Tarjeta {
        QFrame* marco = nullptr;
        QLabel* descripcion = nullptr;
        QLabel* salud = nullptr;
        QLabel* condiciones = nullptr;
        EstadoVisible estado;
        bool pintada = false;
    };
    // The letters grow and shrink with the card, and never run past its width.
    void ajustarLetra(Tarjeta& t);
    void guardarColocacion();

    QPushButton* BotonCerrar = nullptr;
    // The frame's borders, as the console's tell them: the place is kept as a frame.
    QMargins bordes_;

    std::array<Tarjeta, numEnemigos> tarjetas_;
    QLabel* turno_ = nullptr;
    QLabel* orden_ = nullptr;
    std::vector<LineaVisible> lineasOrden_;
};

}  // namespace quelvard
