// The players' view's web server, on its own thread.
#include "ui/vistas/servidor_vista.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string_view>

#include "red/aforo.h"
#include "red/canal.h"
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

QByteArray bytesDe(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

QByteArray recurso(const char* nombre) {
    QByteArray bytes = recursos::leer(QStringLiteral(":/vista_red/") + QLatin1String(nombre));
    if (bytes.isEmpty()) qFatal("Falta el recurso %s", nombre);
    return bytes;
}

// The counting keeps addresses as IPv6; an IPv4 one as IPv4-mapped.
red::Aforo::Direccion direccionDe(const QHostAddress& direccion) {
    const Q_IPV6ADDR v6 = direccion.toIPv6Address();
    red::Aforo::Direccion d{};
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = v6[static_cast<int>(i)];
    return d;
}

}  // namespace

struct ServidorVista::Aforo {
    explicit Aforo(const red::LimitesAforo& limites) : cuenta(limites) {}
    red::Aforo cuenta;
};

// One connection, from the moment it is accepted until its socket goes: its
// head read and decided on, its answer written, or its channel read frame
// by frame; then the moment of reading it to its end, and the close. Every
// decision is red/'s; this moves the bytes and keeps the time.
class ConexionVista : public QObject {
public:
    enum class Fase { cabecera, canal, despedida };

    ConexionVista(ServidorVista* servidor, QTcpSocket* socket, red::Aforo::Id id)
        : QObject(servidor),
          servidor_(servidor),
          socket_(socket),
          id_(id),
          lector_(static_cast<std::size_t>(std::max(servidor->limites_.trama, 0))) {
        socket_->setParent(this);
        ++servidor_->conexiones_;
        plazo_ = new QTimer(this);
        plazo_->setSingleShot(true);
        connect(plazo_, &QTimer::timeout, this, [this] { cerrarYa(); });
        connect(socket_, &QTcpSocket::readyRead, this, &ConexionVista::alLeer);
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] { cerrarEscrituraSiVacio(); });
        connect(socket_, &QTcpSocket::disconnected, this, [this] { servidor_->quitar(this); });
    }
    ~ConexionVista() override { --servidor_->conexiones_; }

    red::Aforo::Id id() const noexcept { return id_; }
    Fase fase() const noexcept { return fase_; }
    QTcpSocket* socket() const noexcept { return socket_; }
    const QElapsedTimer& vida() const noexcept { return vida_; }

    // Waiting for its head, for so long at most (then closed whatever it has sent).
    void esperarCabecera() {
        plazo_->start(servidor_->limites_.msPeticion);
        alLeer();
    }
    // Writes `respuesta` (a refusal or an answer) and takes its leave.
    void responder(const QByteArray& respuesta) {
        socket_->write(respuesta);
        despedirse();
    }
    // On the channel: a frame to the phone.
    void escribir(const QByteArray& trama) { socket_->write(trama); }
    // Forgotten by the server: nothing of it runs any more, until it is deleted.
    void apagar() {
        plazo_->stop();
        disconnect(socket_, nullptr, this, nullptr);
    }
    // At once, whatever it is doing.
    void cerrarYa() {
        socket_->abort();
        servidor_->quitar(this);
    }

private:
    void alLeer();
    void alCabecera();
    void alTramas();
    // Its answer written: the phone still gets all of it. What it sends meanwhile
    // is read and dropped, so the close never resets the connection with bytes
    // unread (which loses the answer on the way), for a moment at most.
    void despedirse();
    void cerrarEscrituraSiVacio() {
        if (fase_ != Fase::despedida || !leyendoFin_ || escrituraCerrada_ || socket_->bytesToWrite() > 0) return;
        escrituraCerrada_ = true;
        ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
    }

    ServidorVista* servidor_;
    QTcpSocket* socket_;
    red::Aforo::Id id_;
    Fase fase_ = Fase::cabecera;
    QByteArray cabecera_;
    red::LectorTramas lector_;
    QElapsedTimer vida_;  // on the channel: since the phone last gave a sign of life
    QTimer* plazo_ = nullptr;
    bool leyendoFin_ = false;
    bool escrituraCerrada_ = false;
};

class PorteroVista : public QTcpServer {
public:
    explicit PorteroVista(ServidorVista* servidor) : QTcpServer(servidor), servidor_(servidor) {}

protected:
    void incomingConnection(qintptr descriptor) override { servidor_->nuevaConexion(descriptor); }

private:
    ServidorVista* servidor_;
};

void ConexionVista::alLeer() {
    switch (fase_) {
        case Fase::cabecera: alCabecera(); return;
        case Fase::canal: alTramas(); return;
        case Fase::despedida: socket_->skip(socket_->bytesAvailable()); return;
    }
}

void ConexionVista::alCabecera() {
    const LimitesVistaRed& l = servidor_->limites_;
    // The socket buffers no more than a head may be; the rest waits in the system.
    cabecera_ += socket_->read(l.cabecera - cabecera_.size());
    const red::Puerta p =
        red::revisarPeticion(vista(cabecera_), static_cast<std::size_t>(l.cabecera), vista(servidor_->testigoLatin1_));
    red::Aforo& aforo = servidor_->aforo_->cuenta;
    switch (p.paso) {
        case red::Paso::esperar: return;
        case red::Paso::rechazar:
            responder(bytesDe(red::respuestaRechazo(p.rechazo)));
            break;
        case red::Paso::servir:
            // A place taken and left at once: with every place held by the
            // channels, a page asked for gets the 503 and its text.
            if (!aforo.ocupar(id_)) {
                responder(bytesDe(red::respuestaRechazo(red::Rechazo::ocupado)));
                break;
            }
            responder(servidor_->respuestas_[static_cast<std::size_t>(p.recurso)]);
            break;
        case red::Paso::abrirCanal:
            if (!aforo.ocupar(id_)) {
                responder(bytesDe(red::respuestaRechazo(red::Rechazo::ocupado)));
                break;
            }
            socket_->write(bytesDe(red::respuestaCanal(p.clave)));
            fase_ = Fase::canal;
            plazo_->stop();
            vida_.start();
            cabecera_.clear();
            servidor_->alCanal(this);
            break;
    }
    servidor_->contar();
}

void ConexionVista::alTramas() {
    const QByteArray llegado = socket_->readAll();
    std::vector<red::Suceso> sucesos;
    const std::uint16_t fallo = lector_.leer(vista(llegado), sucesos);
    for (const red::Suceso& s : sucesos) {
        vida_.restart();
        switch (s.tipo) {
            case red::Suceso::Tipo::ping: socket_->write(bytesDe(red::tramaPong(s.datos))); break;
            case red::Suceso::Tipo::pong:
            case red::Suceso::Tipo::mensaje: break;
            case red::Suceso::Tipo::cierre:
                // The phone closes: its code back, as the protocol asks, then the close.
                responder(bytesDe(red::tramaCierre(s.codigo == red::sinCodigo ? 0 : s.codigo)));
                return;
        }
    }
    // A frame the protocol does not allow (one not masked among them): the
    // channel closes with the code it asks for.
    if (fallo != 0) responder(bytesDe(red::tramaCierre(fallo)));
}

void ConexionVista::despedirse() {
    if (fase_ == Fase::despedida) return;
    const bool eraCanal = fase_ == Fase::canal;
    fase_ = Fase::despedida;
    if (eraCanal) servidor_->dejarCanal(this);
    // However it goes, it is gone within the moment (a phone that reads nothing
    // would keep the answer waiting for ever).
    plazo_->start(servidor_->limites_.msDespedida);
    if (!servidor_->aforo_->cuenta.despedir(id_)) {
        // Too many taking their leave: this one closes once its answer is written.
        socket_->disconnectFromHost();
        servidor_->contar();
        return;
    }
    leyendoFin_ = true;
    socket_->skip(socket_->bytesAvailable());
    cerrarEscrituraSiVacio();
    servidor_->contar();
}

ServidorVista::ServidorVista(const LimitesVistaRed& limites) : limites_(limites) {}

ServidorVista::~ServidorVista() {
    detener();
    // Those already forgotten and waiting for their deletion go now, while the
    // counts they give back still exist.
    qDeleteAll(findChildren<ConexionVista*>(Qt::FindDirectChildrenOnly));
}

InicioVistaRed ServidorVista::iniciar(const QList<QHostAddress>& direcciones, quint16 puertoPreferido,
                                      const QString& testigo) {
    detener();
    testigo_ = testigo;
    testigoLatin1_ = testigo.toLatin1();
    red::LimitesAforo limites;
    limites.plazas = limites_.plazas;
    limites.esperando = limites_.esperando;
    limites.porDireccion = limites_.porDireccion;
    limites.despedidas = limites_.despedidas;
    aforo_ = std::make_unique<Aforo>(limites);
    const auto respuesta = [](red::Recurso r, const QByteArray& cuerpo) {
        return bytesDe(red::respuestaRecurso(r, vista(cuerpo)));
    };
    respuestas_[static_cast<std::size_t>(red::Recurso::pagina)] =
        respuesta(red::Recurso::pagina, recurso("vista.html").replace("@TESTIGO@", testigoLatin1_));
    respuestas_[static_cast<std::size_t>(red::Recurso::estilo)] = respuesta(red::Recurso::estilo, recurso("vista.css"));
    respuestas_[static_cast<std::size_t>(red::Recurso::guion)] = respuesta(red::Recurso::guion, recurso("vista.js"));
    respuestas_[static_cast<std::size_t>(red::Recurso::icono)] = respuesta(red::Recurso::icono, recurso("icono.svg"));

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
    const std::map<std::uint64_t, ConexionVista*> vivas = std::move(vivas_);
    vivas_.clear();
    canales_.clear();
    for (const auto& [id, c] : vivas) {
        c->apagar();
        c->socket()->abort();
        delete c;
    }
    aforo_.reset();
    envioPendiente_ = false;
    enviado_.clear();
    contar();
}

void ServidorVista::nuevaConexion(qintptr descriptor) {
    auto* socket = new QTcpSocket();
    if (!socket->setSocketDescriptor(descriptor) || !aforo_) {
        delete socket;
        ::close(static_cast<int>(descriptor));
        return;
    }
    socket->setReadBufferSize(limites_.cabecera);
    socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, limites_.bufferEnvio);
    const red::Aforo::Llegada llegada = aforo_->cuenta.llegar(direccionDe(socket->peerAddress()));
    if (llegada.desalojada != 0) {
        // The one that has waited longest for its head makes room.
        const auto it = vivas_.find(llegada.desalojada);
        if (it != vivas_.end()) it->second->cerrarYa();
    }
    // A refused one with no room to take its leave gets no id: a key of its own, past every id.
    static std::uint64_t sinCuenta = std::uint64_t{1} << 63;
    const std::uint64_t clave = llegada.id != 0 ? llegada.id : sinCuenta++;
    auto* conexion = new ConexionVista(this, socket, llegada.id);
    vivas_[clave] = conexion;
    if (!llegada.admitida) {
        // Told at once, without waiting for a byte of it.
        conexion->responder(bytesDe(red::respuestaRechazo(red::Rechazo::ocupadoAparato)));
    } else {
        conexion->esperarCabecera();
    }
    contar();
}

void ServidorVista::quitar(ConexionVista* conexion) {
    const auto it = std::find_if(vivas_.begin(), vivas_.end(), [conexion](const auto& v) { return v.second == conexion; });
    if (it == vivas_.end()) return;
    vivas_.erase(it);
    std::erase(canales_, conexion);
    if (aforo_ && conexion->id() != 0) aforo_->cuenta.salir(conexion->id());
    // Called from its socket's own signals: it goes once they have returned.
    conexion->apagar();
    conexion->deleteLater();
    contar();
}

void ServidorVista::alCanal(ConexionVista* conexion) {
    canales_.push_back(conexion);
    if (enviado_.isEmpty()) enviado_ = mensaje();
    conexion->escribir(bytesDe(red::tramaTexto(vista(enviado_))));
    contar();
}

void ServidorVista::dejarCanal(ConexionVista* conexion) {
    std::erase(canales_, conexion);
    contar();
}

void ServidorVista::contar() {
    esperando_ = aforo_ ? aforo_->cuenta.esperando() : 0;
    enPlaza_ = aforo_ ? aforo_->cuenta.enPlaza() : 0;
    const int n = static_cast<int>(canales_.size());
    if (clientes_.exchange(n) != n) emit clientesCambiados(n);
}

void ServidorVista::publicar(int n, const EstadoVisible& estado) {
    if (n < 1 || n > numEnemigos) return;
    tarjetas_[static_cast<std::size_t>(n - 1)] = tarjetaRed(estado);
    if (envioPendiente_ || !aforo_) return;
    // The cards a command changes arrive one after another: one message for all.
    envioPendiente_ = true;
    QTimer::singleShot(0, this, &ServidorVista::enviar);
}

void ServidorVista::publicarOrden(const std::vector<LineaVisible>& lineas) {
    orden_ = lineas;
    if (envioPendiente_ || !aforo_) return;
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
    const QByteArray trama = bytesDe(red::tramaTexto(vista(enviado_)));
    std::vector<QPointer<ConexionVista>> lentos;
    for (ConexionVista* c : canales_) {
        c->escribir(trama);
        if (c->socket()->bytesToWrite() > limites_.pendiente) lentos.emplace_back(c);
    }
    // A phone that stopped reading gets the cards when it comes back: the
    // page reconnects by itself.
    for (const QPointer<ConexionVista>& c : lentos)
        if (!c.isNull()) c->cerrarYa();
}

void ServidorVista::latido() {
    std::vector<QPointer<ConexionVista>> mudos;
    const QByteArray ping = bytesDe(red::tramaPing());
    for (ConexionVista* c : canales_) {
        if (c->vida().elapsed() > limites_.msSilencio)
            mudos.emplace_back(c);
        else
            c->escribir(ping);
    }
    for (const QPointer<ConexionVista>& c : mudos)
        if (!c.isNull()) c->cerrarYa();
}

}  // namespace quelvard
