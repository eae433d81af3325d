/*
 * Shows message boxes and file dialogs, with a test mode that answers in their place. A message is
 * logged before the mode is looked at, so mensajesMostrados returns it in both modes. A file
 * request takes the prepared answer when there is one or the mode is on, and opens a real dialog
 * otherwise. All of this state is shared by the whole program.
 */
#include "ui/dialogos.h"

#include <QFileDialog>
#include <QFileInfo>

namespace quelvard {

namespace {
bool pruebas = false;
bool respuestaPreparada = false;
std::optional<QString> siguiente;
QStringList mostrados;

void mostrar(QWidget* padre, QMessageBox::Icon icono, const QString& titulo, const QString& texto) {
    mostrados << (titulo + QLatin1Char('|') + texto);
    if (pruebas) return;
    QMessageBox caja(icono, titulo, texto, QMessageBox::Ok, padre);
    caja.exec();
}

// Clears the flag and the value together, so one prepared answer serves one request. In test mode
// with nothing prepared it gives nullopt, as a cancelled dialog does.
std::optional<QString> respuestaDePrueba() {
    respuestaPreparada = false;
    auto r = siguiente;
    siguiente.reset();
    return r;
}
}  // namespace

void Dialogos::informar(QWidget* padre, const QString& titulo, const QString& texto) {
    mostrar(padre, QMessageBox::Information, titulo, texto);
}

void Dialogos::error(QWidget* padre, const QString& titulo, const QString& texto) {
    mostrar(padre, QMessageBox::Critical, titulo, texto);
}

std::optional<QString> Dialogos::abrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro) {
    if (respuestaPreparada || pruebas) return respuestaDePrueba();
    QFileDialog dialogo(padre, titulo, QString(), filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setOption(QFileDialog::ReadOnly, false);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return std::nullopt;
    return dialogo.selectedFiles().first();
}

std::optional<QString> Dialogos::guardarArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                                const QString& extension) {
    if (respuestaPreparada || pruebas) return respuestaDePrueba();
    QFileDialog dialogo(padre, titulo, QString(), filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(extension);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return std::nullopt;
    return dialogo.selectedFiles().first();
}

void Dialogos::setSiguienteArchivo(std::optional<QString> respuesta) {
    // Kept apart from the value because nullopt is itself an answer: it plays a cancelled dialog.
    respuestaPreparada = true;
    siguiente = std::move(respuesta);
}

QStringList Dialogos::mensajesMostrados() {
    // Copied before clearing: reading empties the log, and a second call gives an empty list.
    QStringList r = mostrados;
    mostrados.clear();
    return r;
}

void Dialogos::setModoPrueba(bool activo) { pruebas = activo; }
bool Dialogos::modoPrueba() { return pruebas; }

}  // namespace quelvard
