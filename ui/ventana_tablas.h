#pragma once
// "Tablas en uso…": where each of the 23 tables came from (the provider's own,
// or a file of the folder tablas/) and the errors of every file refused; and
// the one start-up message that lists the refused files.
#include <QDialog>
#include <QString>

#include "tablas/uso_tablas.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace quelvard {

class TVentanaTablas : public QDialog {
    Q_OBJECT
public:
    explicit TVentanaTablas(QWidget* parent = nullptr);
    // Fills the list and the error box from `informe`.
    void mostrarInforme(const archivos_tablas::InformeTablas& informe);

    QTableWidget* lista() const noexcept { return ListaTablas; }
    QPlainTextEdit* errores() const noexcept { return TextoErrores; }

private:
    QLabel* LabelCarpeta;
    QTableWidget* ListaTablas;
    QLabel* LabelErrores;
    QPlainTextEdit* TextoErrores;
    QPushButton* BotonCerrar;
};

// What the window's list says of one table's origin.
QString textoOrigen(const archivos_tablas::UsoTabla& uso);
// The start-up message: every refused file with its first errors. Empty when
// no file was refused.
QString textoTablasRechazadas(const archivos_tablas::InformeTablas& informe);
// Shows that message in one error box (nothing when no file was refused).
void avisarTablasRechazadas(QWidget* padre, const archivos_tablas::InformeTablas& informe);

}  // namespace quelvard
