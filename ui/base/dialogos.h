#pragma once
// Every message box and file dialog of the program goes through here, so a
// test can give the answer in advance instead of facing a blocking dialog.
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace quelvard {

class Dialogos {
public:
    // Information box with an "Aceptar" button.
    static void informar(QWidget* padre, const QString& titulo, const QString& texto);
    // Error box.
    static void error(QWidget* padre, const QString& titulo, const QString& texto);
    // The same boxes with a long text behind "Mostrar los detalles..." (Qt's Spanish button): the box
    // stays as small as `texto`, however long `detalles` is.
    static void informar(QWidget* padre, const QString& titulo, const QString& texto, const QString& detalles);
    static void error(QWidget* padre, const QString& titulo, const QString& texto, const QString& detalles);
    // The box those show, built and not shown (tests measure it).
    static std::unique_ptr<QMessageBox> caja(QWidget* padre, QMessageBox::Icon icono, const QString& titulo,
                                             const QString& texto, const QString& detalles = {});

    // Open dialog: returns the chosen file, or nothing when cancelled.
    static std::optional<QString> abrirArchivo(QWidget* padre, const QString& titulo, const QString& filtro);
    // Save dialog that asks before overwriting and adds `extension` to a bare name.
    static std::optional<QString> guardarArchivo(QWidget* padre, const QString& titulo, const QString& filtro,
                                                 const QString& extension);

    // Asks for a text of several lines, offering `texto`: returns what was accepted, or nothing when cancelled.
    static std::optional<QString> textoLargo(QWidget* padre, const QString& titulo, const QString& etiqueta,
                                             const QString& texto);

    // ---- For tests ----
    // The next file dialog returns this answer (an empty optional: cancelled).
    static void setSiguienteArchivo(std::optional<QString> respuesta);
    // The next text asked for returns this answer (an empty optional: cancelled); the text it
    // offered is kept for textoOfrecido().
    static void setSiguienteTexto(std::optional<QString> respuesta);
    static QString textoOfrecido();
    // Message boxes shown since the last call, as "title|text" ("title|text|details"
    // for a box with details); clears the list.
    static QStringList mensajesMostrados();
    // When set, message boxes are recorded and not shown.
    static void setModoPrueba(bool activo);
    static bool modoPrueba();
};

}  // namespace quelvard
