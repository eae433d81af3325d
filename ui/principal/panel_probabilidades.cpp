#include "ui/principal/panel_probabilidades.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <array>

#include "ui/base/campo_numerico.h"
#include "ui/base/texto.h"

namespace quelvard {

namespace {

constexpr int anchoPanel = 200;
constexpr int altoPanel = 470;

// One colour per part of the bar, from no effect (grey) through hits (blue)
// and the criticals A to E (yellow to dark red) to the large creatures' (purple).
QColor colorParte(probabilidades::Parte parte) {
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
        if (t == QAccessible::Name) return static_cast<const TextoPanel*>(widget())->texto();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* fabricaAccesible(const QString& clase, QObject* objeto) {
    if (clase == QLatin1String("quelvard::TextoPanel") && objeto != nullptr && objeto->isWidgetType())
        return new AccesibleTexto(static_cast<QWidget*>(objeto));
    return nullptr;
}

QLabel* etiquetaFija(const QString& texto, QWidget* parent) {
    auto* l = new QLabel(texto, parent);
    l->setAccessibleName(texto);
    return l;
}

QString unidas(const std::vector<std::string>& lineas) {
    QStringList l;
    for (const std::string& s : lineas) l << desdeWin1252(s);
    return l.join(QLatin1Char('\n'));
}

}  // namespace

// ---- TextoPanel ----

TextoPanel::TextoPanel(const QString& nombre, QWidget* parent) : QWidget(parent) {
    static const bool instalada = [] {
        QAccessible::installFactory(fabricaAccesible);
        return true;
    }();
    (void)instalada;
    setObjectName(nombre);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(0);
}

QSize TextoPanel::sizeHint() const { return {anchoPanel, alto_}; }

void TextoPanel::setTexto(const QString& texto) {
    if (texto == texto_) return;
    texto_ = texto;
    preparar();
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent cambio(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&cambio);
    }
}

void TextoPanel::preparar() {
    lineas_.clear();
    int alto = 0;
    if (!texto_.isEmpty()) {
        for (const QString& linea : texto_.split(QLatin1Char('\n'))) {
            QStaticText s(linea);
            s.setTextFormat(Qt::PlainText);
            s.setTextWidth(width() > 0 ? width() : anchoPanel);
            s.prepare(QTransform(), font());
            alto += static_cast<int>(s.size().height() + 0.999);
            lineas_.push_back(std::move(s));
        }
    }
    // Only a text of another height asks the panel to lay itself out again.
    if (alto != alto_) {
        alto_ = alto;
        setFixedHeight(alto);
    }
}

void TextoPanel::resizeEvent(QResizeEvent*) {
    if (!lineas_.empty() && static_cast<int>(lineas_.front().textWidth()) != width()) preparar();
}

void TextoPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    double y = 0;
    for (const QStaticText& s : lineas_) {
        p.drawStaticText(QPointF(0, y), s);
        y += static_cast<int>(s.size().height() + 0.999);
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
    double desde = 0;
    for (const probabilidades::Segmento& s : partes_) {
        if (s.probabilidad <= 0) continue;
        const int x0 = marco.left() + static_cast<int>(desde * ancho + 0.5);
        desde += s.probabilidad;
        const int x1 = marco.left() + static_cast<int>((desde > 1 ? 1 : desde) * ancho + 0.5);
        if (x1 > x0) p.fillRect(QRect(x0, marco.top(), x1 - x0, marco.height()), colorParte(s.parte));
    }
    p.setPen(palette().color(QPalette::WindowText));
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
    regla_->addItems({QStringLiteral("Abierta arriba"), QStringLiteral("Abierta arriba y abajo"),
                      QStringLiteral("Cerrada")});
    regla_->setToolTip(QStringLiteral("Abierta arriba: 96-100 se tira otra vez y se suma, como juega «simular». "
                                      "Abierta arriba y abajo: además, 01-05 se tira otra vez y se resta. "
                                      "Cerrada: 1-100."));
    regla_->setFocusPolicy(Qt::ClickFocus);
    regla_->setAccessibleName(QStringLiteral("Tirada d100"));
    etiquetaRegla->setBuddy(regla_);
    QLabel* etiquetaColumna = etiquetaFija(QStringLiteral("Columna GC:"), this);
    columna_ = new QComboBox(this);
    columna_->setObjectName(QStringLiteral("ProbabilidadesColumnaGC"));
    for (int c = 1; c <= columnasGC; ++c) columna_->addItem(desdeWin1252(textoColumnaGC(*gravedadCritico(c))));
    columna_->setFocusPolicy(Qt::ClickFocus);
    columna_->setAccessibleName(QStringLiteral("Columna de los críticos contra grandes criaturas"));
    columna_->setToolTip(QStringLiteral("La columna en que se tira el crítico contra grandes criaturas: "
                                        "«Normal», como la deja el ataque, u otra según el arma"));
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
        if (i == static_cast<int>(probabilidades::Parte::grandesCriaturas)) {
            muestraGC_ = muestra;
            muestra->hide();
            texto->hide();
        }
    }
    media_ = new TextoPanel(QStringLiteral("ProbabilidadesMedia"), this);
    cifras->addWidget(media_, probabilidades::numPartes, 0, 1, 2);
    cifras->setColumnStretch(1, 1);
    columna->addLayout(cifras);

    fuera_ = new TextoPanel(QStringLiteral("ProbabilidadesFuera"), this);
    columna->addWidget(fuera_);
    columna->addWidget(etiquetaFija(QStringLiteral("Desde el total tecleado (tirada + BO):"), this));
    bandas_ = new TextoPanel(QStringLiteral("ProbabilidadesBandas"), this);
    columna->addWidget(bandas_);
    columna->addStretch(1);

    connect(bo_, &CampoNumerico::textChanged, this, [this] {
        if (!fijandoBO_ && origenBO_->text() != QLatin1String("BO tecleada")) origenBO_->setText(QStringLiteral("BO tecleada"));
        emit cambiado();
    });
    // Enter is kept by the field (it would run "Atacar" otherwise) and sends the game master back to the roll.
    connect(bo_, &CampoNumerico::teclaPulsada, this, [this](int tecla) {
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) emit volverAlAtaque();
    });
    connect(regla_, &QComboBox::activated, this, [this] { emit reglaElegida(regla()); });
    for (QComboBox* lista : {regla_, columna_}) {
        connect(lista, &QComboBox::currentIndexChanged, this, &TPanelProbabilidades::cambiado);
        connect(lista, &QComboBox::activated, this, &TPanelProbabilidades::volverAlAtaque);
    }
}

std::int32_t TPanelProbabilidades::bo() const { return bo_->valor(); }

probabilidades::ReglaTirada TPanelProbabilidades::regla() const {
    return probabilidades::reglaDeNumero(regla_->currentIndex());
}

void TPanelProbabilidades::setRegla(probabilidades::ReglaTirada regla) { regla_->setCurrentIndex(static_cast<int>(regla)); }

Gravedad TPanelProbabilidades::columnaGC() const {
    return gravedadCritico(columna_->currentIndex() + 1).value_or(Gravedad::A);
}

void TPanelProbabilidades::fijarBOActor(std::int32_t bo, const QString& quien) {
    fijandoBO_ = true;
    const QString origen = quien.isEmpty() ? QStringLiteral("BO del orden del asalto") : QStringLiteral("BO de ") + quien;
    if (origenBO_->text() != origen) origenBO_->setText(origen);
    if (bo_->valor() != bo || bo_->text() != QString::number(bo)) bo_->setValor(bo);
    fijandoBO_ = false;
}

QString TPanelProbabilidades::origenBO() const { return origenBO_->text(); }

void TPanelProbabilidades::mostrar(const probabilidades::TextosProbabilidades& textos, bool granCriatura) {
    ataque_->setTexto(desdeWin1252(textos.ataque));
    tirada_->setTexto(desdeWin1252(textos.tirada) + QLatin1Char('\n') + desdeWin1252(textos.modificadores));
    barra_->mostrar(textos.barra, desdeWin1252(textos.barraEnTexto));
    // The lines of the parts, then the mean hits; the large creatures' line
    // only when the core gives one.
    const bool lineaGC = textos.figuras.size() > static_cast<std::size_t>(probabilidades::numPartes);
    std::size_t linea = 0;
    for (int i = 0; i < probabilidades::numPartes; ++i) {
        TextoPanel* texto = partes_[static_cast<std::size_t>(i)];
        if (i == static_cast<int>(probabilidades::Parte::grandesCriaturas) && !lineaGC) {
            texto->setTexto(QString());
            continue;
        }
        if (linea + 1 < textos.figuras.size()) texto->setTexto(desdeWin1252(textos.figuras[linea++]));
    }
    TextoPanel* gc = partes_[static_cast<std::size_t>(probabilidades::Parte::grandesCriaturas)];
    if (gc->isVisibleTo(this) != lineaGC) {
        gc->setVisible(lineaGC);
        muestraGC_->setVisible(lineaGC);
    }
    media_->setTexto(textos.figuras.empty() ? QString() : desdeWin1252(textos.figuras.back()));
    fuera_->setTexto(desdeWin1252(textos.fuera));
    bandas_->setTexto(unidas(textos.bandas));
    if (columna_->isEnabled() != granCriatura) columna_->setEnabled(granCriatura);
}

}  // namespace quelvard
