// The players' view on the network, through the real main window: the window
// and what it shows, the page and its live channel on the loopback address,
// and the server's answers to every kind of bad or greedy client.
#include <QAccessible>
#include <QClipboard>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <QWebSocket>
#include <atomic>
#include <cerrno>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>
#include <vector>

#include "tests/ui/comun/principal_comun.h"
#include "vista_red_comun.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/vistas/ventana_vista_red.h"

using namespace principal_pruebas;

namespace {

constexpr int espera = 10000;  // generous: a sanitized build on a busy machine

ConfiguracionVistaRed enBucleLocal() { return ConfiguracionVistaRed::soloBucleLocal(); }

// What a client sent and got back, the connection then closed by the server.
struct Respuesta {
    QByteArray bytes;
    bool cerrada = false;
    QByteArray estado() const { return bytes.left(bytes.indexOf("\r\n")); }
    QByteArray cuerpo() const { return bytes.mid(bytes.indexOf("\r\n\r\n") + 4); }
    QByteArray cabecera(const QByteArray& nombre) const {
        for (const QByteArray& linea : bytes.left(bytes.indexOf("\r\n\r\n")).split('\n'))
            if (linea.toLower().startsWith(nombre.toLower() + ':')) return linea.mid(nombre.size() + 1).trimmed();
        return {};
    }
};

// Everything the server sends until it closes the connection (or the wait
// runs out). The server lives on its own thread: a blocking client in the
// test's thread is fine.
QByteArray hastaCerrar(QTcpSocket& s) {
    QByteArray bytes;
    QElapsedTimer reloj;
    reloj.start();
    while (s.state() == QAbstractSocket::ConnectedState && reloj.elapsed() < espera) {
        s.waitForReadyRead(100);
        bytes += s.readAll();
    }
    return bytes + s.readAll();
}

// Connects from `origen` when given: any 127.x.y.z of the loopback network,
// so that one test plays the phones and machines of many addresses.
bool conectar(QTcpSocket& s, quint16 puerto, const QHostAddress& origen = {}) {
    if (!origen.isNull() && !s.bind(origen, 0)) return false;
    s.connectToHost(QHostAddress::LocalHost, puerto);
    return s.waitForConnected(espera);
}

Respuesta pedir(quint16 puerto, const QByteArray& peticion, const QHostAddress& origen = {}) {
    Respuesta r;
    QTcpSocket s;
    if (!conectar(s, puerto, origen)) return r;
    s.write(peticion);
    s.waitForBytesWritten(espera);
    r.bytes = hastaCerrar(s);
    r.cerrada = s.state() != QAbstractSocket::ConnectedState;
    return r;
}

QByteArray get(const QString& ruta, const QByteArray& metodo = "GET", const QByteArray& extra = {}) {
    return metodo + ' ' + ruta.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

QByteArray mejora(const QString& ruta) {
    return get(ruta, "GET",
               "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
               "Sec-WebSocket-Version: 13\r\n");
}

// A client of the live channel, with every message it got.
class Movil {
public:
    explicit Movil(const QString& direccion) {
        QObject::connect(&ws_, &QWebSocket::textMessageReceived, [this](const QString& m) { mensajes << m; });
        QString canal = direccion;
        canal.replace(QStringLiteral("http://"), QStringLiteral("ws://"));
        ws_.open(QUrl(canal + QStringLiteral("canal")));
    }
    bool conectado() const { return ws_.state() == QAbstractSocket::ConnectedState; }
    QWebSocket& ws() { return ws_; }
    // The cards of the last message, one "texts joined by |" each, "" for an empty slot.
    QStringList tarjetas() const {
        QStringList r;
        if (mensajes.isEmpty()) return r;
        for (const QJsonValue& v : QJsonDocument::fromJson(mensajes.last().toUtf8())[QStringLiteral("tarjetas")].toArray()) {
            const QJsonObject t = v.toObject();
            if (t[QStringLiteral("vacia")].toBool()) {
                r << QString();
                continue;
            }
            QStringList partes{t[QStringLiteral("descripcion")].toString(), t[QStringLiteral("salud")].toString()};
            for (const QJsonValue& c : t[QStringLiteral("condiciones")].toArray()) partes << c.toString();
            r << partes.join(QLatin1Char('|'));
        }
        return r;
    }
    QStringList mensajes;

private:
    QWebSocket ws_;
};

QString direccionDe(const TVentanaVistaRed& v) { return v.direcciones().value(0); }
quint16 puertoDe(const TVentanaVistaRed& v) { return static_cast<quint16>(QUrl(direccionDe(v)).port()); }
QString testigoDe(const TVentanaVistaRed& v) { return QUrl(direccionDe(v)).path().section(QLatin1Char('/'), 1, 1); }

// Resident size of this process in bytes (VmRSS).
long long memoriaResidente() {
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Waits, without the test's event loop, for the server's thread to count `n` connections.
bool esperarA(const ServidorVista& s, int n) {
    QElapsedTimer reloj;
    reloj.start();
    while (s.conexiones() != n && reloj.elapsed() < espera) QThread::usleep(200);
    return s.conexiones() == n;
}

// Waits, without the test's event loop, for `condicion` to hold on the server's thread's counts.
template <typename Condicion>
bool esperarQue(Condicion condicion) {
    QElapsedTimer reloj;
    reloj.start();
    while (!condicion() && reloj.elapsed() < espera) QThread::usleep(200);
    return condicion();
}

bool puertoCerrado(quint16 puerto) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, puerto);
    return !s.waitForConnected(2000);
}

TVentanaVistaRed* abrirEnBucleLocal(TInterfazPrincipal& w, ConfiguracionVistaRed c = enBucleLocal()) {
    w.ventanaVistaRed()->setConfiguracion(c);
    QAction* a = hijo<QAction>(w, "Ver_VistaRed");
    if (a == nullptr || !a->isEnabled()) return nullptr;
    a->trigger();
    return w.ventanaVistaRed()->escuchando() ? w.ventanaVistaRed() : nullptr;
}

QString leido(QWidget* control, QAccessible::Text que = QAccessible::Name) {
    return QAccessible::queryAccessibleInterface(control)->text(que);
}

// A socket of the system's own, for clients Qt would not make: one that never
// reads, with the smallest receive buffer the system allows.
int conectarSinLeer(quint16 puerto) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int pequeno = 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &pequeno, sizeof pequeno);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(puerto);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A socket of the system's own from `origen` (127.x.y.z), connected to the
// server; -1 when it cannot be.
int conectarCrudo(quint16 puerto, const char* origen = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in desde{};
    desde.sin_family = AF_INET;
    ::inet_pton(AF_INET, origen, &desde.sin_addr);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(puerto);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&desde), sizeof desde) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool escribirCrudo(int fd, const QByteArray& bytes) {
    return ::send(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), MSG_NOSIGNAL) == bytes.size();
}

// Everything the server sends on a socket of the system's own until it
// closes it; `reiniciada` says whether it ended with a reset (ECONNRESET),
// which loses what had not been read yet.
QByteArray leerCrudo(int fd, bool& reiniciada) {
    reiniciada = false;
    QByteArray bytes;
    QElapsedTimer reloj;
    reloj.start();
    char trozo[4096];
    while (reloj.elapsed() < espera) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::recv(fd, trozo, sizeof trozo, 0);
        if (n > 0) {
            bytes.append(trozo, static_cast<qsizetype>(n));
            continue;
        }
        reiniciada = n < 0 && errno == ECONNRESET;
        break;
    }
    return bytes;
}

// A frame as a phone sends it: masked, unless `mascara` is empty.
QByteArray tramaDeMovil(std::uint8_t primero, const QByteArray& datos, const QByteArray& mascara = "\x12\x34\x56\x78") {
    QByteArray t(1, static_cast<char>(primero));
    t += static_cast<char>((mascara.isEmpty() ? 0 : 0x80) | datos.size());  // short frames only
    t += mascara;
    for (qsizetype i = 0; i < datos.size(); ++i)
        t += mascara.isEmpty() ? datos[i] : static_cast<char>(datos[i] ^ mascara[i % 4]);
    return t;
}

// Opens the channel on a socket of the system's own (so that it can send
// what a browser never would) and reads the answer and the first message.
bool abrirCanalCrudo(int fd, const QString& testigo) {
    if (!escribirCrudo(fd, get(QLatin1Char('/') + testigo + QStringLiteral("/canal"), "GET",
                               "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
                               "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n")))
        return false;
    QByteArray bytes;
    QElapsedTimer reloj;
    reloj.start();
    char trozo[4096];
    while (reloj.elapsed() < espera) {
        const qsizetype fin = bytes.indexOf("\r\n\r\n");
        // The head, then one text frame of a 16-bit length: the cards.
        if (fin > 0 && bytes.size() >= fin + 8) {
            const qsizetype largo = (static_cast<unsigned char>(bytes[fin + 6]) << 8) | static_cast<unsigned char>(bytes[fin + 7]);
            if (bytes.size() >= fin + 8 + largo)
                return bytes.startsWith("HTTP/1.1 101 Switching Protocols\r\n") &&
                       bytes.contains("\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n") &&
                       bytes.mid(fin + 4, 2) == "\x81\x7e" && bytes.size() == fin + 8 + largo;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const ssize_t n = ::recv(fd, trozo, sizeof trozo, 0);
        if (n <= 0) return false;
        bytes.append(trozo, static_cast<qsizetype>(n));
    }
    return false;
}

// A siege without the token: connections that send "GET /" and nothing more,
// from the addresses given, each renewed as soon as the server closes it, on
// a thread of its own (as another machine would), until it is destroyed.
class Asedio {
public:
    Asedio(quint16 puerto, std::vector<std::string> origenes)
        : puerto_(puerto), origenes_(std::move(origenes)), hilo_([this] { correr(); }) {}
    ~Asedio() {
        parar_ = true;
        hilo_.join();
    }
    int renovadas() const { return renovadas_.load(); }

private:
    void correr() {
        std::vector<int> fds(origenes_.size(), -1);
        std::vector<QElapsedTimer> cerrada(origenes_.size());
        while (!parar_) {
            for (std::size_t i = 0; i < fds.size(); ++i) {
                // A moment between a close and the next one, not to turn the siege into a storm.
                if (fds[i] >= 0 || (cerrada[i].isValid() && cerrada[i].elapsed() < 20)) continue;
                fds[i] = conectarCrudo(puerto_, origenes_[i].c_str());
                if (fds[i] >= 0) escribirCrudo(fds[i], "GET /");
            }
            std::vector<pollfd> p;
            for (const int fd : fds) p.push_back({fd, POLLIN, 0});
            ::poll(p.data(), p.size(), 20);
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if (fds[i] < 0 || p[i].revents == 0) continue;
                char trozo[1024];
                if (::recv(fds[i], trozo, sizeof trozo, MSG_DONTWAIT) > 0) continue;
                ::close(fds[i]);
                fds[i] = -1;
                cerrada[i].start();
                ++renovadas_;
            }
        }
        for (const int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    quint16 puerto_;
    std::vector<std::string> origenes_;
    std::atomic<bool> parar_{false};
    std::atomic<int> renovadas_{0};
    std::thread hilo_;
};

std::vector<std::string> origenes(int desde, int cuantos, bool todosIguales = false) {
    std::vector<std::string> r;
    for (int i = 0; i < cuantos; ++i) r.push_back("127.0.0." + std::to_string(todosIguales ? desde : desde + i));
    return r;
}

}  // namespace

class PruebaVistaRed : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Dialogos::setModoPrueba(true); }
    void cleanup() { Dialogos::mensajesMostrados(); }

    void laVentanaMuestraLaDireccionYSuCodigo() {
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        QAction* a = hijo<QAction>(w, "Ver_VistaRed");
        QVERIFY(a != nullptr);
        QCOMPARE(a->text(), QStringLiteral("Vista de jugadores en la red…"));
        const QList<QAction*> ver = hijo<QMenu>(w, "Menu_Ver")->actions();
        QCOMPARE(ver.indexOf(a), ver.indexOf(hijo<QAction>(w, "Ver_VistaJugadores")) + 1);
        // Nothing listens before the window is opened.
        QVERIFY(w.findChild<TVentanaVistaRed*>() == nullptr);

        TVentanaVistaRed* v = abrirEnBucleLocal(w);
        QVERIFY(v != nullptr);
        QVERIFY(v->isVisible());
        QCOMPARE(v->windowTitle(), QStringLiteral("Vista de jugadores en la red"));
        QCOMPARE(v->direcciones().size(), 1);
        const QRegularExpression forma(QStringLiteral("^http://127\\.0\\.0\\.1:(\\d+)/([0-9a-f]{32})/$"));
        QVERIFY2(forma.match(direccionDe(*v)).hasMatch(), qPrintable(direccionDe(*v)));
        const QString primero = testigoDe(*v);

        // The code is big, and a screen reader reads the address it holds.
        auto* codigo = hijo<QLabel>(*v, "CodigoQR");
        QVERIFY(!codigo->pixmap().isNull());
        QVERIFY(codigo->pixmap().width() >= 300);
        QCOMPARE(codigo->pixmap().width(), codigo->pixmap().height());
        // A reader of QR codes (zbarimg, from zbar-tools) reads the address in it.
        QTemporaryDir carpeta;
        const QString foto = carpeta.filePath(QStringLiteral("codigo.png"));
        QVERIFY(codigo->pixmap().save(foto));
        QProcess lector;
        lector.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), foto});
        QVERIFY2(lector.waitForFinished(espera), "zbarimg (bash scripts/instalar.sh lo instala)");
        QCOMPARE(QString::fromUtf8(lector.readAllStandardOutput()).trimmed(), direccionDe(*v));
        QCOMPARE(leido(codigo), QStringLiteral("Código QR de la dirección"));
        QCOMPARE(leido(codigo, QAccessible::Description), direccionDe(*v));
        // Every text of the window reaches a screen reader as it is shown.
        for (const char* nombre : {"ExplicacionVistaRed", "EtiquetaDirecciones", "MovilesConectados", "AvisoVistaRed"}) {
            auto* l = hijo<QLabel>(*v, nombre);
            QVERIFY2(!l->text().isEmpty(), nombre);
            QCOMPARE(leido(l), l->text());
        }
        QCOMPARE(hijo<QLabel>(*v, "MovilesConectados")->text(), QStringLiteral("Ningún móvil conectado todavía."));
        auto* lista = hijo<QListWidget>(*v, "ListaDirecciones");
        QAccessibleInterface* listaLeida = QAccessible::queryAccessibleInterface(lista);
        QCOMPARE(listaLeida->text(QAccessible::Name), QStringLiteral("Direcciones de la vista de jugadores"));
        QCOMPARE(listaLeida->childCount(), 1);
        QCOMPARE(listaLeida->child(0)->text(QAccessible::Name), direccionDe(*v));

        PULSAR(*v, "BotonCopiarDireccion");
        QCOMPARE(QGuiApplication::clipboard()->text(), direccionDe(*v));
        QCOMPARE(hijo<QLabel>(*v, "MovilesConectados")->text(), QStringLiteral("Dirección copiada."));

        // Opening it again while open keeps the same address; closed and
        // opened again, it is a new one.
        QCOMPARE(abrirEnBucleLocal(w), v);
        QCOMPARE(testigoDe(*v), primero);
        const quint16 puerto = puertoDe(*v);
        PULSAR(*v, "BotonCerrarVistaRed");
        QVERIFY(!v->isVisible());
        QVERIFY(!v->escuchando());
        QVERIFY(puertoCerrado(puerto));
        QVERIFY(abrirEnBucleLocal(w) != nullptr);
        QVERIFY(testigoDe(*v) != primero);
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!v->escuchando());
    }

    void variasDireccionesLaPrimeraEnElCodigo() {
        TInterfazPrincipal w(proveedorPrueba());
        ConfiguracionVistaRed c = enBucleLocal();
        c.direcciones = QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost),
                                            QHostAddress(QHostAddress::LocalHostIPv6)};
        TVentanaVistaRed* v = abrirEnBucleLocal(w, c);
        QVERIFY(v != nullptr);
        const QStringList d = v->direcciones();
        QCOMPARE(d.size(), 2);
        QVERIFY(d[1].startsWith(QStringLiteral("http://[::1]:")));
        QCOMPARE(hijo<QLabel>(*v, "EtiquetaDirecciones")->text(), QStringLiteral("Direcciones (la más probable primero):"));
        auto* codigo = hijo<QLabel>(*v, "CodigoQR");
        QCOMPARE(leido(codigo, QAccessible::Description), d[0]);
        hijo<QListWidget>(*v, "ListaDirecciones")->setCurrentRow(1);
        QCOMPARE(leido(codigo, QAccessible::Description), d[1]);
        PULSAR(*v, "BotonCopiarDireccion");
        QCOMPARE(QGuiApplication::clipboard()->text(), d[1]);
        // Both answer, each with its own address.
        for (const QString& direccion : d) {
            QTcpSocket s;
            const QUrl u(direccion);
            s.connectToHost(QHostAddress(u.host()), static_cast<quint16>(u.port()));
            QVERIFY(s.waitForConnected(espera));
            s.write(get(u.path()));
            QVERIFY(s.waitForReadyRead(espera));
            QVERIFY(s.readAll().startsWith("HTTP/1.1 200"));
        }
    }

    void unPuertoOcupadoDejaOtroYUnoImposibleLoDice() {
        // Another program has the preferred port: the system's free one instead.
        QTcpServer otro;
        QVERIFY(otro.listen(QHostAddress::LocalHost, 0));
        TInterfazPrincipal w(proveedorPrueba());
        ConfiguracionVistaRed c = enBucleLocal();
        c.puerto = otro.serverPort();
        TVentanaVistaRed* v = abrirEnBucleLocal(w, c);
        QVERIFY(v != nullptr);
        QVERIFY(puertoDe(*v) != 0);
        QVERIFY(puertoDe(*v) != otro.serverPort());
        v->close();
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());

        struct Caso {
            QList<QHostAddress> direcciones;
            QString motivo;
        };
        const Caso casos[] = {
            // TEST-NET-1: an address no machine has.
            {{QHostAddress(QStringLiteral("192.0.2.1"))},
             QStringLiteral("la dirección 192.0.2.1 no es de este ordenador (¿se ha desconectado de la red?)")},
            {{}, QStringLiteral("este ordenador no tiene ninguna dirección de red a la que pueda llegar un móvil: "
                                "conéctalo a la misma red (la misma wifi) que los móviles")},
        };
        for (const Caso& caso : casos) {
            c.direcciones = caso.direcciones;
            w.ventanaVistaRed()->setConfiguracion(c);
            DISPARAR(w, "Ver_VistaRed");
            QVERIFY(!w.ventanaVistaRed()->isVisible());
            QVERIFY(!w.ventanaVistaRed()->escuchando());
            QCOMPARE(Dialogos::mensajesMostrados(),
                     QStringList(QStringLiteral("Vista de jugadores en la red|No se puede abrir la vista de jugadores "
                                                "en la red: %1.\nEl combate sigue igual, sin la vista en los móviles.")
                                     .arg(caso.motivo)));
        }
        // The console goes on.
        grupoDeLaVistaRed(w);
        PULSAR(w, "BotonEnemigo1");
        hijo<CampoNumerico>(w, "EditResultado")->setValor(40);
        w.BotonAtacarClick();
        QCOMPARE(w.grupo()[1].pv, 17);
    }

    void laPaginaYSusRecursos() {
        TInterfazPrincipal w(proveedorPrueba());
        TVentanaVistaRed* v = abrirEnBucleLocal(w);
        QVERIFY(v != nullptr);
        const QString t = QLatin1Char('/') + testigoDe(*v);
        struct Caso {
            QString ruta;
            QByteArray tipo;
            QByteArray contiene;
        };
        const Caso casos[] = {
            {t + QLatin1Char('/'), "text/html; charset=utf-8", "<html lang=\"es\">"},
            {t, "text/html; charset=utf-8", "aria-live=\"polite\""},
            {t + QStringLiteral("/?desde=qr"), "text/html; charset=utf-8", "/" + t.mid(1).toLatin1() + "/vista.css"},
            {t + QStringLiteral("/vista.css"), "text/css; charset=utf-8", "grid-template-columns"},
            {t + QStringLiteral("/vista.js"), "text/javascript; charset=utf-8", "new WebSocket("},
            {t + QStringLiteral("/icono.svg"), "image/svg+xml", "<svg"},
        };
        for (const Caso& c : casos) {
            const Respuesta r = pedir(puertoDe(*v), get(c.ruta));
            QCOMPARE(r.estado(), QByteArray("HTTP/1.1 200 OK"));
            QCOMPARE(r.cabecera("Content-Type"), c.tipo);
            QCOMPARE(r.cabecera("Cache-Control"), QByteArray("no-store"));
            QCOMPARE(r.cabecera("Referrer-Policy"), QByteArray("no-referrer"));
            QVERIFY(r.cabecera("Content-Security-Policy").contains("default-src 'none'"));
            QVERIFY2(r.cuerpo().contains(c.contiene), qPrintable(c.ruta));
            // One request a connection: the server closes it once answered.
            QVERIFY(r.cerrada);
        }
        // The page names nothing outside the console.
        const QByteArray pagina = pedir(puertoDe(*v), get(t + QLatin1Char('/'))).cuerpo();
        QVERIFY(!pagina.contains("//") || !QRegularExpression(QStringLiteral("(src|href)=\"[a-z]*:?//"))
                                                .match(QString::fromUtf8(pagina))
                                                .hasMatch());
        QVERIFY(!pagina.contains("@TESTIGO@"));
        // The channel without the upgrade to a WebSocket.
        QCOMPARE(pedir(puertoDe(*v), get(t + QStringLiteral("/canal"))).estado(),
                 QByteArray("HTTP/1.1 426 Upgrade Required"));
    }

    void peticionesMalas() {
        TInterfazPrincipal w(proveedorPrueba());
        TVentanaVistaRed* v = abrirEnBucleLocal(w);
        QVERIFY(v != nullptr);
        const QString t = QLatin1Char('/') + testigoDe(*v);
        const QString otro = QStringLiteral("/") + QString(32, QLatin1Char('0'));
        struct Caso {
            QByteArray peticion;
            QByteArray estado;
        };
        const Caso casos[] = {
            // Without the token, with another, with a part of it.
            {get(QStringLiteral("/")), "HTTP/1.1 403 Forbidden"},
            {get(QStringLiteral("/favicon.ico")), "HTTP/1.1 403 Forbidden"},
            {get(otro + QLatin1Char('/')), "HTTP/1.1 403 Forbidden"},
            {get(t.left(20) + QLatin1Char('/')), "HTTP/1.1 403 Forbidden"},
            {get(QStringLiteral("/../../etc/passwd")), "HTTP/1.1 403 Forbidden"},
            {get(QStringLiteral("/%2e%2e/%2e%2e/etc/passwd")), "HTTP/1.1 403 Forbidden"},
            {get(QStringLiteral("/?") + t.mid(1)), "HTTP/1.1 403 Forbidden"},
            {mejora(otro + QStringLiteral("/canal")), "HTTP/1.1 403 Forbidden"},
            {mejora(QStringLiteral("/canal")), "HTTP/1.1 403 Forbidden"},
            {get(QStringLiteral("/"), "POST", "Content-Length: 5\r\n") + "hola!", "HTTP/1.1 400 Bad Request"},
            // Under the token, what is not there; nothing is read from disk.
            {get(t + QStringLiteral("/index.html")), "HTTP/1.1 404 Not Found"},
            {get(t + QStringLiteral("/../") + t.mid(1) + QLatin1Char('/')), "HTTP/1.1 404 Not Found"},
            {get(t + QStringLiteral("/%2e%2e/%2e%2e/etc/passwd")), "HTTP/1.1 404 Not Found"},
            {get(t + QStringLiteral("/..%2fvista.js")), "HTTP/1.1 404 Not Found"},
            {get(t + QStringLiteral("//vista.css")), "HTTP/1.1 404 Not Found"},
            {get(t + QStringLiteral("/datos/pstandar.ini")), "HTTP/1.1 404 Not Found"},
            {mejora(t + QStringLiteral("/vista.js/canal")), "HTTP/1.1 404 Not Found"},
            // The page asked for as a WebSocket: never one.
            {mejora(t + QLatin1Char('/')), "HTTP/1.1 404 Not Found"},
            // Other methods: only GET.
            {get(t + QLatin1Char('/'), "HEAD"), "HTTP/1.1 405 Method Not Allowed"},
            {get(t + QLatin1Char('/'), "POST", "Content-Length: 0\r\n"), "HTTP/1.1 405 Method Not Allowed"},
            {get(t + QStringLiteral("/vista.js"), "PUT", "Content-Length: 0\r\n"), "HTTP/1.1 405 Method Not Allowed"},
            {get(t + QLatin1Char('/'), "DELETE"), "HTTP/1.1 405 Method Not Allowed"},
            {get(t + QLatin1Char('/'), "OPTIONS"), "HTTP/1.1 405 Method Not Allowed"},
            {get(t + QStringLiteral("/canal"), "PATCH"), "HTTP/1.1 405 Method Not Allowed"},
            // A body, which no request of the page has, and heads that are not HTTP.
            {get(t + QLatin1Char('/'), "GET", "Content-Length: 3\r\n") + "abc", "HTTP/1.1 400 Bad Request"},
            {get(t + QLatin1Char('/'), "GET", "Transfer-Encoding: chunked\r\n") + "0\r\n\r\n", "HTTP/1.1 400 Bad Request"},
            {"GET " + t.toLatin1() + "/ HTTP/2\r\n\r\n", "HTTP/1.1 400 Bad Request"},
            {QByteArray::fromHex("160301020001000001fc0303") + "\r\n\r\n", "HTTP/1.1 400 Bad Request"},
            {get(t + QLatin1Char('/'), "GET", QByteArray("X-Nulo: a\0b\r\n", 13)), "HTTP/1.1 400 Bad Request"},
            // Headers past the limit (8 KiB).
            {get(t + QLatin1Char('/'), "GET", "Cookie: " + QByteArray(9000, 'x') + "\r\n"),
             "HTTP/1.1 431 Request Header Fields Too Large"},
            {get(t + QLatin1Char('/'), "GET", QByteArray("X-Mucho: y\r\n").repeated(800)),
             "HTTP/1.1 431 Request Header Fields Too Large"},
        };
        for (const Caso& c : casos) {
            const Respuesta r = pedir(puertoDe(*v), c.peticion);
            QVERIFY2(r.estado() == c.estado, (c.peticion.left(120) + " -> " + r.estado()).constData());
            QVERIFY2(r.cerrada, c.peticion.left(120).constData());
            QCOMPARE(r.cabecera("Connection"), QByteArray("close"));
        }
        QCOMPARE(pedir(puertoDe(*v), get(t + QLatin1Char('/'), "OPTIONS")).cabecera("Allow"), QByteArray("GET"));
        // A wrong token on the channel never becomes a WebSocket.
        Movil intruso(QStringLiteral("http://127.0.0.1:%1%2/").arg(puertoDe(*v)).arg(otro));
        QTRY_VERIFY_WITH_TIMEOUT(intruso.ws().state() == QAbstractSocket::UnconnectedState, espera);
        QVERIFY(intruso.mensajes.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(v->servidor()->conexiones(), 0, espera);
        QCOMPARE(v->servidor()->clientes(), 0);
    }

    void elCanalSigueCadaOrden() {
        TInterfazPrincipal w(proveedorPrueba());
        grupoDeLaVistaRed(w);
        w.show();
        TVentanaVistaRed* v = abrirEnBucleLocal(w);
        QVERIFY(v != nullptr);
        Movil movil(direccionDe(*v));
        QTRY_VERIFY_WITH_TIMEOUT(!movil.mensajes.isEmpty(), espera);
        const QStringList inicio{QStringLiteral("Orco Nivel 3|Ileso"), QStringLiteral("Lobo gris|Ileso|Sangrando"),
                                 QStringLiteral("Goblin|Muerto"), QStringLiteral("Capitán de la guardia|Ileso"),
                                 {}, {}, {}, {}};
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas(), inicio, espera);
        QTRY_COMPARE_WITH_TIMEOUT(hijo<QLabel>(*v, "MovilesConectados")->text(), QStringLiteral("1 móvil conectado."),
                                  espera);
        // Only words go out: no field of the message holds a number but the slot's.
        const QJsonObject primera =
            QJsonDocument::fromJson(movil.mensajes.first().toUtf8())[QStringLiteral("tarjetas")][1].toObject();
        QCOMPARE(primera.keys(), (QStringList{QStringLiteral("condiciones"), QStringLiteral("descripcion"),
                                              QStringLiteral("n"), QStringLiteral("nivel"), QStringLiteral("salud")}));

        PULSAR(w, "BotonEnemigo1");
        hijo<CampoNumerico>(w, "EditResultado")->setValor(40);  // 3 hits: 17 of 20
        w.BotonAtacarClick();
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas().value(0), QStringLiteral("Orco Nivel 3|Herido"), espera);
        QTest::mouseClick(hijo<QCheckBox>(w, "BoxDerribado"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas().value(0), QStringLiteral("Orco Nivel 3|Herido|Derribado"), espera);
        QTest::mouseClick(hijo<QCheckBox>(w, "BoxDerribado"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas().value(0), QStringLiteral("Orco Nivel 3|Herido"), espera);
        PULSAR(w, "BotonEndAsalto");  // "Lobo gris" bleeds to death
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas().value(1), QStringLiteral("Lobo gris|Muerto"), espera);
        DISPARAR(w, "Editar_Deshacer");
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas().value(1), QStringLiteral("Lobo gris|Ileso|Sangrando"), espera);
        DISPARAR(w, "Editar_Rehacer");
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas().value(1), QStringLiteral("Lobo gris|Muerto"), espera);
        // A command that changes no word sends nothing.
        const qsizetype antes = movil.mensajes.size();
        DISPARAR(w, "Editar_Deshacer");
        DISPARAR(w, "Editar_Rehacer");
        w.mostrarEnemigo(1);
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas().value(1), QStringLiteral("Lobo gris|Muerto"), espera);
        QTest::qWait(200);
        QVERIFY(movil.mensajes.size() <= antes + 2);
        // The group closed: every slot empty.
        DISPARAR(w, "CerrarGrupo1");
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas(), QStringList(8, QString()), espera);

        // A second phone that comes later gets the cards as they are now.
        grupoDeLaVistaRed(w);
        Movil otro(direccionDe(*v));
        QTRY_COMPARE_WITH_TIMEOUT(otro.tarjetas(), inicio, espera);
        QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas(), inicio, espera);
        QTRY_COMPARE_WITH_TIMEOUT(v->servidor()->clientes(), 2, espera);

        // Closing the window drops every phone and the port.
        const quint16 puerto = puertoDe(*v);
        v->close();
        QTRY_VERIFY_WITH_TIMEOUT(!movil.conectado() && !otro.conectado(), espera);
        QVERIFY(puertoCerrado(puerto));
        QVERIFY(v->servidor() == nullptr);
    }

    void dejarLaConsolaCierraElServidor() {
        quint16 puerto = 0;
        std::unique_ptr<Movil> movil;
        {
            TInterfazPrincipal w(proveedorPrueba());
            TVentanaVistaRed* v = abrirEnBucleLocal(w);
            QVERIFY(v != nullptr);
            puerto = puertoDe(*v);
            movil = std::make_unique<Movil>(direccionDe(*v));
            QTRY_VERIFY_WITH_TIMEOUT(movil->conectado(), espera);
            DISPARAR(w, "Archivo_Salir");  // nothing to lose: leaves at once
            QVERIFY(w.terminado());
            QVERIFY(!v->escuchando());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!movil->conectado(), espera);
        QVERIFY(puertoCerrado(puerto));
    }

    void doscientasConexionesQuietas() {
        TInterfazPrincipal w(proveedorPrueba());
        grupoDeLaVistaRed(w);
        ConfiguracionVistaRed c = enBucleLocal();
        c.limites.msPeticion = 4000;
        TVentanaVistaRed* v = abrirEnBucleLocal(w, c);
        QVERIFY(v != nullptr);
        const ServidorVista* s = v->servidor();
        const QByteArray pagina = get(QLatin1Char('/') + testigoDe(*v) + QLatin1Char('/'));
        const int deUna = c.limites.porDireccion;  // 32: half the places
        [[maybe_unused]] long long tras1 = 0;  // read only where memory is measured
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            std::vector<std::unique_ptr<QTcpSocket>> quietas;
            for (int i = 0; i < 200; ++i) {
                auto q = std::make_unique<QTcpSocket>();
                QVERIFY(conectar(*q, puertoDe(*v)));
                // Each one accepted before the next, so the first 32 are the ones kept;
                // every later one told at once.
                if (i < deUna)
                    QVERIFY(esperarQue([&] { return s->esperando() == i + 1; }));
                else
                    QVERIFY(q->waitForReadyRead(espera));
                QCOMPARE(s->esperando(), std::min(i + 1, deUna));
                quietas.push_back(std::move(q));
            }
            // They hold no place: they wait for their heads.
            QCOMPARE(s->enPlaza(), 0);
            // One address holds 32 at most: the 33rd and every later one, 503 at once with its text, and closed.
            for (std::size_t i = static_cast<std::size_t>(deUna); i < quietas.size(); ++i) {
                const Respuesta r{hastaCerrar(*quietas[i]), true};
                QCOMPARE(r.estado(), QByteArray("HTTP/1.1 503 Service Unavailable"));
                QVERIFY(r.cuerpo().startsWith("Este aparato ya tiene abiertas demasiadas conexiones"));
                QCOMPARE(quietas[i]->state(), QAbstractSocket::UnconnectedState);
            }
            // The console answers meanwhile; a phone of another address gets the page, one of this address the 503.
            PULSAR(w, "BotonEnemigo1");
            hijo<CampoNumerico>(w, "EditResultado")->setValor(40);
            w.BotonAtacarClick();
            QCOMPARE(w.grupo()[1].pv, 17 - 3 * vuelta);
            QCOMPARE(pedir(puertoDe(*v), pagina, QHostAddress(QStringLiteral("127.0.0.2"))).estado(),
                     QByteArray("HTTP/1.1 200 OK"));
            QVERIFY(pedir(puertoDe(*v), pagina).estado().startsWith("HTTP/1.1 503"));
            // The first 32 said nothing: closed once their time is up, and room again.
            for (std::size_t i = 0; i < static_cast<std::size_t>(deUna); ++i) {
                QVERIFY(hastaCerrar(*quietas[i]).isEmpty());
                QCOMPARE(quietas[i]->state(), QAbstractSocket::UnconnectedState);
            }
            QTRY_COMPARE_WITH_TIMEOUT(s->conexiones(), 0, espera);
            QCOMPARE(s->esperando(), 0);
            QCOMPARE(pedir(puertoDe(*v), pagina).estado(), QByteArray("HTTP/1.1 200 OK"));
            if (vuelta == 0) tras1 = memoriaResidente();
        }
#ifndef __SANITIZE_ADDRESS__
        // Memory stays bounded: the rounds after the first one take none for
        // good (AddressSanitizer keeps freed memory aside on purpose, and its
        // leak check covers that build instead).
        const long long crecido = memoriaResidente() - tras1;
        QVERIFY2(crecido < 16ll * 1024 * 1024, qPrintable(QString::number(crecido)));
#endif
    }

    // About 70 connections that send only "GET /", renewed as the server
    // closes them, once kept every phone out. Now they wait apart from the
    // places: a phone with the token gets the page every time it asks, and its
    // channel, while the siege goes on from one address or from seventy.
    void unAsedioNoDejaFueraAUnMovil() {
        TInterfazPrincipal w(proveedorPrueba());
        grupoDeLaVistaRed(w);
        struct Caso {
            const char* que;
            std::vector<std::string> origenes;
            int esperando;  // the limit of connections waiting for their heads
        };
        const Caso casos[] = {
            {"70 de una dirección", origenes(2, 70, true), 128},
            {"70 de 70 direcciones", origenes(10, 70), 128},
            // More than may wait: the one that has waited longest makes room for the next.
            {"70 de 70 direcciones, con sitio para 60", origenes(10, 70), 60},
        };
        for (const Caso& caso : casos) {
            ConfiguracionVistaRed c = enBucleLocal();
            c.limites.msPeticion = 1000;  // renewed every second, not every ten
            c.limites.esperando = caso.esperando;
            TVentanaVistaRed* v = abrirEnBucleLocal(w, c);
            QVERIFY(v != nullptr);
            const ServidorVista* s = v->servidor();
            const QByteArray pagina = get(QLatin1Char('/') + testigoDe(*v) + QLatin1Char('/'));
            {
                Asedio asedio(puertoDe(*v), caso.origenes);
                QTRY_VERIFY_WITH_TIMEOUT(asedio.renovadas() >= 70, 4 * espera);
                // The siege holds what it can: 32 from one address, every one from seventy.
                const int retenidas = caso.origenes.front() == caso.origenes.back() ? c.limites.porDireccion
                                                                                      : std::min(70, caso.esperando);
                QTRY_VERIFY_WITH_TIMEOUT(s->esperando() >= retenidas - 5, espera);
                QElapsedTimer reloj;
                reloj.start();
                int pedidas = 0;
                while (reloj.elapsed() < 3000) {
                    const Respuesta r = pedir(puertoDe(*v), pagina);
                    QVERIFY2(r.estado() == "HTTP/1.1 200 OK", (QByteArray(caso.que) + ": " + r.estado()).constData());
                    ++pedidas;
                    QTest::qWait(100);
                }
                QVERIFY(pedidas >= 10);
                Movil movil(direccionDe(*v));
                QTRY_COMPARE_WITH_TIMEOUT(movil.tarjetas().value(1), QStringLiteral("Lobo gris|Ileso|Sangrando"), espera);
                QVERIFY2(asedio.renovadas() > 70, caso.que);
            }
            QTRY_COMPARE_WITH_TIMEOUT(s->esperando(), 0, espera);
            v->close();
        }
    }

    // One request per connection: a second one sent behind the first is
    // never read; the first is answered as if it were alone, and the
    // connection closed.
    void unaSegundaPeticionNoSeContesta() {
        TInterfazPrincipal w(proveedorPrueba());
        TVentanaVistaRed* v = abrirEnBucleLocal(w);
        QVERIFY(v != nullptr);
        const QString t = QLatin1Char('/') + testigoDe(*v);
        struct Caso {
            const char* que;
            QByteArray peticiones;
            QByteArray estado;
            QByteArray contiene;
        };
        const Caso casos[] = {
            {"el guion tras el estilo", get(t + QStringLiteral("/vista.css")) + get(t + QStringLiteral("/vista.js")),
             "HTTP/1.1 200 OK", "grid-template-columns"},
            {"un POST con cuerpo tras la página",
             get(t + QLatin1Char('/')) + get(t + QLatin1Char('/'), "POST", "Content-Length: 5\r\n") + "hola!",
             "HTTP/1.1 200 OK", "<html lang=\"es\">"},
            {"una sin testigo tras la página", get(t + QLatin1Char('/')) + get(QStringLiteral("/")), "HTTP/1.1 200 OK",
             "<html lang=\"es\">"},
            {"la página tras una sin testigo", get(QStringLiteral("/")) + get(t + QLatin1Char('/')),
             "HTTP/1.1 403 Forbidden", "escanea otra vez"},
            // A phone waits for the channel's answer before it sends a frame.
            {"algo tras abrir el canal", mejora(t + QStringLiteral("/canal")) + get(t + QLatin1Char('/')),
             "HTTP/1.1 400 Bad Request", "Petición no válida"},
        };
        for (const Caso& c : casos) {
            const Respuesta r = pedir(puertoDe(*v), c.peticiones);
            QVERIFY2(r.estado() == c.estado, (QByteArray(c.que) + ": " + r.estado()).constData());
            QVERIFY2(r.cuerpo().contains(c.contiene), c.que);
            QVERIFY2(r.bytes.count("HTTP/1.1 ") == 1, c.que);  // one answer only
            QVERIFY2(r.cerrada, c.que);
        }
        QTRY_COMPARE_WITH_TIMEOUT(v->servidor()->conexiones(), 0, espera);
        QCOMPARE(v->servidor()->clientes(), 0);
    }

    // A refused phone reads the 503 and its text even when its request had
    // long arrived: what it sent is read and dropped before the close, which
    // otherwise resets the connection and loses the answer on the way.
    void elTextoDel503LlegaEntero() {
        TInterfazPrincipal w(proveedorPrueba());
        grupoDeLaVistaRed(w);
        ConfiguracionVistaRed c = enBucleLocal();
        c.limites.plazas = 2;
        c.limites.porDireccion = 1000;
        TVentanaVistaRed* v = abrirEnBucleLocal(w, c);
        QVERIFY(v != nullptr);
        const ServidorVista* s = v->servidor();
        // Two phones on the channel hold both places.
        Movil uno(direccionDe(*v)), dos(direccionDe(*v));
        QTRY_COMPARE_WITH_TIMEOUT(s->clientes(), 2, espera);
        const QByteArray pagina = get(QLatin1Char('/') + testigoDe(*v) + QLatin1Char('/'));
        const QByteArray texto = "Hay demasiados aparatos conectados a la vista de jugadores";
        // A burst of phones whose whole requests have arrived before they read a byte.
        std::vector<int> fds;
        for (int i = 0; i < 100; ++i) {
            const int fd = conectarCrudo(puertoDe(*v), ("127.0.1." + std::to_string(i % 200 + 1)).c_str());
            QVERIFY(fd >= 0);
            QVERIFY(escribirCrudo(fd, pagina + QByteArray(600, 'x')));  // and more, as a browser may send
            fds.push_back(fd);
        }
        QTest::qWait(500);
        int enteras = 0;
        for (const int fd : fds) {
            bool reiniciada = false;
            const Respuesta r{leerCrudo(fd, reiniciada), true};
            ::close(fd);
            QVERIFY(!reiniciada);
            QCOMPARE(r.estado(), QByteArray("HTTP/1.1 503 Service Unavailable"));
            QVERIFY(r.cuerpo().startsWith(texto));
            QCOMPARE(r.cuerpo().size(), r.cabecera("Content-Length").toInt());
            ++enteras;
        }
        QCOMPARE(enteras, 100);
        // The same for the 503 of an address that holds as many as it may, told at once.
        v->close();
        c.limites.plazas = 64;
        c.limites.porDireccion = 2;
        v = abrirEnBucleLocal(w, c);
        QVERIFY(v != nullptr);
        std::vector<int> quietas{conectarCrudo(puertoDe(*v)), conectarCrudo(puertoDe(*v))};
        QVERIFY(esperarA(*v->servidor(), 2));
        const int tercera = conectarCrudo(puertoDe(*v));
        QVERIFY(escribirCrudo(tercera, get(QLatin1Char('/') + testigoDe(*v) + QLatin1Char('/'))));
        QTest::qWait(300);
        bool reiniciada = false;
        const Respuesta r{leerCrudo(tercera, reiniciada), true};
        QVERIFY(!reiniciada);
        QCOMPARE(r.estado(), QByteArray("HTTP/1.1 503 Service Unavailable"));
        QVERIFY(r.cuerpo().startsWith("Este aparato ya tiene abiertas demasiadas conexiones"));
        for (const int fd : quietas) ::close(fd);
        ::close(tercera);
    }

    // RFC 6455: every frame a client sends is masked, and the server closes
    // the connection when one is not: with 1002, as it closes on every frame
    // the protocol does not allow.
    void unaTramaSinMascaraCierraCon1002() {
        TInterfazPrincipal w(proveedorPrueba());
        grupoDeLaVistaRed(w);
        TVentanaVistaRed* v = abrirEnBucleLocal(w);
        QVERIFY(v != nullptr);
        const ServidorVista* s = v->servidor();
        struct Caso {
            const char* que;
            QByteArray envio;
            QByteArray respuesta;
        };
        const Caso casos[] = {
            {"un texto sin máscara", tramaDeMovil(0x81, "hola", {}), QByteArray("\x88\x02\x03\xea", 4)},
            {"un pong sin máscara", tramaDeMovil(0x8A, {}, {}), QByteArray("\x88\x02\x03\xea", 4)},
            {"un bit reservado", tramaDeMovil(0xC1, "x"), QByteArray("\x88\x02\x03\xea", 4)},
            {"un código desconocido", tramaDeMovil(0x83, {}), QByteArray("\x88\x02\x03\xea", 4)},
            {"un texto que no es UTF-8", tramaDeMovil(0x81, "\xc3"), QByteArray("\x88\x02\x03\xef", 4)},
            {"una trama de más de 1 KiB", QByteArray("\x82\xfe\x04\x01", 4) + QByteArray(4, '\0') + QByteArray(1025, 'a'),
             QByteArray("\x88\x02\x03\xf1", 4)},
            // A ping gets its pong, and the phone's own close its close back.
            {"un ping y un cierre", tramaDeMovil(0x89, "hola") + tramaDeMovil(0x88, QByteArray("\x03\xe8", 2)),
             QByteArray("\x8a\x04hola\x88\x02\x03\xe8", 10)},
        };
        for (const Caso& c : casos) {
            const int fd = conectarCrudo(puertoDe(*v));
            QVERIFY(fd >= 0);
            QVERIFY2(abrirCanalCrudo(fd, testigoDe(*v)), c.que);
            QTRY_COMPARE_WITH_TIMEOUT(s->clientes(), 1, espera);
            QVERIFY(escribirCrudo(fd, c.envio));
            bool reiniciada = false;
            const QByteArray r = leerCrudo(fd, reiniciada);
            ::close(fd);
            QVERIFY2(r == c.respuesta, (QByteArray(c.que) + ": " + r.toHex()).constData());
            QVERIFY2(!reiniciada, c.que);
            QTRY_COMPARE_WITH_TIMEOUT(s->clientes(), 0, espera);
        }
        // Qt's own client, which masks every frame, stays.
        Movil movil(direccionDe(*v));
        QTRY_VERIFY_WITH_TIMEOUT(!movil.mensajes.isEmpty(), espera);
        QSignalSpy pong(&movil.ws(), &QWebSocket::pong);
        movil.ws().ping("hola");
        QTRY_COMPARE_WITH_TIMEOUT(pong.count(), 1, espera);
        QCOMPARE(pong.first().at(1).toByteArray(), QByteArray("hola"));
        movil.ws().sendTextMessage(QStringLiteral("{}"));
        QTest::qWait(200);
        QVERIFY(movil.conectado());
        QCOMPARE(s->clientes(), 1);
        // Its close is answered, and the channel counted out.
        QSignalSpy cerrado(&movil.ws(), &QWebSocket::disconnected);
        movil.ws().close(QWebSocketProtocol::CloseCodeNormal);
        QTRY_COMPARE_WITH_TIMEOUT(cerrado.count(), 1, espera);
        QCOMPARE(movil.ws().closeCode(), QWebSocketProtocol::CloseCodeNormal);
        QTRY_COMPARE_WITH_TIMEOUT(s->clientes(), 0, espera);
        QTRY_COMPARE_WITH_TIMEOUT(s->conexiones(), 0, espera);
    }

    void medioAbiertasYLentas() {
        TInterfazPrincipal w(proveedorPrueba());
        ConfiguracionVistaRed c = enBucleLocal();
        c.limites.msPeticion = 800;
        TVentanaVistaRed* v = abrirEnBucleLocal(w, c);
        QVERIFY(v != nullptr);
        const QByteArray entera = get(QLatin1Char('/') + testigoDe(*v) + QLatin1Char('/'));
        struct Caso {
            const char* que;
            QByteArray parte;
            bool cerrarEscritura;  // half-closed: the client shuts its side down
        };
        const Caso casos[] = {
            {"nada", {}, false},
            {"media cabecera", entera.left(entera.size() / 2), false},
            {"todo menos la línea en blanco", entera.chopped(2), false},
            {"media cabecera y su lado cerrado", entera.left(entera.size() / 2), true},
        };
        for (const Caso& caso : casos) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, puertoDe(*v));
            QVERIFY(s.waitForConnected(espera));
            s.write(caso.parte);
            QVERIFY(s.waitForBytesWritten(espera) || caso.parte.isEmpty());
            if (caso.cerrarEscritura) ::shutdown(static_cast<int>(s.socketDescriptor()), SHUT_WR);
            QVERIFY2(hastaCerrar(s).isEmpty(), caso.que);
            QVERIFY2(s.state() == QAbstractSocket::UnconnectedState, caso.que);
        }
        // A head dribbled a byte at a time is closed when its time is up, however lively.
        QTcpSocket goteo;
        goteo.connectToHost(QHostAddress::LocalHost, puertoDe(*v));
        QVERIFY(goteo.waitForConnected(espera));
        QElapsedTimer reloj;
        reloj.start();
        for (int i = 0; goteo.state() == QAbstractSocket::ConnectedState && reloj.elapsed() < espera; ++i) {
            goteo.write(QByteArray(1, i == 0 ? 'G' : 'x'));
            goteo.waitForDisconnected(50);
        }
        QCOMPARE(goteo.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE_WITH_TIMEOUT(v->servidor()->conexiones(), 0, espera);
    }

    void unMovilQueNoLeeOQueCalla() {
        TInterfazPrincipal w(proveedorPrueba());
        grupoDeLaVistaRed(w);
        ConfiguracionVistaRed c = enBucleLocal();
        c.limites.pendiente = 2048;
        c.limites.bufferEnvio = 4096;
        c.limites.msLatido = 100;
        c.limites.msSilencio = 600;
        TVentanaVistaRed* v = abrirEnBucleLocal(w, c);
        QVERIFY(v != nullptr);
        const ServidorVista* s = v->servidor();
        // A real phone, which answers every ping by itself and reads all.
        Movil bueno(direccionDe(*v));
        QTRY_VERIFY_WITH_TIMEOUT(bueno.conectado(), espera);
        // One that opens the channel and then never reads a byte again.
        const int sordo = conectarSinLeer(puertoDe(*v));
        QVERIFY(sordo >= 0);
        const QByteArray m = mejora(QLatin1Char('/') + testigoDe(*v) + QStringLiteral("/canal"));
        QCOMPARE(::write(sordo, m.constData(), static_cast<std::size_t>(m.size())), static_cast<ssize_t>(m.size()));
        QTRY_COMPARE_WITH_TIMEOUT(s->clientes(), 2, espera);
        // Words keep changing (long descriptions, so each message is large):
        // the one that does not read is dropped, the other keeps up.
        for (int n = 4; n <= 8; ++n) w.grupo()[n] = enemigo(QByteArray(60, char('a' + n)).constData(), 1000);
        PULSAR(w, "BotonEnemigo4");
        QElapsedTimer reloj;
        reloj.start();
        int ordenes = 0;
        while (s->clientes() > 1 && reloj.elapsed() < 4 * espera) {
            w.grupo()[4].pv = ordenes % 2 == 0 ? 10 : 1000;  // Moribundo, Ileso, Moribundo...
            w.mostrarEnemigo(4);
            ++ordenes;
            QTest::qWait(2);
        }
        QCOMPARE(s->clientes(), 1);
        QVERIFY(bueno.conectado());
        QTRY_VERIFY_WITH_TIMEOUT(bueno.tarjetas().value(3).endsWith(ordenes % 2 == 0 ? QStringLiteral("|Ileso")
                                                                                       : QStringLiteral("|Moribundo")),
                                 espera);
        ::close(sordo);

        // One that reads but never answers a ping: closed when it has said nothing for too long.
        QTcpSocket mudo;
        mudo.connectToHost(QHostAddress::LocalHost, puertoDe(*v));
        QVERIFY(mudo.waitForConnected(espera));
        mudo.write(m);
        QTRY_COMPARE_WITH_TIMEOUT(s->clientes(), 2, espera);
        // Waited for in the event loop, where the real phone answers its pings.
        QTRY_COMPARE_WITH_TIMEOUT(mudo.state(), QAbstractSocket::UnconnectedState, espera);
        QVERIFY(mudo.readAll().startsWith("HTTP/1.1 101"));
        QCOMPARE(s->clientes(), 1);
        // The real one, silent but answering pings, is still there.
        QTest::qWait(2 * c.limites.msSilencio);
        QVERIFY(bueno.conectado());
        QCOMPARE(s->clientes(), 1);
    }
};

QTEST_MAIN(PruebaVistaRed)
#include "test_vista_red.moc"
