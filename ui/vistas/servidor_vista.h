#pragma once
// The web server of the players' view on the network: the page, its assets
// and a WebSocket that carries the cards, read-only, under a secret token.
// It lives on a thread of its own, so the console's window never waits on a
// phone; the window gives it the cards and it sends them to every phone.
//
// Every byte a phone sends is read here and decided on by red/: the request
// head (red/peticion.h: one request per connection, within a size limit and
// a time limit; only a GET of the page, an asset or the channel under the
// token is answered), the channel's WebSocket frames (red/canal.h), and who
// gets a place (red/aforo.h). This class only moves the bytes, keeps the
// timers and the sockets. Limits: places for the requests being answered and
// the channels (a head that finds none gets 503), connections still sending
// their head kept apart with a limit of their own (the longest waiting makes
// room for a new one), connections of one address, the head's size, the time
// from connecting to a whole request, the time a phone may stay silent on
// the channel (pings keep a live one answering), and the bytes waiting for
// one phone (a phone that stops reading is dropped, never queued without
// end). Every answer and refusal is followed by a moment in which what the
// phone still sends is read and dropped, so that closing never resets the
// connection before the phone has read the answer.
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

#include "engine/estado_visible.h"
#include "orden/orden.h"

class QTcpServer;
class QTimer;

namespace quelvard {

class ConexionVista;
class PorteroVista;

struct LimitesVistaRed {
    int plazas = 64;                  // requests being answered and channels; a head that finds none gets 503
    int esperando = 128;              // connections whose head is not whole yet; one more: the longest waiting goes
    int porDireccion = 32;            // of one address, waiting or in a place; more get 503 at once
    int despedidas = 128;             // answered ones read to their end before closing; more close at once
    int msDespedida = 2000;           // that reading lasts at most this long
    qsizetype cabecera = 8192;        // bytes of a request's head, blank line included (431 beyond)
    int msPeticion = 10000;           // from connecting to a whole request
    int msLatido = 15000;             // a ping to every phone this often
    int msSilencio = 45000;           // a phone that answers nothing for this long is closed
    qint64 pendiente = 64 * 1024;     // bytes waiting for one phone beyond which it is dropped
    int bufferEnvio = 64 * 1024;      // the system's send buffer of each connection
    int trama = 1024;                 // bytes of a frame or message from a phone (1009 beyond)
};

// One card as the page shows it, in the words of estado_visible.h.
struct TarjetaRed {
    bool vacia = true;
    QString descripcion;
    Salud salud = Salud::Muerto;
    QStringList condiciones;
    bool operator==(const TarjetaRed&) const = default;
};
TarjetaRed tarjetaRed(const EstadoVisible& estado);

struct InicioVistaRed {
    QStringList direcciones;  // one address per address listened on, in the order given
    QString error;            // why nothing listens, in Spanish; empty when something does
};

// The port asked for first on every address; when another program holds it
// there, the system gives a free one instead.
inline constexpr quint16 puertoVistaRed = 8622;

class ServidorVista : public QObject {
    Q_OBJECT
public:
    explicit ServidorVista(const LimitesVistaRed& limites);
    ~ServidorVista() override;

    // ---- On the server's thread ----
    // Listens on each address (the preferred port, or a free one when that is
    // taken); `testigo` is the address's secret part (red::largoTestigo digits).
    InicioVistaRed iniciar(const QList<QHostAddress>& direcciones, quint16 puertoPreferido, const QString& testigo);
    // Closes every connection and stops listening. Idempotent.
    void detener();
    // Card n (1..8) as it is now; every phone gets the new cards as soon as
    // the thread's events of the moment are done (one message for many cards).
    // The words are put into the page's texts here, off the window's thread.
    void publicar(int n, const EstadoVisible& estado);
    // The round's order (names, whose turn, initiatives if shown), sent
    // with the cards; none: the message has no order.
    void publicarOrden(const std::vector<LineaVisible>& lineas);

    // ---- From any thread ----
    // Connections open now, in any state, refused ones being closed included.
    int conexiones() const noexcept { return conexiones_.load(); }
    // Of them: still sending their head, and in a place (being answered or on the channel).
    int esperando() const noexcept { return esperando_.load(); }
    int enPlaza() const noexcept { return enPlaza_.load(); }
    // Phones on the channel.
    int clientes() const noexcept { return clientes_.load(); }

signals:
    // Phones on the channel, each time the number changes.
    void clientesCambiados(int clientes);

private:
    friend class ConexionVista;
    friend class PorteroVista;
    struct Aforo;

    void nuevaConexion(qintptr descriptor);
    void quitar(ConexionVista* conexion);
    void alCanal(ConexionVista* conexion);
    void dejarCanal(ConexionVista* conexion);
    void enviar();
    void latido();
    QByteArray mensaje() const;
    void contar();
    static QString motivoSinEscuchar(const QTcpServer& portero, const QHostAddress& direccion, quint16 puerto);

    LimitesVistaRed limites_;
    QString testigo_;
    QByteArray testigoLatin1_;
    // The answers to the page and its assets, whole, made once at each opening.
    std::array<QByteArray, 4> respuestas_;
    std::vector<QPointer<PorteroVista>> porteros_;
    std::unique_ptr<Aforo> aforo_;
    std::map<std::uint64_t, ConexionVista*> vivas_;  // by their id in the counting
    std::vector<ConexionVista*> canales_;
    std::array<TarjetaRed, numEnemigos> tarjetas_{};
    std::vector<LineaVisible> orden_;
    QByteArray enviado_;
    bool envioPendiente_ = false;
    QTimer* reloj_ = nullptr;
    std::atomic<int> conexiones_{0};
    std::atomic<int> esperando_{0};
    std::atomic<int> enPlaza_{0};
    std::atomic<int> clientes_{0};
};

}  // namespace quelvard
