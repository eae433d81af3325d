/*
 * Shows message boxes and asks for files or long texts, or answers in their place from state
 * prepared by a test. That state is shared by the whole process: a test sets the mode or the next
 * answer, the program calls the usual functions, and the test then collects what was shown or
 * offered. Each prepared answer serves one request. In test mode a request with nothing prepared
 * counts as cancelled, so no dialog blocks the run.
 */
#include "ui/base/dialogos.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace quelvard {

namespace {
bool pruebas = false;
// Kept apart from the answer because an empty `siguiente` is itself a valid answer: cancelled.
bool respuestaPreparada = false;
std::optional<QString> siguiente;
QStringList mostrados;
bool textoPreparado = false;
std::optional<QString> siguienteTexto;
QString ofrecido;

void mostrar(QWidget* padre, QMessageBox::Icon icono, const QString& titulo, const QString& texto,
             const QString& detalles = {}) {
    // Recorded in either mode and before the box opens, so the list grows until
    // mensajesMostrados() empties it. Details add a third part, as in "Error|No se pudo
    // abrir|ruta".
    mostrados << (titulo + QLatin1Char('|') + texto + (detalles.isEmpty() ? QString() : QLatin1Char('|') + detalles));
    if (pruebas) return;
    // The temporary pointer lives to the end of this statement, so the box is destroyed only after
    // exec() returns.
    Dialogos::caja(padre, icono, titulo, texto, detalles)->exec();
}

// Hands over the prepared answer and clears both flag and value, so the next request does not get
// it again. Open and save dialogs share this one slot: whichever asks first takes it.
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

void Dialogos::informar(QWidget* padre, const QString& titulo, const QString& texto, const QString& detalles) {
    mostrar(padre, QMessageBox::Information, titulo, texto, detalles);
}

void Dialogos::error(QWidget* padre, const QString& titulo, const QString& texto, const QString& detalles) {
    mostrar(padre, QMessageBox::Critical, titulo, texto, detalles);
}

// The caller owns the box, yet `padre` is also its Qt parent: release the pointer before `padre`
// is destroyed, or the box would be deleted twice.
std::unique_ptr<QMessageBox> Dialogos::caja(QWidget* padre, QMessageBox::Icon icono, const QString& titulo,
                                            const QString& texto, const QString& detalles) {
    auto caja = std::make_unique<QMessageBox>(icono, titulo, texto, QMessageBox::Ok, padre);
    if (!detalles.isEmpty()) caja->setDetailedText(detalles);
    return caja;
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
    // A prepared answer is returned as it was given, even outside test mode; `extension` is added
    // only by the real dialog.
    if (respuestaPreparada || pruebas) return respuestaDePrueba();
    QFileDialog dialogo(padre, titulo, QString(), filtro);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(extension);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return std::nullopt;
    return dialogo.selectedFiles().first();
}

std::optional<QString> Dialogos::textoLargo(QWidget* padre, const QString& titulo, const QString& etiqueta,
                                           const QString& texto) {
    if (textoPreparado || pruebas) {
        // Stored only on this path: a text offered by the real dialog does not reach
        // textoOfrecido(), which keeps the last one until another replaces it.
        ofrecido = texto;
        textoPreparado = false;
        auto r = siguienteTexto;
        siguienteTexto.reset();
        return r;
    }
    bool ok = false;
    const QString escrito = QInputDialog::getMultiLineText(padre, titulo, etiqueta, texto, &ok);
    // Tells cancelling apart from accepting an empty text, which is returned as an empty string.
    if (!ok) return std::nullopt;
    return escrito;
}

void Dialogos::setSiguienteTexto(std::optional<QString> respuesta) {
    textoPreparado = true;
    siguienteTexto = std::move(respuesta);
}

QString Dialogos::textoOfrecido() { return ofrecido; }

void Dialogos::setSiguienteArchivo(std::optional<QString> respuesta) {
    // A second call before any dialog asks replaces the first answer; answers do not queue.
    respuestaPreparada = true;
    siguiente = std::move(respuesta);
}

QStringList Dialogos::mensajesMostrados() {
    QStringList r = mostrados;
    mostrados.clear();
    return r;
}

// Changes only the mode: prepared answers and recorded messages stay as they were.
void Dialogos::setModoPrueba(bool activo) { pruebas = activo; }
bool Dialogos::modoPrueba() { return pruebas; }

}  // namespace quelvard
