#pragma once
// "Tablas en uso…": where each of the 23 tables came from (the provider's own,
// or a file of the folder tablas/), every error and warning of the files and
// of the folder, and the buttons that make, open and reload the files; and
// the one start-up message about the files that are not used.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "tablas/uso.h"

class QLabel;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quelvard {

class TVentanaTablas : public QDialog {
    Q_OBJECT
public:
    // What the buttons ask of the console.
    struct Acciones {
        // The tables in use compared with the folder again (after files were written).
        std::function<tablas::InformeTablas()> revisar;
        // "Recargar tablas": the tables filled again from the folder; nullopt
        // when it could not be done (the tables are then as they were).
        std::function<std::optional<tablas::InformeTablas>()> recargar;
    };

    explicit TVentanaTablas(QWidget* parent = nullptr);
    void setAcciones(Acciones acciones) { acciones_ = std::move(acciones); }
    // Fills the list, the state of the folder and the messages from `informe`;
    // the buttons act on its folder.
    void mostrarInforme(const tablas::InformeTablas& informe);

    // "Crear tablas editables": writes the built-in tables that are missing
    // into the folder (never replacing a file) and says what it wrote, where.
    void BotonCrearClick();
    // "Abrir la carpeta": the desktop's file manager on the folder (made first
    // when missing). The answer comes later: "Abriendo la carpeta…" until the
    // desktop has taken it or said that it cannot (then also an error box).
    void BotonAbrirClick();
    // "Copiar la ruta": the folder's path on the clipboard, to open it by hand.
    void BotonCopiarRutaClick();
    // "Recargar tablas": the console reads the folder again; the window shows the new state.
    void BotonRecargarClick();

    QTableWidget* lista() const noexcept { return ListaTablas; }
    QPlainTextEdit* errores() const noexcept { return TextoErrores; }
    // What the last button did, for the eye and for screen readers.
    QString textoAccion() const;

private:
    void decir(const QString& texto);

    Acciones acciones_;
    QString carpeta_;
    QLabel* LabelCarpeta;
    QPushButton* BotonCopiarRuta;
    QLabel* LabelEstado;
    QTableWidget* ListaTablas;
    QLabel* LabelErrores;
    QPlainTextEdit* TextoErrores;
    QPushButton* BotonCrear;
    QPushButton* BotonAbrir;
    QPushButton* BotonRecargar;
    QLabel* LabelAccion;
    QPushButton* BotonCerrar;
};

// What the window's list says of one table's origin (`indice` 0..22).
QString textoOrigen(const tablas::UsoTabla& uso, std::size_t indice);
// The start-up message: how many files are not used and the first few by
// name; empty when every file present is in use and the folder is as it should be.
QString textoTablasRechazadas(const tablas::InformeTablas& informe);
// Its details: every error of every such file, and of the folder.
QString detallesTablasRechazadas(const tablas::InformeTablas& informe);
// The box of that message (built, not shown); nullptr when there is nothing to tell.
std::unique_ptr<QMessageBox> cajaTablasRechazadas(QWidget* padre, const tablas::InformeTablas& informe);
// Shows that message (nothing when there is nothing to tell).
void avisarTablasRechazadas(QWidget* padre, const tablas::InformeTablas& informe);

}  // namespace quelvard
