#pragma once
// "Orden del asalto": the round's order beside the fight. It shows an
// OrdenDelAsalto (orden/orden.h) and gathers what the game master changes,
// as signals with plain values; the main window holds the order and calls
// the core.
#include <QWidget>
#include <vector>

#include "model/enemigo.h"
#include "orden/orden.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace quelvard {

// What the window offers for the current line's attack.
struct OfertaAtaque {
    QString texto;          // "Ataca con Espada Ancha, BO 50 …" or the character's line
    bool usarArma = false;  // "Usar su arma" is offered
};

class TVentanaOrden : public QWidget {
    Q_OBJECT
public:
    explicit TVentanaOrden(QWidget* parent = nullptr);

    // Shows the order. Cheap when little changed: rows are reused, a text is
    // set only when it differs.
    void mostrar(const OrdenDelAsalto& o, const TipoGrupo& grupo, int asalto, const OfertaAtaque& oferta);

    // The options (from the user's settings, set by the main window).
    void setOpciones(ReglaIniciativa regla, IniciativaSiguiente siguiente, bool mostrarIniciativas);
    ReglaIniciativa regla() const;
    IniciativaSiguiente iniciativaSiguiente() const;
    bool mostrarIniciativas() const;
    // The key of "Siguiente", for its tooltip.
    void setAtajoSiguiente(const QKeySequence& atajo);

    // The line of a row, and the row chosen (0 none).
    std::int32_t lineaDeFila(int fila) const;
    std::int32_t lineaElegida() const;
    void elegirLinea(std::int32_t id);
    // What the window shows, for tests and screen readers.
    QString textoTurno() const;
    QTableWidget* tabla() const noexcept { return tabla_; }

    // Button handlers (tests call them as clicks do).
    void BotonSiguienteClick();
    void BotonTirarClick();
    void BotonTirarEnemigosClick();
    void BotonSepararClick();
    void BotonUnirClick();
    void BotonFasesClick();

signals:
    void siguientePedido();
    void declarado(std::int32_t id, std::int32_t fase);
    void iniciativaTecleada(std::int32_t id, std::int32_t valor);
    void iniciativaBorrada(std::int32_t id);
    void bonoCambiado(std::int32_t id, std::int32_t bono);
    void tirarPedido(std::int32_t id);
    void tirarEnemigosPedido();
    void marcado(std::int32_t id, bool hecha);
    void separarPedido(std::int32_t id);
    void unirPedido(std::int32_t id);
    // The phases typed in "Fases…", one a line; none: no phases.
    void fasesPedidas(const std::vector<TextoW1252>& fases);
    void opcionesCambiadas();
    void usarArmaPedido();

private:
    void alCambiarCelda(QTableWidgetItem* item);
    void ponerFila(int fila, const LineaAsalto& l, bool actual, int empate, const TipoGrupo& grupo);
    void ponerFases(const std::vector<TextoW1252>& fases);

    QLabel* etiquetaTurno_;
    QLabel* etiquetaAsalto_;
    QLabel* etiquetaAtaque_;
    QPushButton* BotonUsarArma;
    QTableWidget* tabla_;
    QPushButton* BotonSiguiente;
    QPushButton* BotonTirar;
    QPushButton* BotonTirarEnemigos;
    QPushButton* BotonSeparar;
    QPushButton* BotonUnir;
    QPushButton* BotonFases;
    QComboBox* comboRegla_;
    QComboBox* comboSiguiente_;
    QCheckBox* casillaIniciativas_;
    std::vector<TextoW1252> fasesMostradas_;
    bool poniendo_ = false;
};

}  // namespace quelvard
