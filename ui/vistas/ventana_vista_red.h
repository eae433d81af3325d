#pragma once
// "Vista de jugadores en la red…": a small window that, while it is open,
// serves the players' view to the phones at the table (ui/servidor_vista.h)
// and shows the address to open, one per network address of the machine
// (the likeliest first), a QR code of the chosen one and "Copiar dirección".
// Each opening makes a new secret token; closing the window, or the console,
// stops the server and drops every phone. Nothing listens before it opens.
#include <QHostAddress>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

#include "engine/estado_visible.h"
#include "ui/vistas/servidor_vista.h"

class QLabel;
class QListWidget;
class QPushButton;
class QThread;

namespace quelvard {

struct ConfiguracionVistaRed {
    // Where to listen: none given, the machine's network addresses (never
    // the loopback one); given, exactly these (tests give 127.0.0.1).
    std::optional<QList<QHostAddress>> direcciones;
    quint16 puerto = puertoVistaRed;
    LimitesVistaRed limites;

    // The loopback address only, on any free port: tests, benchmarks and the
    // manual's pictures, which must open nothing on the machine's network.
    static ConfiguracionVistaRed soloBucleLocal() {
        ConfiguracionVistaRed c;
        c.direcciones = QList<QHostAddress>{QHostAddress(QHostAddress::LocalHost)};
        c.puerto = 0;
        return c;
    }
};

// The machine's addresses a phone may reach, the likeliest first (red/direcciones.h).
QList<QHostAddress> direccionesDeLaRed();

class TVentanaVistaRed : public QWidget {
    Q_OBJECT
public:
    // A window of its own above `padre` (the main window), deleted with it.
    explicit TVentanaVistaRed(QWidget* padre);
    ~TVentanaVistaRed() override;

    // Taken at the next opening.
    void setConfiguracion(const ConfiguracionVistaRed& configuracion) { configuracion_ = configuracion; }
    const ConfiguracionVistaRed& configuracion() const noexcept { return configuracion_; }

    // Starts the server with a new token and shows the window (already
    // open: raises it). When it cannot listen anywhere, an error box says why
    // and the window stays closed: false.
    bool abrir();
    bool escuchando() const noexcept { return servidor_ != nullptr; }
    // Card n (1..8) as the players' view shows it: passed to the server's
    // thread only when it differs from what was passed before.
    void mostrar(int n, const EstadoVisible& estado);
    // The round's order for the phones (sent only when it differs).
    void mostrarOrden(const std::vector<LineaVisible>& lineas);

    // The addresses shown, as they are listed.
    QStringList direcciones() const;
    // Shows these instead of the ones listened on (the manual's picture, which
    // must not change from run to run); the server is left as it is.
    void mostrarDirecciones(const QStringList& direcciones);
    // The server while it runs (its counts may be read from this thread).
    const ServidorVista* servidor() const noexcept { return servidor_; }

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void detener();
    void elegirDireccion();
    // As large as its contents need at its width (the texts wrap).
    void ajustarTamano();
    void mostrarClientes(int clientes);
    void copiarDireccion();

    ConfiguracionVistaRed configuracion_;
    QLabel* explicacion_ = nullptr;
    QLabel* etiquetaLista_ = nullptr;
    QListWidget* lista_ = nullptr;
    QLabel* codigo_ = nullptr;
    QLabel* conectados_ = nullptr;
    QLabel* aviso_ = nullptr;
    QPushButton* copiar_ = nullptr;
    QPushButton* cerrar_ = nullptr;

    QThread* hilo_ = nullptr;
    ServidorVista* servidor_ = nullptr;  // lives on hilo_ while it runs
    std::array<EstadoVisible, numEnemigos> estados_{};
    std::array<bool, numEnemigos> pasados_{};
    std::vector<LineaVisible> ordenPasado_;
};

}  // namespace quelvard
