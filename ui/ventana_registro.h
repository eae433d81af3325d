#pragma once
// "Registro de combate": the journal of the current fight, one line per
// entry, newest last, kept up to date while it is open; "Guardar registro…"
// writes it as a Markdown file. Not modal; Esc closes it.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace quelvard {

class RegistroCombate;
struct EntradaDiario;

class TVentanaRegistro : public QDialog {
    Q_OBJECT
public:
    explicit TVentanaRegistro(QWidget* parent = nullptr);

    // The store shown (not owned; none: the window says there is no journal).
    void setRegistro(RegistroCombate* registro);
    // Reads the whole journal again.
    void recargar();
    // A new entry: appended, or the whole journal read again when an undo
    // or a redo changed the marks of earlier ones.
    void alAnotar(const EntradaDiario& e);
    void BotonGuardarClick();
    QString texto() const;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    RegistroCombate* registro_ = nullptr;
    QPlainTextEdit* lineas_ = nullptr;
    QPushButton* guardar_ = nullptr;
    bool desfasada_ = true;
};

}  // namespace quelvard
