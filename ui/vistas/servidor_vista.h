#pragma once
// The web server of the players' view on the network: the page, its assets
// and a WebSocket that carries the cards, read-only, under a secret token.
// It lives on a thread of its own, so the console's window never waits on a
// phone; the window gives it the cards and it sends them to every phone.
//
// Every connection first meets the gate (red/peticion.h), which reads its
// request head within a size limit and a time limit, refuses what is not a
// GET of the page, an asset or the channel under the token, and only then
// hands the connection to Qt's HTTP server. Limits: connections at once (the
// next one gets 503 at once), the head's size, the time from connecting to a
// whole request, the time a phone may stay silent on the channel (pings keep
// a live one answering), and the bytes waiting for one phone (a phone that
// stops reading is dropped, never queued without end).
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "engine/estado_visible.h"
#include "orden/orden.h"

class QTcpServer;
class QTimer;
class QWebSocket;

namespace quelvard {

class GuardaConexion;
class HttpVista;
class PorteroVista;

struct LimitesVistaRed {
    int conexiones = 64;              // open at once; the next one is answered 503 and closed
    qsizetype cabecera = 8192;        // bytes of a request's head, blank line included (431 beyond)
    int msPeticion = 10000;           // from connecting to a whole request answered
    int msLatido = 15000;             // a ping to every phone this often
    int msSilencio = 45000;           // a phone that answers nothing for this long is closed
    qint64 pendiente = 64 * 1024;     // bytes waiting for one phone beyond which it is dropped
    int bufferEnvio = 64 * 1024;      // the system's send buffer of each connection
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
    // Connections open now (refused ones aside), and phones on the channel.
    int conexiones() const noexcept { return contador_ ? contador_->load() : 0; }
    int clientes() const noexcept { return clientes_.load(); }

signals:
    // Phones on the channel, each time the number changes.
    void clientesCambiados(int clientes);

private:
    friend class GuardaConexion;
    friend class HttpVista;
    friend class PorteroVista;
    struct Cliente;

    void nuevaConexion(PorteroVista* portero, qintptr descriptor);
    void alCanal();
    void quitarCliente(QWebSocket* ws);
    void enviar();
    void latido();
    QByteArray mensaje() const;
    void contarClientes();
    static QString motivoSinEscuchar(const QTcpServer& portero, const QHostAddress& direccion, quint16 puerto);

    LimitesVistaRed limites_;
    QString testigo_;
    QByteArray pagina_;
    HttpVista* http_ = nullptr;
    std::vector<QPointer<PorteroVista>> porteros_;
    std::vector<std::unique_ptr<Cliente>> clientesCanal_;
    std::vector<QPointer<GuardaConexion>> guardas_;
    std::array<TarjetaRed, numEnemigos> tarjetas_{};
    std::vector<LineaVisible> orden_;
    QByteArray enviado_;
    bool envioPendiente_ = false;
    QTimer* reloj_ = nullptr;
    // Shared with each connection's guard, which may outlive this object's
    // members while QObject deletes the children.
    std::shared_ptr<std::atomic<int>> contador_ = std::make_shared<std::atomic<int>>(0);
    std::atomic<int> clientes_{0};
};

}  // namespace quelvard
