#pragma once
// The players' view: a window for a second screen or a projector that shows
// the eight enemy slots as large cards, each with its description and its
// state in words, never a number. It remembers nothing from one run to the next.
#include <QString>
#include <QWidget>
#include <array>

#include "engine/estado_visible.h"
#include "orden/orden.h"

class QFrame;
class QLabel;

namespace quelvard {

class TVistaJugadores : public QWidget {
    Q_OBJECT
public:
    explicit TVistaJugadores(QWidget* parent = nullptr);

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

    std::array<Tarjeta, numEnemigos> tarjetas_;
    QLabel* turno_ = nullptr;
    QLabel* orden_ = nullptr;
    std::vector<LineaVisible> lineasOrden_;
};

}  // namespace quelvard
