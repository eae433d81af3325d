#pragma once
// The panel "Probabilidades" beside the fight: the odds of the next attack as
// it stands on screen. It gathers its own three choices (the attacker's BO,
// the roll rule and the large-creature column) and shows the texts the core
// works out (probabilidades/textos.h); the main window gathers everything
// else, calls the core and hands the texts over. No rule lives here.
#include <QImage>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <vector>
#include <array>
#include <cstdint>
#include <optional>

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

// A text of the panel: its lines laid out once when it changes (not again at
// every paint or size question, as a label would), wrapped to the panel's
// width. A screen reader reads it as static text whose name is the text.
class TextoPanel : public QWidget {
    Q_OBJECT
public:
    explicit TextoPanel(const QString& nombre, QWidget* parent = nullptr);
    // An unchanged text is left alone; a new one takes the height its lines need.
    void setTexto(const QString& texto);
    QString texto() const { return texto_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    // A line laid out, and painted once on the panel's background: shown
    // again, it is copied as it was painted (the same pixels).
    struct Linea {
        QString texto;
        QStaticText estatica;
        int alto = 0;
        QImage pintada;
        QRgb fondo = 0, tinta = 0;  // what it was painted with
    };
    // Every line laid out again (another width), taken from the lines laid out lately when it can be.
    void preparar();
    Linea linea(const QString& texto, int ancho) const;
    int ancho() const;
    // The panel's background when it is one plain, opaque colour (what lies under every line).
    std::optional<QColor> fondoLiso() const;
    // The height of all lines; a new one is taken with setFixedHeight, which lays the panel out.
    void ajustarAlto();
    QString texto_;
    std::vector<Linea> lineas_;
    int alto_ = 0;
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
    // The game master chose another roll rule (to be remembered).
    void reglaElegida(probabilidades::ReglaTirada regla);
    // Enter in the BO field: the game master goes back to the roll.
    void volverAlAtaque();

private:
    CampoNumerico* bo_ = nullptr;
    QLabel* origenBO_ = nullptr;
    QComboBox* regla_ = nullptr;
    QComboBox* columna_ = nullptr;
    TextoPanel* ataque_ = nullptr;
    TextoPanel* tirada_ = nullptr;
    BarraProbabilidades* barra_ = nullptr;
    std::array<TextoPanel*, probabilidades::numPartes> partes_{};  // the line of each part
    QWidget* muestraGC_ = nullptr;
    TextoPanel* media_ = nullptr;  // the mean hits
    TextoPanel* fuera_ = nullptr;
    TextoPanel* bandas_ = nullptr;
    bool fijandoBO_ = false;
    // The texts shown, as the core gave them: only those that changed are converted and set.
    std::optional<probabilidades::TextosProbabilidades> mostrados_;
    bool granCriatura_ = false;
};

}  // namespace quelvard
