// The players' view.
#include "ui/vistas/vista_jugadores.h"

#include <QCloseEvent>
#include <QColor>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "ui/base/texto.h"
#include "ui/servicios/ajustes.h"
#include "ui/vistas/colocacion_vista.h"

namespace quelvard {

namespace {

constexpr int columnas = 4;
constexpr int margen = 6;
// The size it opens at the first time, and the least it takes to open beside the console.
constexpr QSize tamanoInicial(1024, 600);
constexpr QSize tamanoMinimo(320, 200);

// What the settings keep of the view: its frame when not full screen, and
// whether it was full screen.
const QString claveX = QStringLiteral("VistaJugadores/x");
const QString claveY = QStringLiteral("VistaJugadores/y");
const QString claveAncho = QStringLiteral("VistaJugadores/ancho");
const QString claveAlto = QStringLiteral("VistaJugadores/alto");
const QString claveCompleta = QStringLiteral("VistaJugadores/pantallaCompleta");
// A file the user may have edited: values past these are not a place.
constexpr int mayorCoordenada = 1000000;
constexpr int mayorLado = 100000;

std::optional<RecordadoVista> leerRecordado() {
    const std::unique_ptr<QSettings> a = ajustes();
    bool bien[4] = {};
    const int x = a->value(claveX).toInt(&bien[0]), y = a->value(claveY).toInt(&bien[1]);
    const int ancho = a->value(claveAncho).toInt(&bien[2]), alto = a->value(claveAlto).toInt(&bien[3]);
    if (!(bien[0] && bien[1] && bien[2] && bien[3])) return std::nullopt;
    if (x < -mayorCoordenada || x > mayorCoordenada || y < -mayorCoordenada || y > mayorCoordenada) return std::nullopt;
    if (ancho < 1 || ancho > mayorLado || alto < 1 || alto > mayorLado) return std::nullopt;
    return RecordadoVista{QRect(x, y, ancho, alto), a->value(claveCompleta, false).toBool()};
}

// Seen from across a table on a projector: light on dark, and a colour per
// word of health so the state reads before the word does.
QColor colorSalud(Salud salud) {
    switch (salud) {
        case Salud::Ileso: return QColor(120, 220, 120);
        case Salud::Herido: return QColor(230, 230, 110);
        case Salud::Malherido: return QColor(240, 180, 70);
        case Salud::Grave: return QColor(245, 120, 60);
        case Salud::Moribundo: return QColor(240, 60, 60);
        case Salud::Muerto: return QColor(140, 140, 140);
    }
    return Qt::white;
}

void colorTexto(QLabel* l, const QColor& color) {
    QPalette p = l->palette();
    if (p.color(QPalette::WindowText) == color) return;
    p.setColor(QPalette::WindowText, color);
    l->setPalette(p);
}

QLabel* linea(QWidget* padre, QVBoxLayout* capa) {
    auto* l = new QLabel(padre);
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    capa->addWidget(l);
    return l;
}

}  // namespace

TVistaJugadores::TVistaJugadores(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("VistaJugadores"));
    setWindowTitle(QStringLiteral("Vista de jugadores"));
    setAccessibleName(QStringLiteral("Vista de jugadores"));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, QColor(16, 16, 20));
    fondo.setColor(QPalette::WindowText, QColor(235, 235, 235));
    setPalette(fondo);

    auto* rejilla = new QGridLayout(this);
    rejilla->setSpacing(8);
    rejilla->setContentsMargins(8, 8, 8, 8);
    for (int i = 0; i < numEnemigos; ++i) {
        Tarjeta& t = tarjetas_[static_cast<std::size_t>(i)];
        t.marco = new QFrame(this);
        t.marco->setObjectName(QStringLiteral("TarjetaEnemigo%1").arg(i + 1));
        t.marco->setAccessibleName(QStringLiteral("Enemigo %1").arg(i + 1));
        t.marco->setFrameStyle(QFrame::Box | QFrame::Plain);
        t.marco->setAutoFillBackground(true);
        // Eight equal cards whatever they hold: their letters follow their
        // size, never the other way round.
        t.marco->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        t.marco->installEventFilter(this);
        QPalette p = t.marco->palette();
        p.setColor(QPalette::Window, QColor(36, 36, 44));
        p.setColor(QPalette::WindowText, QColor(90, 90, 110));
        t.marco->setPalette(p);
        auto* capa = new QVBoxLayout(t.marco);
        capa->setContentsMargins(margen, margen, margen, margen);
        capa->setSpacing(margen);
        capa->addStretch(1);
        t.descripcion = linea(t.marco, capa);
        t.descripcion->setWordWrap(true);
        t.salud = linea(t.marco, capa);
        t.condiciones = linea(t.marco, capa);
        capa->addStretch(1);
        colorTexto(t.descripcion, QColor(235, 235, 235));
        colorTexto(t.condiciones, QColor(160, 200, 255));
        rejilla->addWidget(t.marco, i / columnas, i % columnas);
    }
    for (int c = 0; c < columnas; ++c) rejilla->setColumnStretch(c, 1);
    for (int f = 0; f < numEnemigos / columnas; ++f) rejilla->setRowStretch(f, 1);
    turno_ = new QLabel(this);
    turno_->setObjectName(QStringLiteral("TurnoVista"));
    turno_->setAlignment(Qt::AlignCenter);
    turno_->setTextFormat(Qt::PlainText);
    QFont grande = turno_->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 2.0);
    turno_->setFont(grande);
    colorTexto(turno_, QColor(255, 230, 120));
    orden_ = new QLabel(this);
    orden_->setObjectName(QStringLiteral("OrdenVista"));
    orden_->setAlignment(Qt::AlignCenter);
    orden_->setTextFormat(Qt::PlainText);
    orden_->setWordWrap(true);
    QFont media = orden_->font();
    media.setPointSizeF(media.pointSizeF() * 1.4);
    orden_->setFont(media);
    // Heights fixed to their lines: a new turn never moves the cards, whose
    // letters are fitted again whenever their size changes.
    turno_->setFixedHeight(QFontMetrics(grande).height() + 4);
    orden_->setFixedHeight(2 * QFontMetrics(media).lineSpacing() + 4);
    const int filas = numEnemigos / columnas;
    rejilla->addWidget(turno_, filas, 0, 1, columnas);
    rejilla->addWidget(orden_, filas + 1, 0, 1, columnas);
    turno_->hide();
    orden_->hide();

    // Small and in a corner: the cards are the players'; the button is the
    // game master's way to close it without the keyboard.
    auto* pie = new QHBoxLayout();
    pie->addStretch(1);
    BotonCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    BotonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    BotonCerrar->setAccessibleName(BotonCerrar->text());
    BotonCerrar->setToolTip(QStringLiteral("Cierra la vista de jugadores (también Esc cuando no está a pantalla "
                                           "completa)"));
    QPalette boton = BotonCerrar->palette();
    boton.setColor(QPalette::Button, QColor(36, 36, 44));
    boton.setColor(QPalette::ButtonText, QColor(200, 200, 210));
    BotonCerrar->setPalette(boton);
    pie->addWidget(BotonCerrar);
    rejilla->addLayout(pie, filas + 2, 0, 1, columnas);
    connect(BotonCerrar, &QPushButton::clicked, this, &QWidget::close);
    resize(tamanoInicial);
}

TVistaJugadores::~TVistaJugadores() {
    // The console ends with the view open: it opens there next time.
    if (isVisible()) guardarColocacion();
}

void TVistaJugadores::abrirJuntoA(const QWidget& consola) {
    if (isVisible()) return;
    const QRect marcoConsola = consola.frameGeometry();
    const QRect cliente = consola.geometry();
    bordes_ = QMargins(cliente.left() - marcoConsola.left(), cliente.top() - marcoConsola.top(),
                       marcoConsola.right() - cliente.right(), marcoConsola.bottom() - cliente.bottom());
    const QList<QScreen*> lista = QGuiApplication::screens();
    std::vector<PantallaVista> pantallas;
    for (const QScreen* p : lista) pantallas.push_back({p->geometry(), p->availableGeometry()});
    const ColocacionVista sitio = colocarVista(pantallas, marcoConsola, tamanoInicial.grownBy(bordes_),
                                               tamanoMinimo.grownBy(bordes_), leerRecordado());
    if (isFullScreen()) setWindowState(windowState() & ~Qt::WindowFullScreen);
    if (sitio.pantalla >= 0) setScreen(lista[sitio.pantalla]);
    // The size of the inside, the place of the frame: as the window system
    // places a window moved before it is shown.
    resize(sitio.marco.size().shrunkBy(bordes_));
    move(sitio.marco.topLeft());
    if (sitio.pantallaCompleta)
        showFullScreen();
    else
        showNormal();
}

void TVistaJugadores::guardarColocacion() {
    // The frame it had when last not full screen.
    const QRect marco = isFullScreen() ? normalGeometry().marginsAdded(bordes_) : frameGeometry();
    const std::unique_ptr<QSettings> a = ajustes();
    a->setValue(claveX, marco.x());
    a->setValue(claveY, marco.y());
    a->setValue(claveAncho, marco.width());
    a->setValue(claveAlto, marco.height());
    a->setValue(claveCompleta, isFullScreen());
}

void TVistaJugadores::closeEvent(QCloseEvent* evento) {
    guardarColocacion();
    QWidget::closeEvent(evento);
}

void TVistaJugadores::mostrar(int n, const EstadoVisible& estado) {
    if (n < 1 || n > numEnemigos) return;
    Tarjeta& t = tarjetas_[static_cast<std::size_t>(n - 1)];
    if (t.pintada && t.estado == estado) return;
    t.estado = estado;
    t.pintada = true;
    if (estado.vacio) {
        t.descripcion->clear();
        t.salud->clear();
        t.condiciones->clear();
        return;
    }
    const QString anterior = t.descripcion->text();
    t.descripcion->setText(desdeWin1252(estado.descripcion));
    t.salud->setText(desdeWin1252(textoSalud(estado.salud)));
    colorTexto(t.salud, colorSalud(estado.salud));
    QStringList condiciones;
    for (const std::string_view c : estado.condiciones) condiciones << desdeWin1252(c);
    t.condiciones->setText(condiciones.join(QLatin1Char('\n')));
    // Only a new description can need other letters: the words of health and
    // the conditions got sizes that fit the longest of them.
    if (t.descripcion->text() != anterior) ajustarLetra(t);
}

void TVistaJugadores::mostrarOrden(const std::vector<LineaVisible>& lineas) {
    if (lineas == lineasOrden_ && turno_->isVisibleTo(this) == !lineas.empty()) return;
    lineasOrden_ = lineas;
    turno_->setVisible(!lineas.empty());
    orden_->setVisible(!lineas.empty());
    QString turno = QStringLiteral("Todos han actuado");
    QStringList nombres;
    for (const LineaVisible& l : lineas) {
        QString n = desdeWin1252(l.nombre);
        if (l.iniciativa) n += QStringLiteral(" %1").arg(*l.iniciativa);
        if (l.turno) {
            turno = QStringLiteral("Le toca a: ") + desdeWin1252(l.nombre);
            n = QStringLiteral("▶ ") + n;
        } else if (l.hecha) {
            n += QStringLiteral(" ✓");
        }
        if (l.simultanea) n += QStringLiteral(" (a la vez)");
        nombres << n;
    }
    turno_->setText(turno);
    turno_->setAccessibleName(turno);
    orden_->setText(QStringLiteral("Orden: ") + nombres.join(QStringLiteral(" · ")));
    orden_->setAccessibleName(orden_->text());
}

QString TVistaJugadores::textoOrden() const {
    return turno_->isVisible() ? turno_->text() + QLatin1Char('\n') + orden_->text() : QString();
}

QString TVistaJugadores::textoTarjeta(int n) const {
    if (n < 1 || n > numEnemigos) return {};
    const Tarjeta& t = tarjetas_[static_cast<std::size_t>(n - 1)];
    QStringList lineas;
    for (const QLabel* l : {t.descripcion, t.salud, t.condiciones})
        if (!l->text().isEmpty()) lineas << l->text();
    return lineas.join(QLatin1Char('\n'));
}

void TVistaJugadores::ajustarLetra(Tarjeta& t) {
    const QRect zona = t.marco->contentsRect();
    const int alto = std::max(zona.height(), 40);
    const int ancho = std::max(zona.width() - 2 * margen - 4, 20);
    // The size that fills `proporcion` of the card's height, made smaller until
    // the widest of `palabras` fits the card's width and the whole `texto`
    // fits in `lineas` lines.
    auto ajustar = [&](QLabel* l, double proporcion, bool negrita, const QStringList& palabras, const QString& texto,
                       int lineas) {
        QFont f = font();
        f.setBold(negrita);
        int px = std::max(8, static_cast<int>(alto * proporcion));
        f.setPixelSize(px);
        const QFontMetrics medidas(f);
        double exceso = 1;
        for (const QString& palabra : palabras)
            exceso = std::max(exceso, static_cast<double>(medidas.horizontalAdvance(palabra)) / ancho);
        // Wrapping never fills a line to the last pixel: a fifth to spare.
        exceso = std::max(exceso, medidas.horizontalAdvance(texto) * 1.2 / (static_cast<double>(ancho) * lineas));
        if (exceso > 1) {
            px = std::max(8, static_cast<int>(px / exceso));
            f.setPixelSize(px);
        }
        if (l->font() != f) l->setFont(f);
    };
    static const QStringList palabrasSalud = [] {
        QStringList r;
        for (const Salud s : {Salud::Ileso, Salud::Herido, Salud::Malherido, Salud::Grave, Salud::Moribundo,
                              Salud::Muerto})
            r << desdeWin1252(textoSalud(s));
        return r;
    }();
    // One condition a line, the longest of them deciding.
    static const QStringList palabrasCondicion = {QStringLiteral("Aturdido"), QStringLiteral("Sangrando"),
                                                  QStringLiteral("Derribado"), QStringLiteral("Caído")};
    const QString descripcion = t.descripcion->text();
    ajustar(t.descripcion, 0.11, true, descripcion.split(QLatin1Char(' '), Qt::SkipEmptyParts), descripcion, 2);
    ajustar(t.salud, 0.2, true, palabrasSalud, QString(), 1);
    ajustar(t.condiciones, 0.085, false, palabrasCondicion, QString(), 1);
}

void TVistaJugadores::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The cards take their new sizes now rather than at the next layout pass,
    // so the window never shows old letters in new cards.
    if (layout() != nullptr) layout()->activate();
}

bool TVistaJugadores::eventFilter(QObject* objeto, QEvent* evento) {
    // Each card's letters follow the card's own size, whenever the layout
    // settles it.
    if (evento->type() == QEvent::Resize)
        for (Tarjeta& t : tarjetas_)
            if (t.marco == objeto) ajustarLetra(t);
    return QWidget::eventFilter(objeto, evento);
}

void TVistaJugadores::alternarPantallaCompleta() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
}

void TVistaJugadores::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_F11 || (evento->key() == Qt::Key_Escape && isFullScreen())) {
        alternarPantallaCompleta();
        evento->accept();
        return;
    }
    // Escape leaves full screen first, then closes.
    if (evento->key() == Qt::Key_Escape) {
        close();
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}

void TVistaJugadores::mouseDoubleClickEvent(QMouseEvent* evento) {
    if (evento->button() == Qt::LeftButton) {
        alternarPantallaCompleta();
        evento->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(evento);
}

}  // namespace quelvard
