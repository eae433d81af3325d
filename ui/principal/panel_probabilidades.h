#pragma once
// The panel "Probabilidades" beside the fight: the odds of the next attack as
// it stands on screen. It gathers its own three choices (the attacker's BO,
// the roll rule and the large-creature column) and shows the texts the core
// works out (probabilidades/textos.h); the main window gathers everything
// else, calls the core and hands the texts over. No rule lives here.
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

#include "model/vocabulario.h"
#include "probabilidades/textos.h"
#include "probabilidades/tirada.h"

class QComboBox;
class QLabel;

namespace quelvard {

class CampoNumerico;

// The stacked bar: one part per result, in the order of the texts' parts.
// Its accessible name says what it is, its description every part in words.
class BarraProbabilidades : public QWidget {
    Q_OBJECT
public:
    explicit BarraProbabilidades(QWidget* parent = nullptr);
    void mostrar(const std::vector<probabilidades::Segmento>& partes, const QString& enTexto);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::vector<probabilidades::Segmento> partes_;
};

class TPanelProbabilidades : public QWidget {
    Q_OBJECT
public:
    explicit TPanelProbabilidades(QWidget* parent = nullptr);

    // The panel's own choices, as the figures are worked out with them.
    std::int32_t bo() const;
    probabilidades::ReglaTirada regla() const;
    void setRegla(probabilidades::ReglaTirada regla);
    Gravedad columnaGC() const;

    // The BO of whoever attacks now, given from outside the panel (the
    // current line of the round's order: an enemy's BO for its own attack, a
    // player character's from the party). The field takes it and the panel
    // says whose it is ("BO de Orco (1)"); typing in the field afterwards
    // makes it a typed BO again. Emits cambiado() when the value changes.
    void fijarBOActor(std::int32_t bo, const QString& quien);
    QString origenBO() const;

    // Shows the figures; the column of the large creatures can be chosen only
    // against one.
    void mostrar(const probabilidades::TextosProbabilidades& textos, bool granCriatura);

signals:
    // The BO, the roll rule or the column changed: the figures are to be worked out again.
    void cambiado();
    // Enter in the BO field: the game master goes back to the roll.
    void volverAlAtaque();

private:
    void ponerTexto(QLabel* etiqueta, const QString& texto);

    CampoNumerico* bo_ = nullptr;
    QLabel* origenBO_ = nullptr;
    QComboBox* regla_ = nullptr;
    QComboBox* columna_ = nullptr;
    QLabel* ataque_ = nullptr;
    QLabel* tirada_ = nullptr;
    BarraProbabilidades* barra_ = nullptr;
    std::array<QLabel*, probabilidades::numPartes> partes_{};  // the line of each part
    QWidget* muestraGC_ = nullptr;
    QLabel* figuras_ = nullptr;  // the mean hits
    QLabel* fuera_ = nullptr;
    QLabel* bandas_ = nullptr;
    bool fijandoBO_ = false;
};

}  // namespace quelvard
