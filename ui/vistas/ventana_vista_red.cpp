// The window of the players' view on the network.
#include "ui/vistas/ventana_vista_red.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "red/direcciones.h"
#include "red/peticion.h"
#include "ui/vistas/codigo_qr.h"
#include "ui/base/dialogos.h"

namespace quelvard {

namespace {

// Runs the players' view server on a second thread for as long as the window is open, and shows
// where phones can reach it. Opening gathers the machine's addresses, starts the thread, waits for
// the server to listen there, then fills the list, the QR code and the count of phones. While it
// runs, cards and turn order are copied and queued to the server's thread, and the number of
// phones comes back by signal. A non-null servidor_ means running, and stopping undoes the steps
// in reverse: close, bring the server object back, end the thread, delete both.
const QString titulo = QStringLiteral("Vista de jugadores en la red");
// Big enough for a phone's camera from across a table.
constexpr int ladoCodigo = 360;

// Reduces Qt's interface kinds to the three that red/ knows; whatever is neither Wi-Fi nor
// Ethernet counts as otra.
red::TipoInterfaz tipoDe(QNetworkInterface::InterfaceType tipo) {
    switch (tipo) {
        case QNetworkInterface::Wifi: return red::TipoInterfaz::inalambrica;
        case QNetworkInterface::Ethernet: return red::TipoInterfaz::cableada;
        default: return red::TipoInterfaz::otra;
    }
}

// 128 bits from the system's source of randomness, new at every opening.
QString testigoNuevo() {
    std::array<std::uint8_t, 16> bytes{};
    std::array<quint32, 4> palabras{};
    // Fills four 32-bit words, which the loop below cuts into sixteen bytes, lowest byte first.
    // Byte 5 takes word 5 / 4 = 1 shifted right by 8 * (5 % 4) = 8 bits, so a word 0x11223344
    // gives 44, 33, 22, 11.
    QRandomGenerator::system()->fillRange(palabras.data(), palabras.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(palabras[i / 4] >> (8 * (i % 4)));
    return QString::fromLatin1(red::testigoHex(bytes));
}

}  // namespace

// Works in two passes: the first turns Qt's addresses into plain red::DireccionLocal values, the
// second turns the ordered result back into QHostAddress. The ordering itself is left to
// red::ordenarParaJugadores, and its order is kept. With no usable interface the list handed to it
// is empty.
QList<QHostAddress> direccionesDeLaRed() {
    std::vector<red::DireccionLocal> todas;
    for (const QNetworkInterface& interfaz : QNetworkInterface::allInterfaces()) {
        const auto banderas = interfaz.flags();
        // An interface must be both up and running, and not the loopback one, or none of its
        // addresses is considered.
        if (!banderas.testFlag(QNetworkInterface::IsUp) || !banderas.testFlag(QNetworkInterface::IsRunning) ||
            banderas.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entrada : interfaz.addressEntries()) {
            const QHostAddress ip = entrada.ip();
            red::DireccionLocal d;
            d.interfaz = interfaz.name().toStdString();
            d.tipo = tipoDe(interfaz.type());
            if (ip.protocol() == QAbstractSocket::IPv4Protocol) {
                // toIPv4Address gives the number in host order, so the shifts put the first part
                // of the address first: 0x01020304 becomes 1, 2, 3, 4. The second pass must
                // rebuild it in this same order.
                const quint32 v4 = ip.toIPv4Address();
                d.bytes = {static_cast<std::uint8_t>(v4 >> 24), static_cast<std::uint8_t>(v4 >> 16),
                           static_cast<std::uint8_t>(v4 >> 8), static_cast<std::uint8_t>(v4)};
            } else if (ip.protocol() == QAbstractSocket::IPv6Protocol) {
                // This flag is what tells the second pass how to read the bytes back; it stays
                // unset for IPv4.
                d.ipv6 = true;
                const Q_IPV6ADDR v6 = ip.toIPv6Address();
                for (std::size_t i = 0; i < d.bytes.size(); ++i) d.bytes[i] = v6[static_cast<int>(i)];
            } else {
                continue;
            }
            todas.push_back(std::move(d));
        }
    }
    QList<QHostAddress> r;
    for (const red::DireccionLocal& d : red::ordenarParaJugadores(std::move(todas))) {
        if (!d.ipv6) {
            // Each byte is widened to quint32 before its shift: as a plain int, a first byte of
            // 128 or more shifted by 24 would reach the sign bit.
            r << QHostAddress(static_cast<quint32>(d.bytes[0]) << 24 | static_cast<quint32>(d.bytes[1]) << 16 |
                              static_cast<quint32>(d.bytes[2]) << 8 | d.bytes[3]);
        } else {
            Q_IPV6ADDR v6;
            for (std::size_t i = 0; i < d.bytes.size(); ++i) v6[static_cast<int>(i)] = d.bytes[i];
            r << QHostAddress(v6);
        }
    }
    return r;
}

// Builds the widgets and their connections only; no thread or server exists until abrir().
TVentanaVistaRed::TVentanaVistaRed(QWidget* padre) : QWidget(padre, Qt::Window) {
    setObjectName(QStringLiteral("VentanaVistaRed"));
    setWindowTitle(titulo);
    setAccessibleName(titulo);
    // Qt leaves this window out when it decides whether the last one has closed and the
    // application should end.
    setAttribute(Qt::WA_QuitOnClose, false);

    explicacion_ = new QLabel(
        QStringLiteral("Los jugadores abren esta dirección en el navegador de su móvil o su tableta, o apuntan la "
                       "cámara al código. Tienen que estar en la misma red (la misma wifi) que este ordenador."),
        this);
    explicacion_->setObjectName(QStringLiteral("ExplicacionVistaRed"));
    explicacion_->setWordWrap(true);

    etiquetaLista_ = new QLabel(QStringLiteral("Dirección:"), this);
    etiquetaLista_->setObjectName(QStringLiteral("EtiquetaDirecciones"));
    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("ListaDirecciones"));
    lista_->setAccessibleName(QStringLiteral("Direcciones de la vista de jugadores"));
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The window grows to show each address whole: a part of one opens nothing.
    lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont grande = lista_->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.15);
    lista_->setFont(grande);
    etiquetaLista_->setBuddy(lista_);
    // The new row number is ignored, because elegirDireccion reads the current item itself; it
    // also has to work when called directly.
    connect(lista_, &QListWidget::currentRowChanged, this, [this] { elegirDireccion(); });

    codigo_ = new QLabel(this);
    codigo_->setObjectName(QStringLiteral("CodigoQR"));
    codigo_->setAlignment(Qt::AlignCenter);
    // Keeps the code's place even when there is no address and the label is blank.
    codigo_->setMinimumSize(ladoCodigo, ladoCodigo);
    codigo_->setAccessibleName(QStringLiteral("Código QR de la dirección"));

    conectados_ = new QLabel(this);
    conectados_->setObjectName(QStringLiteral("MovilesConectados"));
    aviso_ = new QLabel(QStringLiteral("Al cerrar esta ventana, la página deja de verse en los móviles. Cada vez que "
                                       "la abras, la dirección será otra."),
                        this);
    aviso_->setObjectName(QStringLiteral("AvisoVistaRed"));
    aviso_->setWordWrap(true);

    copiar_ = new QPushButton(QStringLiteral("Copiar dirección"), this);
    copiar_->setObjectName(QStringLiteral("BotonCopiarDireccion"));
    connect(copiar_, &QPushButton::clicked, this, &TVentanaVistaRed::copiarDireccion);
    cerrar_ = new QPushButton(QStringLiteral("Cerrar"), this);
    cerrar_->setObjectName(QStringLiteral("BotonCerrarVistaRed"));
    connect(cerrar_, &QPushButton::clicked, this, &QWidget::close);

    auto* capa = new QVBoxLayout(this);
    // Never smaller than what it holds: the code is never cut or covered.
    capa->setSizeConstraint(QLayout::SetMinimumSize);
    capa->addWidget(explicacion_);
    capa->addWidget(etiquetaLista_);
    capa->addWidget(lista_);
    capa->addWidget(codigo_);
    capa->addWidget(conectados_);
    capa->addWidget(aviso_);
    auto* botones = new QHBoxLayout;
    botones->addWidget(copiar_);
    botones->addStretch(1);
    botones->addWidget(cerrar_);
    capa->addLayout(botones);
    // Gives conectados_ its first text, before the layout is measured for showing.
    mostrarClientes(0);
}

// Covers a window destroyed while still serving. The thread and the server have no Qt parent, so
// nothing else would end or delete them.
TVentanaVistaRed::~TVentanaVistaRed() { detener(); }

bool TVentanaVistaRed::abrir() {
    // A second call while serving keeps the same server, token and connected phones.
    if (escuchando()) {
        show();
        raise();
        activateWindow();
        return true;
    }
    const QList<QHostAddress> direcciones =
        configuracion_.direcciones ? *configuracion_.direcciones : direccionesDeLaRed();
    hilo_ = new QThread;
    hilo_->setObjectName(QStringLiteral("VistaRed"));
    // Created without a parent, since Qt refuses to move an object that has one to another thread.
    servidor_ = new ServidorVista(configuracion_.limites);
    servidor_->moveToThread(hilo_);
    // The signal is emitted on the server's thread and the window lives on its own, so Qt queues
    // the call and the label is touched only by the window's thread.
    connect(servidor_, &ServidorVista::clientesCambiados, this, &TVentanaVistaRed::mostrarClientes);
    hilo_->start();
    InicioVistaRed inicio;
    // Waits for the server's thread to open its ports, which takes no client.
    QMetaObject::invokeMethod(
        servidor_, [&] { inicio = servidor_->iniciar(direcciones, configuracion_.puerto, testigoNuevo()); },
        Qt::BlockingQueuedConnection);
    // Stops first, so that the thread is gone and escuchando() is already false while the error
    // box is up. The box belongs to the parent because this window may not be showing.
    if (!inicio.error.isEmpty()) {
        detener();
        Dialogos::error(parentWidget(), titulo,
                        QStringLiteral("No se puede abrir la vista de jugadores en la red: %1.\nEl combate sigue "
                                       "igual, sin la vista en los móviles.")
                            .arg(inicio.error));
        return false;
    }
    // A new server has been given no cards, so each one must be passed again even if it equals
    // what the last server had.
    pasados_.fill(false);
    mostrarDirecciones(inicio.direcciones);
    mostrarClientes(0);
    show();
    ajustarTamano();
    raise();
    activateWindow();
    return true;
}

// Must be called from the window's thread: the blocking call below would wait on itself if made
// from the server's. Calling it when nothing runs does nothing. Cards queued earlier are handled
// before the stop, as Qt keeps the order of events of equal priority.
void TVentanaVistaRed::detener() {
    if (servidor_ == nullptr) return;
    QThread* aqui = thread();
    ServidorVista* s = servidor_;
    QMetaObject::invokeMethod(
        s,
        [s, aqui] {
            // Both steps run on the server's own thread: its connections are closed where they
            // live, and Qt lets an object be moved away only from the thread it belongs to. After
            // this, the window's thread may delete it.
            s->detener();
            s->moveToThread(aqui);
        },
        Qt::BlockingQueuedConnection);
    // quit() only asks the event loop to end; wait() is needed because destroying a QThread that
    // still runs aborts the program.
    hilo_->quit();
    hilo_->wait();
    delete servidor_;
    servidor_ = nullptr;
    delete hilo_;
    hilo_ = nullptr;
    pasados_.fill(false);
}

void TVentanaVistaRed::mostrar(int n, const EstadoVisible& estado) {
    // While nothing runs a card is dropped, not remembered, so the caller has to pass the cards
    // again after opening.
    if (servidor_ == nullptr || n < 1 || n > numEnemigos) return;
    const auto i = static_cast<std::size_t>(n - 1);
    // The flag is needed besides the comparison: a first card equal to the default value in
    // estados_ would otherwise never be sent.
    if (pasados_[i] && estados_[i] == estado) return;
    estados_[i] = estado;
    pasados_[i] = true;
    // The lambda holds its own copy of the card, since it runs later on the server's thread, when
    // the caller's may have changed or gone.
    QMetaObject::invokeMethod(
        servidor_, [s = servidor_, n, estado] { s->publicar(n, estado); }, Qt::QueuedConnection);
}

void TVentanaVistaRed::mostrarOrden(const std::vector<LineaVisible>& lineas) {
    if (servidor_ == nullptr || lineas == ordenPasado_) return;
    ordenPasado_ = lineas;
    // The lines are copied into the call for the same reason as a card, so neither thread reads
    // the other's list.
    QMetaObject::invokeMethod(
        servidor_, [s = servidor_, lineas] { s->publicarOrden(lineas); }, Qt::QueuedConnection);
}

// Reads the list widget, so it gives whatever mostrarDirecciones was last handed, even if the
// server listens elsewhere.
QStringList TVentanaVistaRed::direcciones() const {
    QStringList r;
    for (int i = 0; i < lista_->count(); ++i) r << lista_->item(i)->text();
    return r;
}

void TVentanaVistaRed::mostrarDirecciones(const QStringList& direcciones) {
    lista_->clear();
    lista_->addItems(direcciones);
    etiquetaLista_->setText(direcciones.size() > 1 ? QStringLiteral("Direcciones (la más probable primero):")
                                                   : QStringLiteral("Dirección:"));
    // Every row in sight, up to a few, and each address whole.
    const QFontMetrics medidas(lista_->font());
    // Starts from the code's side, so the list is at least that wide, and grows to the longest
    // address in the list's enlarged font.
    int ancho = ladoCodigo;
    for (const QString& d : direcciones) ancho = std::max(ancho, medidas.horizontalAdvance(d));
    // Between 1 and 4 rows: an empty list keeps one, and six addresses show four with a scroll
    // bar. With a font 20 high, two addresses give 2 * (20 + 4) + 2 = 50 plus the frame.
    const int filas = static_cast<int>(std::min<qsizetype>(std::max<qsizetype>(direcciones.size(), 1), 4));
    const int marco = 2 * lista_->frameWidth();
    lista_->setFixedHeight(filas * (medidas.height() + 4) + marco + 2);
    lista_->setMinimumWidth(ancho + marco + 16);
    lista_->setCurrentRow(0);
    // Called directly as well, because an empty list has no row to select and the old code and the
    // copy button must still be cleared.
    elegirDireccion();
    ajustarTamano();
}

void TVentanaVistaRed::ajustarTamano() {
    // Makes the layout take in new texts and sizes now, or the minimum read next could be the old
    // one.
    if (layout() != nullptr) layout()->activate();
    const QSize minimo = minimumSizeHint();
    // The width only grows: a window 500 wide with a minimum of 420 stays at 500. The height is
    // set to what the wrapped texts need at the current width, so it may also shrink.
    resize(std::max(minimo.width(), width()), std::max(minimo.height(), heightForWidth(width())));
}

void TVentanaVistaRed::elegirDireccion() {
    const QListWidgetItem* item = lista_->currentItem();
    const QString direccion = item != nullptr ? item->text() : QString();
    // Without an address the image is null, which empties the label instead of leaving the
    // previous code on show.
    const QImage imagen = direccion.isEmpty() ? QImage() : imagenCodigoQr(direccion, ladoCodigo);
    codigo_->setPixmap(QPixmap::fromImage(imagen));
    // What a screen reader says of the code is what it holds.
    codigo_->setAccessibleDescription(direccion);
    copiar_->setEnabled(!direccion.isEmpty());
}

void TVentanaVistaRed::copiarDireccion() {
    const QListWidgetItem* item = lista_->currentItem();
    if (item == nullptr) return;
    QGuiApplication::clipboard()->setText(item->text());
    conectados_->setText(QStringLiteral("Dirección copiada."));
    // The count is read when the timer fires, not now, as the server may have stopped by then.
    // Having this window as context cancels the call if the window is destroyed first. A phone
    // joining or leaving meanwhile replaces the notice sooner.
    QTimer::singleShot(3000, this, [this] { mostrarClientes(servidor_ != nullptr ? servidor_->clientes() : 0); });
}

void TVentanaVistaRed::mostrarClientes(int clientes) {
    if (clientes == 0)
        conectados_->setText(QStringLiteral("Ningún móvil conectado todavía."));
    else if (clientes == 1)
        conectados_->setText(QStringLiteral("1 móvil conectado."));
    else
        conectados_->setText(QStringLiteral("%1 móviles conectados.").arg(clientes));
}

// Cerrar, Escape and the title bar all end here, so each way of closing stops the server. The
// window is then ready for another abrir().
void TVentanaVistaRed::closeEvent(QCloseEvent* evento) {
    detener();
    QWidget::closeEvent(evento);
}

void TVentanaVistaRed::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        close();
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}

}  // namespace quelvard
