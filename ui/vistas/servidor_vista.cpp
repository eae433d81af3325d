// The players' view's web server, on its own thread.
#include "ui/vistas/servidor_vista.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "red/peticion.h"
#include "ui/base/texto.h"
#include "ui/recursos/recursos.h"

namespace quelvard {

TarjetaRed tarjetaRed(const EstadoVisible& estado) {
    TarjetaRed t;
    t.vacia = estado.vacio;
    if (t.vacia) return t;
    t.descripcion = desdeWin1252(estado.descripcion);
    t.salud = estado.salud;
    for (const std::string_view c : estado.condiciones) t.condiciones << desdeWin1252(c);
    return t;
}

namespace {

std::string_view vista(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QByteArray recurso(const char* nombre) {
    QByteArray bytes = recursos::leer(QStringLiteral(":/vista_red/") + QLatin1String(nombre));
    if (bytes.isEmpty()) qFatal("Falta el recurso %s", nombre);
    return bytes;
}

}  // namespace

// Watches one connection until the gate has decided on it: it counts the
// connection while it lives (it is a child of the socket, so it goes with it
// whoever deletes the socket), reads the head without taking it from the
// socket, refuses or hands it to Qt's server, and closes what takes too long.
class GuardaConexion : public QObject {
public:
    GuardaConexion(ServidorVista* servidor, PorteroVista* portero, QTcpSocket* socket,
                   std::shared_ptr<std::atomic<int>> contador, int msPlazo)
        : QObject(socket),
          servidor_(servidor),
          portero_(portero),
          socket_(socket),
          contador_(std::move(contador)),
          pareja_(socket->peerAddress()),
          puertoPareja_(socket->peerPort()) {
        if (contador_) ++*contador_;
        plazo_ = new QTimer(this);
        plazo_->setSingleShot(true);
        plazo_->setInterval(msPlazo);
        connect(plazo_, &QTimer::timeout, this, [this] { socket_->abort(); });
        plazo_->start();
    }
    ~GuardaConexion() override {
        if (contador_) --*contador_;
    }

    QTcpSocket* socket() const noexcept { return socket_; }
    bool esDe(const QWebSocket& ws) const {
        return puertoPareja_ == ws.peerPort() && pareja_ == ws.peerAddress() && socket_->localPort() == ws.localPort();
    }
    // The channel is open: its own silence limit takes over from the request's.
    void enCanal() { plazo_->stop(); }

    void alLeer();
    void rechazar(red::Rechazo rechazo) {
        decidida_ = true;
        const std::string& r = red::respuestaRechazo(rechazo);
        socket_->write(r.data(), static_cast<qint64>(r.size()));
        socket_->disconnectFromHost();
    }

private:
    ServidorVista* servidor_;
    PorteroVista* portero_;
    QTcpSocket* socket_;
    std::shared_ptr<std::atomic<int>> contador_;
    QHostAddress pareja_;
    quint16 puertoPareja_;
    QTimer* plazo_ = nullptr;
    bool decidida_ = false;
};

class PorteroVista : public QTcpServer {
public:
    PorteroVista(ServidorVista* servidor) : QTcpServer(servidor), servidor_(servidor) {}
    void entregar(QTcpSocket* socket) {
        addPendingConnection(socket);
        emit newConnection();
    }

protected:
    void incomingConnection(qintptr descriptor) override { servidor_->nuevaConexion(this, descriptor); }

private:
    ServidorVista* servidor_;
};

// Qt's server, which only ever sees a GET the gate let through.
class HttpVista : public QAbstractHttpServer {
public:
    explicit HttpVista(ServidorVista* servidor) : QAbstractHttpServer(servidor), servidor_(servidor) {}

protected:
    bool handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket) override;
    // Never reached (handleRequest answers everything); closed once Qt's
    // server is done with the request, which a closing socket would delete.
    void missingHandler(const QHttpServerRequest&, QTcpSocket* socket) override {
        QMetaObject::invokeMethod(socket, &QTcpSocket::abort, Qt::QueuedConnection);
    }

private:
    ServidorVista* servidor_;
};

struct ServidorVista::Cliente {
    std::unique_ptr<QWebSocket> ws;
    QElapsedTimer vida;  // since it last gave a sign of life
};

void GuardaConexion::alLeer() {
    if (decidida_) return;
    const LimitesVistaRed& l = servidor_->limites_;
    const QByteArray vistos = socket_->peek(l.cabecera);
    const red::Cabecera c = red::revisarCabecera(vista(vistos), static_cast<std::size_t>(l.cabecera));
    switch (c.estado) {
        case red::EstadoCabecera::incompleta: return;
        case red::EstadoCabecera::demasiadoGrande: rechazar(red::Rechazo::cabeceraGrande); return;
        case red::EstadoCabecera::malFormada: rechazar(red::Rechazo::malFormada); return;
        case red::EstadoCabecera::completa: break;
    }
    // No request of the page has a body, and Qt's server would keep one whole.
    if (c.conCuerpo) {
        rechazar(red::Rechazo::malFormada);
        return;
    }
    const red::Decision d = red::decidir(c.metodo, c.destino, vista(servidor_->testigo_.toLatin1()));
    if (d.veredicto != red::Veredicto::servir) {
        rechazar(red::rechazoDe(d.veredicto));
        return;
    }
    // Qt 6.4's server would turn any path asked for so into a WebSocket.
    if (c.mejora && d.recurso != red::Recurso::canal) {
        rechazar(red::Rechazo::noEncontrada);
        return;
    }
    decidida_ = true;
    portero_->entregar(socket_);
    // Qt's server reads on the socket's next signal: the head is here already.
    emit socket_->readyRead();
}

bool HttpVista::handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket) {
    // The gate decided on the raw bytes; Qt's reading of them must agree.
    const QByteArray destino = peticion.url().path(QUrl::FullyEncoded).toLatin1();
    const red::Decision d = red::decidir(peticion.method() == QHttpServerRequest::Method::Get ? "GET" : "?",
                                         vista(destino), vista(servidor_->testigo_.toLatin1()));
    QHttpServerResponder respuesta = makeResponder(peticion, socket);
    const QByteArray csp = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                           "connect-src 'self' ws: wss:; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";
    const auto enviar = [&](const QByteArray& cuerpo, const QByteArray& tipo) {
        respuesta.write(cuerpo,
                        {{"Content-Type", tipo},
                         {"Cache-Control", "no-store"},
                         {"X-Content-Type-Options", "nosniff"},
                         // The token is in the address: no page it links to may learn it.
                         {"Referrer-Policy", "no-referrer"},
                         {"Content-Security-Policy", csp},
                         {"Connection", "close"}},
                        QHttpServerResponder::StatusCode::Ok);
    };
    if (d.veredicto != red::Veredicto::servir) {
        respuesta.write(QByteArrayLiteral("Aquí no hay nada.\n"), {{"Content-Type", "text/plain; charset=utf-8"},
                                                                  {"Connection", "close"}},
                        QHttpServerResponder::StatusCode::NotFound);
    } else {
        switch (d.recurso) {
            case red::Recurso::pagina: enviar(servidor_->pagina_, "text/html; charset=utf-8"); break;
            case red::Recurso::estilo: enviar(recurso("vista.css"), "text/css; charset=utf-8"); break;
            case red::Recurso::guion: enviar(recurso("vista.js"), "text/javascript; charset=utf-8"); break;
            case red::Recurso::icono: enviar(recurso("icono.svg"), "image/svg+xml"); break;
            case red::Recurso::canal:
                // Qt 6.4's server turns the connection into a WebSocket once
                // this returns, whatever this writes: nothing is, then.
                if (peticion.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) return true;
                respuesta.write(QByteArrayLiteral("Este es el canal de la vista: ábrelo como WebSocket.\n"),
                                {{"Content-Type", "text/plain; charset=utf-8"},
                                 {"Upgrade", "websocket"},
                                 {"Connection", "close"}},
                                QHttpServerResponder::StatusCode::UpgradeRequired);
                break;
        }
    }
    // One request per connection: the gate has read only the first one's head.
    socket->disconnectFromHost();
    return true;
}

ServidorVista::ServidorVista(const LimitesVistaRed& limites) : limites_(limites) {}

ServidorVista::~ServidorVista() { detener(); }

InicioVistaRed ServidorVista::iniciar(const QList<QHostAddress>& direcciones, quint16 puertoPreferido,
                                      const QString& testigo) {
    detener();
    testigo_ = testigo;
    pagina_ = recurso("vista.html").replace("@TESTIGO@", testigo.toLatin1());
    http_ = new HttpVista(this);
    connect(http_, &QAbstractHttpServer::newWebSocketConnection, this, &ServidorVista::alCanal);

    InicioVistaRed inicio;
    QString primerError;
    for (const QHostAddress& direccion : direcciones) {
        auto* portero = new PorteroVista(this);
        bool escucha = portero->listen(direccion, puertoPreferido);
        if (!escucha && portero->serverError() == QAbstractSocket::AddressInUseError && puertoPreferido != 0)
            escucha = portero->listen(direccion, 0);
        if (!escucha) {
            if (primerError.isEmpty()) primerError = motivoSinEscuchar(*portero, direccion, puertoPreferido);
            delete portero;
            continue;
        }
        http_->bind(portero);
        porteros_.emplace_back(portero);
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(direccion.toString());
        url.setPort(portero->serverPort());
        url.setPath(QLatin1Char('/') + testigo + QLatin1Char('/'));
        inicio.direcciones << url.toString();
    }
    if (porteros_.empty()) {
        inicio.error = direcciones.isEmpty()
                           ? QStringLiteral("este ordenador no tiene ninguna dirección de red a la que pueda llegar "
                                            "un móvil: conéctalo a la misma red (la misma wifi) que los móviles")
                           : primerError;
        detener();
        return inicio;
    }
    reloj_ = new QTimer(this);
    reloj_->setInterval(limites_.msLatido);
    connect(reloj_, &QTimer::timeout, this, &ServidorVista::latido);
    reloj_->start();
    return inicio;
}

QString ServidorVista::motivoSinEscuchar(const QTcpServer& portero, const QHostAddress& direccion, quint16 puerto) {
    const QString donde = direccion.toString();
    switch (portero.serverError()) {
        case QAbstractSocket::AddressInUseError:
            return QStringLiteral("el puerto %1 de %2 ya lo usa otro programa").arg(puerto).arg(donde);
        case QAbstractSocket::SocketAccessError:
            return QStringLiteral("el sistema no deja abrir el puerto %1 de %2 (permiso denegado)").arg(puerto).arg(donde);
        case QAbstractSocket::SocketAddressNotAvailableError:
            return QStringLiteral("la dirección %1 no es de este ordenador (¿se ha desconectado de la red?)").arg(donde);
        case QAbstractSocket::SocketResourceError:
            return QStringLiteral("el sistema no tiene recursos para abrir otra conexión");
        case QAbstractSocket::UnsupportedSocketOperationError:
            return QStringLiteral("este sistema no admite direcciones como %1").arg(donde);
        default:
            return QStringLiteral("error de red al abrir %1 (%2)").arg(donde, portero.errorString());
    }
}

void ServidorVista::detener() {
    if (reloj_ != nullptr) {
        delete reloj_;
        reloj_ = nullptr;
    }
    for (const QPointer<PorteroVista>& p : porteros_) delete p.data();
    porteros_.clear();
    // Nothing here runs inside a socket's own signal: each can go at once.
    std::vector<std::unique_ptr<Cliente>> clientes = std::move(clientesCanal_);
    clientesCanal_.clear();
    for (std::unique_ptr<Cliente>& c : clientes) {
        disconnect(c->ws.get(), nullptr, this, nullptr);
        c->ws->abort();
        c->ws.reset();
    }
    std::vector<QPointer<GuardaConexion>> guardas = std::move(guardas_);
    guardas_.clear();
    for (const QPointer<GuardaConexion>& g : guardas) {
        if (g.isNull()) continue;
        QTcpSocket* socket = g->socket();
        socket->abort();
        delete socket;
    }
    delete http_;
    http_ = nullptr;
    envioPendiente_ = false;
    enviado_.clear();
    contarClientes();
}

void ServidorVista::nuevaConexion(PorteroVista* portero, qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(static_cast<int>(descriptor));
        return;
    }
    // Qt buffers no more than a head may be; the rest waits in the system.
    socket->setReadBufferSize(limites_.cabecera);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, limites_.bufferEnvio);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    std::erase_if(guardas_, [](const QPointer<GuardaConexion>& g) { return g.isNull(); });
    if (contador_->load() >= limites_.conexiones) {
        // Told at once, without reading a byte of it, and never counted.
        auto* guarda = new GuardaConexion(this, portero, socket, nullptr, std::min(limites_.msPeticion, 2000));
        guardas_.emplace_back(guarda);
        guarda->rechazar(red::Rechazo::ocupado);
        return;
    }
    auto* guarda = new GuardaConexion(this, portero, socket, contador_, limites_.msPeticion);
    guardas_.emplace_back(guarda);
    connect(socket, &QTcpSocket::readyRead, guarda, &GuardaConexion::alLeer);
}

void ServidorVista::alCanal() {
    while (http_ != nullptr && http_->hasPendingWebSocketConnections()) {
        std::unique_ptr<QWebSocket> ws = http_->nextPendingWebSocketConnection();
        if (!ws) break;
        // Qt's server upgrades any path it is given; the gate gave it only the
        // channel's, and this says so again.
        const QByteArray destino = ws->requestUrl().path(QUrl::FullyEncoded).toLatin1();
        const red::Decision d = red::decidir("GET", vista(destino), vista(testigo_.toLatin1()));
        if (d.veredicto != red::Veredicto::servir || d.recurso != red::Recurso::canal) {
            ws->abort();
            continue;
        }
        for (const QPointer<GuardaConexion>& g : guardas_)
            if (!g.isNull() && g->esDe(*ws)) g->enCanal();
        // The page sends nothing but the answers to pings.
        ws->setMaxAllowedIncomingFrameSize(1024);
        ws->setMaxAllowedIncomingMessageSize(1024);
        QWebSocket* w = ws.get();
        auto cliente = std::make_unique<Cliente>();
        cliente->ws = std::move(ws);
        cliente->vida.start();
        const auto vive = [this, w] {
            for (const std::unique_ptr<Cliente>& c : clientesCanal_)
                if (c->ws.get() == w) c->vida.restart();
        };
        connect(w, &QWebSocket::pong, this, vive);
        connect(w, &QWebSocket::textMessageReceived, this, vive);
        connect(w, &QWebSocket::binaryMessageReceived, this, vive);
        connect(w, &QWebSocket::disconnected, this, [this, w] { quitarCliente(w); });
        clientesCanal_.push_back(std::move(cliente));
        if (enviado_.isEmpty()) enviado_ = mensaje();
        w->sendTextMessage(QString::fromUtf8(enviado_));
        contarClientes();
    }
}

void ServidorVista::quitarCliente(QWebSocket* ws) {
    const auto it = std::find_if(clientesCanal_.begin(), clientesCanal_.end(),
                                 [ws](const std::unique_ptr<Cliente>& c) { return c->ws.get() == ws; });
    if (it == clientesCanal_.end()) return;
    // Called from the socket's own signal: it goes once that has returned.
    disconnect(ws, nullptr, this, nullptr);
    (*it)->ws.release()->deleteLater();
    clientesCanal_.erase(it);
    contarClientes();
}

void ServidorVista::contarClientes() {
    const int n = static_cast<int>(clientesCanal_.size());
    if (clientes_.exchange(n) != n) emit clientesCambiados(n);
}

void ServidorVista::publicar(int n, const EstadoVisible& estado) {
    if (n < 1 || n > numEnemigos) return;
    tarjetas_[static_cast<std::size_t>(n - 1)] = tarjetaRed(estado);
    if (envioPendiente_ || http_ == nullptr) return;
    // The cards a command changes arrive one after another: one message for all.
    envioPendiente_ = true;
    QTimer::singleShot(0, this, &ServidorVista::enviar);
}

void ServidorVista::publicarOrden(const std::vector<LineaVisible>& lineas) {
    orden_ = lineas;
    if (envioPendiente_ || http_ == nullptr) return;
    envioPendiente_ = true;
    QTimer::singleShot(0, this, &ServidorVista::enviar);
}

QByteArray ServidorVista::mensaje() const {
    static const char* const niveles[] = {"ileso", "herido", "malherido", "grave", "moribundo", "muerto"};
    QJsonArray tarjetas;
    for (std::size_t i = 0; i < tarjetas_.size(); ++i) {
        const TarjetaRed& t = tarjetas_[i];
        QJsonObject o;
        o[QStringLiteral("n")] = static_cast<int>(i + 1);
        if (t.vacia) {
            o[QStringLiteral("vacia")] = true;
        } else {
            o[QStringLiteral("descripcion")] = t.descripcion;
            o[QStringLiteral("salud")] = desdeWin1252(textoSalud(t.salud));
            o[QStringLiteral("nivel")] = QLatin1String(niveles[static_cast<std::size_t>(t.salud)]);
            o[QStringLiteral("condiciones")] = QJsonArray::fromStringList(t.condiciones);
        }
        tarjetas.append(o);
    }
    QJsonObject todo{{QStringLiteral("tarjetas"), tarjetas}};
    if (!orden_.empty()) {
        QJsonArray lineas;
        for (const LineaVisible& l : orden_) {
            QJsonObject o{{QStringLiteral("nombre"), desdeWin1252(l.nombre)}, {QStringLiteral("turno"), l.turno},
                          {QStringLiteral("hecha"), l.hecha}};
            if (!l.fase.empty()) o[QStringLiteral("fase")] = desdeWin1252(l.fase);
            if (l.iniciativa) o[QStringLiteral("iniciativa")] = *l.iniciativa;
            if (l.simultanea) o[QStringLiteral("simultanea")] = true;
            lineas.append(o);
        }
        todo[QStringLiteral("orden")] = lineas;
    }
    return QJsonDocument(todo).toJson(QJsonDocument::Compact);
}

void ServidorVista::enviar() {
    envioPendiente_ = false;
    const QByteArray nuevo = mensaje();
    if (nuevo == enviado_) return;
    enviado_ = nuevo;
    const QString texto = QString::fromUtf8(enviado_);
    std::vector<QPointer<QWebSocket>> lentos;
    for (const std::unique_ptr<Cliente>& c : clientesCanal_) {
        c->ws->sendTextMessage(texto);
        if (c->ws->bytesToWrite() > limites_.pendiente) lentos.emplace_back(c->ws.get());
    }
    // A phone that stopped reading gets the cards when it comes back: the
    // page reconnects by itself.
    for (const QPointer<QWebSocket>& ws : lentos)
        if (!ws.isNull()) ws->abort();
}

void ServidorVista::latido() {
    std::vector<QPointer<QWebSocket>> mudos;
    for (const std::unique_ptr<Cliente>& c : clientesCanal_) {
        if (c->vida.elapsed() > limites_.msSilencio)
            mudos.emplace_back(c->ws.get());
        else
            c->ws->ping();
    }
    for (const QPointer<QWebSocket>& ws : mudos)
        if (!ws.isNull()) ws->abort();
}

}  // namespace quelvard
