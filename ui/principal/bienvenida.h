#pragma once
// "Para empezar": what the main window offers over its empty panels at a
// first start, the ways onto the table. It takes no focus, so the roll field
// keeps the cursor, and it covers only the panels, which hold nothing yet.
#include <QFrame>

class QCheckBox;
class QPushButton;

namespace quelvard {

class TBienvenida : public QFrame {
    Q_OBJECT
public:
    explicit TBienvenida(QWidget* parent = nullptr);

    // "No volver a mostrar", as the game master left it.
    bool noVolverAMostrar() const;
    QPushButton* botonEjemplo() const noexcept { return ejemplo_; }

signals:
    void abrirEjemplo();
    void generar();
    void asistente();
    void manual();
    // "Cerrar"; what the box says is read from noVolverAMostrar.
    void cerrar();

private:
    QPushButton* ejemplo_;
    QCheckBox* noVolver_;
};

}  // namespace quelvard
