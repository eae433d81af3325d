/*
 * Draws the odds of the next attack and reports the choices they depend on, without working out a
 * single figure. TPanelProbabilidades builds its fields and text areas once; a change in them
 * emits cambiado(), and mostrar() later receives finished texts and passes on those that differ
 * from the last ones. Each TextoPanel splits its text into lines, lays them out and paints them
 * itself, keeping pictures of them where the background is one plain colour. All text areas share
 * one cache of lines, keyed by text, width and font, so a figure that returns costs little.
 * BarraProbabilidades paints the stacked bar from the same set of texts, and both it and the
 * colour squares take their colours from colorParte().
 */
#include "ui/principal/panel_probabilidades.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHash>
#include <QPaintEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

#include "ui/base/campo_numerico.h"
#include "ui/base/texto.h"

namespace quelvard {

namespace {

// Besides sizing the panel, this is the width the texts and the bar ask for in their size hints,
// and the one lines wrap to while a text area has no width.
constexpr int anchoPanel = 200;
constexpr int altoPanel = 470;

// One colour per part of the bar, from no effect (grey) through hits (blue)
// and the criticals A to E (yellow to dark red) to the large creatures' (purple).
QColor colorParte(probabilidades::Parte parte) {
    // Indexed by the number of the part, so the colours must stay in the order of the Parte
    // values. Built on the first call and reused by the bar and the squares.
    static const std::array<QColor, probabilidades::numPartes> colores = {
        QColor(0xb0, 0xb0, 0xb0), QColor(0x7f, 0xb3, 0xd5), QColor(0xf7, 0xdc, 0x6f), QColor(0xf5, 0xb0, 0x41),
        QColor(0xeb, 0x84, 0x3e), QColor(0xd6, 0x3b, 0x2f), QColor(0x8a, 0x1c, 0x16), QColor(0x8e, 0x44, 0xad)};
    return colores[static_cast<std::size_t>(parte)];
}

// A small square of a part's colour beside its figure; only decoration.
class Muestra : public QWidget {
public:
    Muestra(probabilidades::Parte parte, QWidget* parent) : QWidget(parent), color_(colorParte(parte)) {
        setFixedSize(10, 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), color_);
        p.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws a rectangle one pixel wider and taller than the one given, so 10
        // by 10 must be outlined as 9 by 9 to keep its right and bottom edges inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor color_;
};

// What a screen reader gets of a TextoPanel: static text, its text as the name.
class AccesibleTexto : public QAccessibleWidget {
public:
    explicit AccesibleTexto(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        // The cast relies on fabricaAccesible(), which creates this object only for widgets whose
        // class name is TextoPanel's. The text is read at each question, so it is the current one.
        if (t == QAccessible::Name) return static_cast<const TextoPanel*>(widget())->texto();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* fabricaAccesible(const QString& clase, QObject* objeto) {
    // The name is the one Qt's meta-object gives the class, namespace included: renaming or moving
    // TextoPanel means changing this string too, or screen readers get no text. For other classes
    // the null answer lets Qt go on looking.
    if (clase == QLatin1String("quelvard::TextoPanel") && objeto != nullptr && objeto->isWidgetType())
        return new AccesibleTexto(static_cast<QWidget*>(objeto));
    return nullptr;
}

QLabel* etiquetaFija(const QString& texto, QWidget* parent) {
    auto* l = new QLabel(texto, parent);
    l->setAccessibleName(texto);
    return l;
}

// Joins the core's lines into the single text setTexto() expects, which splits it at the line
// breaks again. An empty list gives an empty text, and so an area with no height.
QString unidas(const std::vector<std::string>& lineas) {
    QStringList l;
    for (const std::string& s : lineas) l << desdeWin1252(s);
    return l.join(QLatin1Char('\n'));
}

}  // namespace

// ---- TextoPanel ----

namespace {

// Lines laid out lately, by text, width and font, for every text of the
// panel: the figures of a page shown before, or a figure that comes back, are
// not laid out again. Two generations of at most `porGeneracion` lines each:
// a line looked up in the old one passes to the new one, and the old one is
// dropped when the new one is full.
class LineasRecientes {
public:
    // What decides the layout of a line. Leaving out the width or the font would hand back a line
    // wrapped for another area or prepared with other glyphs.
    struct Clave {
        QString texto;
        int ancho;
        QFont fuente;
        bool operator==(const Clave& o) const { return ancho == o.ancho && texto == o.texto && fuente == o.fuente; }
    };
    // A line as the cache keeps it. The picture is valid only for the background and ink stored
    // with it; whoever paints it compares them first.
    struct Preparada {
        QStaticText estatica;
        QImage pintada;  // null until it is first painted
        QRgb fondo = 0, tinta = 0;
    };
    // Returns null when neither generation has the line. The pointer goes into the hash, so it
    // must be used at once and not kept across another buscar() or guardar(), which may move or
    // drop the entries.
    Preparada* buscar(const Clave& clave) {
        if (auto i = nueva_.find(clave); i != nueva_.end()) return &*i;
        if (auto i = vieja_.find(clave); i != vieja_.end()) {
            const Preparada s = *i;  // the old generation may go as the line passes to the new one
            return &*guardar(clave, s);
        }
        return nullptr;
    }
    // With 256 lines in the new generation, saving the 257th first turns those 256 into the old
    // one, dropping the previous old ones, and then starts an empty generation with that line.
    QHash<Clave, Preparada>::iterator guardar(const Clave& clave, const Preparada& s) {
        if (nueva_.size() >= porGeneracion) {
            vieja_ = std::move(nueva_);
            nueva_ = {};
        }
        // Inserting a key that is already there replaces its entry, so a line is held at most once
        // in this generation.
        return nueva_.insert(clave, s);
    }

private:
    // A line painted is some 12 KB: at most 2 x 256 lines, a few megabytes.
    static constexpr qsizetype porGeneracion = 256;
    QHash<Clave, Preparada> nueva_, vieja_;
};

// Must mix the same three fields operator== compares: two equal keys with different hashes would
// never be found.
size_t qHash(const LineasRecientes::Clave& c, size_t semilla = 0) noexcept {
    return qHashMulti(semilla, c.texto, c.ancho, c.fuente);
}

// One cache for all the text areas, created at the first use. It has no lock, as it is reached
// only from widget code, which Qt runs in the GUI thread.
LineasRecientes& lineasRecientes() {
    static LineasRecientes l;
    return l;
}

}  // namespace

TextoPanel::TextoPanel(const QString& nombre, QWidget* parent) : QWidget(parent) {
    // The initialiser of a static runs once, so the factory is installed with the first text area
    // and not again with the following ones.
    static const bool instalada = [] {
        QAccessible::installFactory(fabricaAccesible);
        return true;
    }();
    (void)instalada;
    setObjectName(nombre);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // An area without text takes no room in the column; ajustarAlto() gives it a height once there
    // are lines.
    setFixedHeight(0);
}

QSize TextoPanel::sizeHint() const { return {anchoPanel, alto_}; }

// Lines cannot be wrapped to a width of 0, so the panel's width stands in for it; resizeEvent()
// lays them out again when the real width turns out different.
int TextoPanel::ancho() const { return width() > 0 ? width() : anchoPanel; }

// Returns a line ready to draw, from the cache if the same text was laid out with this width and
// font, otherwise laid out now and saved without a picture. paintEvent() adds the picture later.
TextoPanel::Linea TextoPanel::linea(const QString& texto, int ancho) const {
    const LineasRecientes::Clave clave{texto, ancho, font()};
    Linea l;
    l.texto = texto;
    if (const LineasRecientes::Preparada* s = lineasRecientes().buscar(clave)) {
        l.estatica = s->estatica;
        l.pintada = s->pintada;
        l.fondo = s->fondo;
        l.tinta = s->tinta;
    } else {
        l.estatica.setText(texto);
        // Plain text, so that characters such as "<" in a figure are shown and not read as markup.
        l.estatica.setTextFormat(Qt::PlainText);
        l.estatica.setTextWidth(ancho);
        l.estatica.prepare(QTransform(), font());
        lineasRecientes().guardar(clave, {l.estatica, {}, 0, 0});
    }
    // Rounds up to whole pixels so the next line does not overlap this one: 15.2 gives 16, while
    // an exact 16 stays 16.
    l.alto = static_cast<int>(l.estatica.size().height() + 0.999);
    return l;
}

void TextoPanel::setTexto(const QString& texto) {
    if (texto == texto_) return;
    texto_ = texto;
    // Only the lines that changed, or moved, are laid out and painted again.
    std::vector<Linea> nuevas;
    // split() turns an empty text into one empty line, which would take up height; no lines at all
    // are wanted then. A blank line in the middle of a text is kept.
    const QStringList partes = texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n'));
    nuevas.reserve(static_cast<std::size_t>(partes.size()));
    QRegion cambio;
    int yViejo = 0, yNuevo = 0;
    // Walks the old and new lines side by side up to the longer list, with yViejo and yNuevo
    // holding the top of line i in each. From 3 lines to 1, turns 1 and 2 have only an old line.
    for (qsizetype i = 0; i < partes.size() || static_cast<std::size_t>(i) < lineas_.size(); ++i) {
        Linea* vieja = static_cast<std::size_t>(i) < lineas_.size() ? &lineas_[static_cast<std::size_t>(i)] : nullptr;
        const int altoViejo = vieja != nullptr ? vieja->alto : 0;
        if (i < partes.size()) {
            if (vieja != nullptr && vieja->texto == partes[i])
                nuevas.push_back(std::move(*vieja));
            else
                nuevas.push_back(linea(partes[i], ancho()));
            const Linea& l = nuevas.back();
            if (vieja == nullptr || vieja->texto != l.texto || yViejo != yNuevo || altoViejo != l.alto) {
                cambio += QRect(0, yNuevo, width(), l.alto);
                if (vieja != nullptr) cambio += QRect(0, yViejo, width(), altoViejo);
            }
            yNuevo += l.alto;
        } else {
            // An old line with no new counterpart: its strip has to be repainted, or its text
            // would stay on screen.
            cambio += QRect(0, yViejo, width(), altoViejo);
        }
        yViejo += altoViejo;
    }
    // The new lines must be in place before ajustarAlto(), which adds up their heights and,
    // through setFixedHeight(), can set off a resizeEvent() that reads them.
    lineas_ = std::move(nuevas);
    ajustarAlto();
    if (!cambio.isEmpty()) update(cambio);
    if (QAccessible::isActive()) {
        QAccessibleEvent evento(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&evento);
    }
}

// Goes through linea(), so returning to a width used lately finds the layouts, and perhaps the
// pictures, in the cache. The heights may change with the wrapping, hence the new total.
void TextoPanel::preparar() {
    for (Linea& l : lineas_) l = linea(l.texto, ancho());
    ajustarAlto();
    update();
}

void TextoPanel::ajustarAlto() {
    int alto = 0;
    for (const Linea& l : lineas_) alto += l.alto;
    // Only a text of another height asks the panel to lay itself out again.
    if (alto != alto_) {
        // Stored before setFixedHeight(), so that a layout asking sizeHint() as a result already
        // gets the new height.
        alto_ = alto;
        setFixedHeight(alto);
    }
}

void TextoPanel::resizeEvent(QResizeEvent*) {
    // The first line speaks for all, since they are laid out to the same width. A change of height
    // alone, as ajustarAlto() causes, stops here; otherwise the two would keep calling each other.
    if (!lineas_.empty() && static_cast<int>(lineas_.front().estatica.textWidth()) != width()) preparar();
}

// A stored picture is opaque, so it can replace drawing the text only where the parent fills
// itself with one solid colour. With a gradient, a texture or some transparency the answer is
// empty and the text is drawn directly.
std::optional<QColor> TextoPanel::fondoLiso() const {
    const QWidget* panel = parentWidget();
    if (panel == nullptr || !panel->autoFillBackground()) return std::nullopt;
    const QBrush fondo = panel->palette().brush(panel->backgroundRole());
    if (fondo.style() != Qt::SolidPattern || fondo.color().alpha() != 255) return std::nullopt;
    return fondo.color();
}

void TextoPanel::paintEvent(QPaintEvent* evento) {
    QPainter p(this);
    const QColor tinta = palette().color(QPalette::WindowText);
    p.setPen(tinta);
    const std::optional<QColor> fondo = fondoLiso();
    const qreal escala = devicePixelRatioF();
    const QRect zona = evento->rect();
    int y = 0;
    for (Linea& l : lineas_) {
        // Skips lines outside the area to repaint. For rows 20 to 29, a line at 10 with height 10
        // ends just before it and is skipped, and one at 29 is drawn.
        if (y < zona.bottom() + 1 && y + l.alto > zona.top()) {
            if (!fondo || l.alto <= 0) {
                p.drawStaticText(QPointF(0, y), l.estatica);
            } else {
                // Painted on the background as the line itself would be, then kept for the next time.
                if (l.pintada.isNull() || l.fondo != fondo->rgb() || l.tinta != tinta.rgb() ||
                    l.pintada.devicePixelRatio() != escala) {
                    const int ancho = static_cast<int>(l.estatica.textWidth());
                    // The image is made in device pixels and then told its scale, so the text is
                    // still drawn in logical units: a line of 192 by 16 at scale 1.5 gets 288 by
                    // 24 pixels and stays sharp.
                    QImage imagen(QSize(ancho, l.alto) * escala, QImage::Format_RGB32);
                    imagen.setDevicePixelRatio(escala);
                    imagen.fill(*fondo);
                    QPainter q(&imagen);
                    q.setFont(font());
                    q.setPen(tinta);
                    q.drawStaticText(QPointF(0, 0), l.estatica);
                    // Painting has to end before the image is copied into the line and the cache,
                    // which from then on share its pixels.
                    q.end();
                    l.pintada = imagen;
                    l.fondo = fondo->rgb();
                    l.tinta = tinta.rgb();
                    // Hands the picture to the cache, so the same line is not painted again when
                    // it returns or appears in another area. The entry may have been dropped since
                    // the layout, hence the check; the line keeps its own copy either way.
                    if (LineasRecientes::Preparada* s = lineasRecientes().buscar({l.texto, ancho, font()})) {
                        s->pintada = l.pintada;
                        s->fondo = l.fondo;
                        s->tinta = l.tinta;
                    }
                }
                p.drawImage(QPointF(0, y), l.pintada);
            }
        }
        // Outside the test on purpose: skipped lines also push the following ones down.
        y += l.alto;
    }
}

// ---- BarraProbabilidades ----

BarraProbabilidades::BarraProbabilidades(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BarraProbabilidades"));
    setAccessibleName(QStringLiteral("Reparto del próximo ataque"));
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(18);
}

QSize BarraProbabilidades::sizeHint() const { return {anchoPanel, 18}; }

// The description doubles as the record of the last text shown, so the bar is repainted only when
// a chance or the wording differs.
void BarraProbabilidades::mostrar(const std::vector<probabilidades::Segmento>& partes, const QString& enTexto) {
    bool igual = partes.size() == partes_.size();
    for (std::size_t i = 0; igual && i < partes.size(); ++i) igual = partes[i].probabilidad == partes_[i].probabilidad;
    if (igual && accessibleDescription() == enTexto) return;
    partes_ = partes;
    setAccessibleDescription(enTexto);
    setToolTip(enTexto);
    update();
}

void BarraProbabilidades::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect marco = rect().adjusted(0, 0, -1, -1);
    p.fillRect(marco, palette().color(QPalette::Base));
    // Each part as wide as its chance; the last one ends at the border so
    // rounding leaves no gap.
    const double ancho = marco.width();
    // Running sum of the chances. Both edges of a part are rounded from this sum and not from its
    // own width, so each part starts where the previous one ended. With 191 pixels, chances of
    // 0.25 and 0.5 fill 0 to 48 and 48 to 143.
    double desde = 0;
    for (const probabilidades::Segmento& s : partes_) {
        if (s.probabilidad <= 0) continue;
        const int x0 = marco.left() + static_cast<int>(desde * ancho + 0.5);
        desde += s.probabilidad;
        // The sum is capped at 1 because adding fractions can go slightly over it, which would
        // paint past the frame.
        const int x1 = marco.left() + static_cast<int>((desde > 1 ? 1 : desde) * ancho + 0.5);
        if (x1 > x0) p.fillRect(QRect(x0, marco.top(), x1 - x0, marco.height()), colorParte(s.parte));
    }
    p.setPen(palette().color(QPalette::WindowText));
    // Drawn after the parts so that they do not cover the frame.
    p.drawRect(marco);
}

// ---- TPanelProbabilidades ----

TPanelProbabilidades::TPanelProbabilidades(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelProbabilidades"));
    setAccessibleName(QStringLiteral("Probabilidades"));
    // A fixed size: a figure that changes lays out the panel, never the window.
    setFixedSize(anchoPanel, altoPanel);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(4, 4, 4, 4);
    columna->setSpacing(4);

    auto* opciones = new QGridLayout();
    opciones->setHorizontalSpacing(4);
    opciones->setVerticalSpacing(2);
    QLabel* etiquetaBO = etiquetaFija(QStringLiteral("BO del atacante:"), this);
    bo_ = new CampoNumerico(this);
    bo_->setObjectName(QStringLiteral("ProbabilidadesBO"));
    bo_->setLimites(-10000, 10000);
    bo_->setValor(0);
    // The figures follow the BO as it is typed, not only once it is left.
    bo_->setKeyboardTracking(true);
    // Reached by clicking it; the keyboard's way through the window stays the console's own.
    bo_->setFocusPolicy(Qt::ClickFocus);
    etiquetaBO->setBuddy(bo_);
    bo_->setAccessibleName(QStringLiteral("BO del atacante"));
    origenBO_ = new QLabel(QStringLiteral("BO tecleada"), this);
    origenBO_->setObjectName(QStringLiteral("ProbabilidadesOrigenBO"));
    QLabel* etiquetaRegla = etiquetaFija(QStringLiteral("Tirada d100:"), this);
    regla_ = new QComboBox(this);
    regla_->setObjectName(QStringLiteral("ProbabilidadesTirada"));
    // In the rules' order: an item's index is its rule's number.
    for (int r = 0; r < probabilidades::numReglasTirada; ++r)
        regla_->addItem(desdeWin1252(probabilidades::nombreCortoRegla(probabilidades::reglaDeNumero(r))));
    regla_->setToolTip(QStringLiteral("Abierta arriba: 96-100 se tira otra vez y se suma, como juega «simular». "
                                      "Abierta arriba y abajo: además, 01-05 se tira otra vez y se resta. "
                                      "Cerrada: 1-100."));
    regla_->setFocusPolicy(Qt::ClickFocus);
    regla_->setAccessibleName(QStringLiteral("Tirada d100"));
    etiquetaRegla->setBuddy(regla_);
    QLabel* etiquetaColumna = etiquetaFija(QStringLiteral("Columna GC:"), this);
    columna_ = new QComboBox(this);
    columna_->setObjectName(QStringLiteral("ProbabilidadesColumnaGC"));
    // Columns count from 1 and items from 0: the item at index 0 is column 1, which columnaGC()
    // undoes by adding 1.
    for (int c = 1; c <= columnasGC; ++c) columna_->addItem(desdeWin1252(textoColumnaGC(*gravedadCritico(c))));
    columna_->setFocusPolicy(Qt::ClickFocus);
    columna_->setAccessibleName(QStringLiteral("Columna de los críticos contra grandes criaturas"));
    columna_->setToolTip(QStringLiteral("La columna en que se tira el crítico contra grandes criaturas: "
                                        "«Normal», como la deja el ataque, u otra según el arma"));
    // Stays disabled until mostrar() is told that the target is a large creature.
    columna_->setEnabled(false);
    etiquetaColumna->setBuddy(columna_);
    opciones->addWidget(etiquetaBO, 0, 0);
    opciones->addWidget(bo_, 0, 1);
    opciones->addWidget(origenBO_, 1, 0, 1, 2);
    opciones->addWidget(etiquetaRegla, 2, 0);
    opciones->addWidget(regla_, 2, 1);
    opciones->addWidget(etiquetaColumna, 3, 0);
    opciones->addWidget(columna_, 3, 1);
    opciones->setColumnStretch(1, 1);
    columna->addLayout(opciones);

    ataque_ = new TextoPanel(QStringLiteral("ProbabilidadesAtaque"), this);
    tirada_ = new TextoPanel(QStringLiteral("ProbabilidadesTiradaTexto"), this);
    columna->addWidget(ataque_);
    columna->addWidget(tirada_);

    barra_ = new BarraProbabilidades(this);
    columna->addWidget(barra_);
    // The figures beside the bar, each with its part's colour.
    auto* cifras = new QGridLayout();
    cifras->setHorizontalSpacing(4);
    cifras->setVerticalSpacing(0);
    for (int i = 0; i < probabilidades::numPartes; ++i) {
        auto* muestra = new Muestra(static_cast<probabilidades::Parte>(i), this);
        auto* texto = new TextoPanel(QStringLiteral("ProbabilidadesParte%1").arg(i), this);
        cifras->addWidget(muestra, i, 0, Qt::AlignTop);
        cifras->addWidget(texto, i, 1);
        partes_[static_cast<std::size_t>(i)] = texto;
        // Hidden from the start: mostrar() brings out the square and its text together when the
        // figures include a line for this part.
        if (i == static_cast<int>(probabilidades::Parte::grandesCriaturas)) {
            muestraGC_ = muestra;
            muestra->hide();
            texto->hide();
        }
    }
    media_ = new TextoPanel(QStringLiteral("ProbabilidadesMedia"), this);
    // The row below the last part, across both columns, as the mean has no colour square.
    cifras->addWidget(media_, probabilidades::numPartes, 0, 1, 2);
    cifras->setColumnStretch(1, 1);
    columna->addLayout(cifras);

    fuera_ = new TextoPanel(QStringLiteral("ProbabilidadesFuera"), this);
    columna->addWidget(fuera_);
    columna->addWidget(etiquetaFija(QStringLiteral("Desde el total tecleado (tirada + BO):"), this));
    bandas_ = new TextoPanel(QStringLiteral("ProbabilidadesBandas"), this);
    columna->addWidget(bandas_);
    // Takes the height left over in the fixed panel, so the texts stay together at the top as they
    // grow and shrink.
    columna->addStretch(1);

    connect(bo_, &CampoNumerico::textChanged, this, [this] {
        // The origin changes only when the text was not set by fijarBOActor(); cambiado() goes out
        // in both cases, because the figures depend on the value and not on who wrote it.
        if (!fijandoBO_ && origenBO_->text() != QLatin1String("BO tecleada")) origenBO_->setText(QStringLiteral("BO tecleada"));
        emit cambiado();
    });
    // Enter is kept by the field (it would run "Atacar" otherwise) and sends the game master back to the roll.
    connect(bo_, &CampoNumerico::teclaPulsada, this, [this](int tecla) {
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) emit volverAlAtaque();
    });
    // activated comes only from the user's choice, so setRegla() does not report a rule back as
    // chosen. It does emit cambiado() through currentIndexChanged if the rule differs.
    connect(regla_, &QComboBox::activated, this, [this] { emit reglaElegida(regla()); });
    for (QComboBox* lista : {regla_, columna_}) {
        connect(lista, &QComboBox::currentIndexChanged, this, &TPanelProbabilidades::cambiado);
        // Picking the item already shown emits activated too: the game master is sent back to the
        // roll although no figure changes.
        connect(lista, &QComboBox::activated, this, &TPanelProbabilidades::volverAlAtaque);
    }
}

std::int32_t TPanelProbabilidades::bo() const { return bo_->valor(); }

probabilidades::ReglaTirada TPanelProbabilidades::regla() const {
    return probabilidades::reglaDeNumero(regla_->currentIndex());
}

// Relies on the list being filled in the order of the rules' numbers.
void TPanelProbabilidades::setRegla(probabilidades::ReglaTirada regla) { regla_->setCurrentIndex(static_cast<int>(regla)); }

Gravedad TPanelProbabilidades::columnaGC() const {
    // Falls back to A when the number has no severity, so callers always get a column.
    return gravedadCritico(columna_->currentIndex() + 1).value_or(Gravedad::A);
}

void TPanelProbabilidades::fijarBOActor(std::int32_t bo, const QString& quien) {
    // setValor() can emit textChanged before it returns; while this is set, the handler leaves the
    // origin label alone instead of marking the BO as typed.
    fijandoBO_ = true;
    const QString origen = quien.isEmpty() ? QStringLiteral("BO del orden del asalto") : QStringLiteral("BO de ") + quien;
    // Written before the value, so whoever answers cambiado() by reading origenBO() finds the new
    // owner.
    if (origenBO_->text() != origen) origenBO_->setText(origen);
    // The text is compared as well as the value: a field reading "050" is rewritten as "50" even
    // where both count as the same number.
    if (bo_->valor() != bo || bo_->text() != QString::number(bo)) bo_->setValor(bo);
    fijandoBO_ = false;
}

QString TPanelProbabilidades::origenBO() const { return origenBO_->text(); }

void TPanelProbabilidades::mostrar(const probabilidades::TextosProbabilidades& textos, bool granCriatura) {
    // The texts the core gave last time are kept: what is the same is left as it is.
    const probabilidades::TextosProbabilidades* antes = mostrados_ ? &*mostrados_ : nullptr;
    if (antes == nullptr || antes->ataque != textos.ataque) ataque_->setTexto(desdeWin1252(textos.ataque));
    // One area shows both texts, so a change in either sets the two together.
    if (antes == nullptr || antes->tirada != textos.tirada || antes->modificadores != textos.modificadores)
        tirada_->setTexto(desdeWin1252(textos.tirada) + QLatin1Char('\n') + desdeWin1252(textos.modificadores));
    bool mismaBarra = antes != nullptr && antes->barraEnTexto == textos.barraEnTexto &&
                      antes->barra.size() == textos.barra.size();
    for (std::size_t i = 0; mismaBarra && i < textos.barra.size(); ++i)
        mismaBarra = antes->barra[i].probabilidad == textos.barra[i].probabilidad;
    if (!mismaBarra) barra_->mostrar(textos.barra, desdeWin1252(textos.barraEnTexto));
    // The lines of the parts, then the mean hits; the large creatures' line
    // only when the core gives one.
    if (antes == nullptr || antes->figuras != textos.figuras) {
        // The last figure is the mean, not a part. With 8 parts, 8 figures are 7 parts and the
        // mean, and 9 mean that the large creatures have their own line.
        const bool lineaGC = textos.figuras.size() > static_cast<std::size_t>(probabilidades::numPartes);
        // The same number of lines puts each line in the same place as before.
        const bool mismaForma = antes != nullptr && antes->figuras.size() == textos.figuras.size();
        std::size_t linea = 0;
        for (int i = 0; i < probabilidades::numPartes; ++i) {
            TextoPanel* texto = partes_[static_cast<std::size_t>(i)];
            // Goes on without advancing linea, as the list holds no figure for this part.
            if (i == static_cast<int>(probabilidades::Parte::grandesCriaturas) && !lineaGC) {
                texto->setTexto(QString());
                continue;
            }
            // Stops one short of the end, so the mean is not taken for a part.
            if (linea + 1 < textos.figuras.size()) {
                const std::string& f = textos.figuras[linea++];
                // linea has already moved on, so linea - 1 is the figure just read. With a
                // different number of lines the old positions mean nothing and the text is set
                // anyway.
                if (!mismaForma || antes->figuras[linea - 1] != f)
                    texto->setTexto(desdeWin1252(f));
            }
        }
        TextoPanel* gc = partes_[static_cast<std::size_t>(probabilidades::Parte::grandesCriaturas)];
        // isVisibleTo() asks whether it would show if the panel did. isVisible() would be false
        // while the panel itself is hidden, and the comparison would go wrong.
        if (gc->isVisibleTo(this) != lineaGC) {
            gc->setVisible(lineaGC);
            muestraGC_->setVisible(lineaGC);
        }
        media_->setTexto(textos.figuras.empty() ? QString() : desdeWin1252(textos.figuras.back()));
    }
    if (antes == nullptr || antes->fuera != textos.fuera) fuera_->setTexto(desdeWin1252(textos.fuera));
    if (antes == nullptr || antes->bandas != textos.bandas) bandas_->setTexto(unidas(textos.bandas));
    if (columna_->isEnabled() != granCriatura) columna_->setEnabled(granCriatura);
    // Must come last: antes points into mostrados_, and assigning earlier would make the
    // comparisons above set the new texts against themselves.
    mostrados_ = textos;
}

}  // namespace quelvard
