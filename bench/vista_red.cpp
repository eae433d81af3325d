// What the players' view on the network costs the console: a command through
// the main window with 20 phones on the channel against the same command with
// the server stopped, and how long a change takes to reach a phone on the
// loopback address.
//
//   bench_vista_red [Google Benchmark flags]
//
// The 20 phones are QWebSockets on a thread of their own, as phones are other
// machines: their reading is not the console's time. The phone that times the
// change is one of them; the window's thread waits for it to read the change.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QWebSocket>
#include <atomic>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "bench/entorno_ventanas.h"
#include "bench/grupo_combate.h"
#include "bench/medicion.h"
#include "model/importacion_tablas.h"
#include "ui/base/campo_numerico.h"
#include "ui/principal/interfaz.h"
#include "ui/vistas/ventana_vista_red.h"

using namespace quelvard;

namespace {

constexpr int lote = 512;
constexpr int telefonos = 20;

QUrl canal(const QString& direccion) {
    QString ws = direccion;
    ws.replace(QStringLiteral("http://"), QStringLiteral("ws://"));
    return QUrl(ws + QStringLiteral("canal"));
}

// The first card's word in a message: the first "salud".
QString primeraPalabra(const QString& mensaje) {
    const QString clave = QStringLiteral("\"salud\":\"");
    const qsizetype desde = mensaje.indexOf(clave);
    if (desde < 0) return {};
    const qsizetype inicio = desde + clave.size();
    return mensaje.mid(inicio, mensaje.indexOf(QLatin1Char('"'), inicio) - inicio);
}

// Phones on a thread of their own; each reads every message. The first one
// also tells the window's thread the first card's word as it reads it.
class Moviles : public QObject {
public:
    void abrir(const QUrl& url, int n) {
        for (int i = 0; i < n; ++i) {
            auto* ws = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
            if (i == 0)
                connect(ws, &QWebSocket::textMessageReceived, this, [this](const QString& m) {
                    const QString p = primeraPalabra(m);
                    palabra = p == QLatin1String("Moribundo") ? 1 : p == QLatin1String("Ileso") ? 2 : 3;
                });
            ws->open(url);
        }
    }
    std::atomic<int> palabra{0};  // 0 none read yet, 1 "Moribundo", 2 "Ileso", 3 another
};

struct Mesa {
    TInterfazPrincipal w{proveedorReal()};
    QThread hilo;
    Moviles* moviles = nullptr;

    Mesa() {
        w.show();
        w.findChild<QToolButton*>(QStringLiteral("BotonEnemigo1"))->click();
        w.findChild<CampoNumerico*>(QStringLiteral("EditResultado"))->setValor(120);
        reiniciar();
        w.ventanaVistaRed()->setConfiguracion(ConfiguracionVistaRed::soloBucleLocal());
    }
    ~Mesa() { servidor(false); }

    // Opened with its 20 phones connected, or closed with none.
    void servidor(bool abierto) {
        TVentanaVistaRed* v = w.ventanaVistaRed();
        if (abierto == v->escuchando()) return;
        if (!abierto) {
            v->close();
            // Gone on their own thread, where their sockets live.
            QMetaObject::invokeMethod(moviles, [m = moviles] { delete m; }, Qt::BlockingQueuedConnection);
            moviles = nullptr;
            hilo.quit();
            hilo.wait();
            return;
        }
        w.Ver_VistaRedClick();
        if (!v->escuchando()) std::abort();
        moviles = new Moviles;
        moviles->moveToThread(&hilo);
        hilo.start();
        const QUrl url = canal(v->direcciones().value(0));
        QMetaObject::invokeMethod(moviles, [m = moviles, url] { m->abrir(url, telefonos); });
        QElapsedTimer limite;
        limite.start();
        // Every phone connected, the first with the cards it gets on connecting.
        while ((v->servidor()->clientes() < telefonos || moviles->palabra == 0) && limite.elapsed() < 10000)
            QCoreApplication::processEvents();
        if (v->servidor()->clientes() < telefonos || moviles->palabra == 0) std::abort();
    }
    // The group as opened, only the start-up snapshot left.
    void reiniciar() {
        w.estado().pilaDeshacer.vaciar();
        w.estado().pilaRehacer.vaciar();
        guardarEstado(w.estado());
        w.grupo() = banco::grupoDeCombate();
        w.mostrarGrupo();
        QCoreApplication::processEvents();
    }
};

std::unique_ptr<Mesa> unicaMesa;

Mesa& mesa() {
    if (!unicaMesa) unicaMesa = std::make_unique<Mesa>();
    return *unicaMesa;
}

// Waits, untimed, until the phones have read what the command changed: at
// the table the next command comes long after, and the server's thread has
// gone quiet by then.
void esperarMoviles(Mesa& m, int palabra) {
    QElapsedTimer limite;
    limite.start();
    while (m.moviles->palabra != palabra && limite.elapsed() < 5000) QCoreApplication::processEvents();
    if (m.moviles->palabra != palabra) std::abort();
}

template <typename Orden>
void medir(benchmark::State& state, bool conServidor, Orden orden) {
    Mesa& m = mesa();
    m.servidor(conServidor);
    m.reiniciar();
    int i = 0;
    for (auto _ : state) {
        orden(m, i);
        QCoreApplication::processEvents();
        if (++i % lote == 0) {
            state.PauseTiming();
            m.reiniciar();
            state.ResumeTiming();
        }
    }
}

// Enemy 1 from all its hit points to a hundredth and back: every command
// changes its word ("Moribundo", "Ileso"), so every one goes out to every phone.
int cambiarPalabra(Mesa& m, int i) {
    const std::int32_t maximo = m.w.grupo()[1].pvMax;
    m.w.aplicarValor(QStringLiteral("PV"), i % 2 == 0 ? maximo / 100 : maximo);
    return i % 2 == 0 ? 1 : 2;
}

void BM_RedAtacarSinServidor(benchmark::State& state) {
    medir(state, false, [](Mesa& m, int) { m.w.BotonAtacarClick(); });
}
BENCHMARK(BM_RedAtacarSinServidor);

void BM_RedAtacarConVeinte(benchmark::State& state) {
    medir(state, true, [](Mesa& m, int) { m.w.BotonAtacarClick(); });
}
BENCHMARK(BM_RedAtacarConVeinte);

void BM_RedOtroAsaltoSinServidor(benchmark::State& state) {
    medir(state, false, [](Mesa& m, int) { m.w.BotonEndAsaltoClick(); });
}
BENCHMARK(BM_RedOtroAsaltoSinServidor);

void BM_RedOtroAsaltoConVeinte(benchmark::State& state) {
    medir(state, true, [](Mesa& m, int) { m.w.BotonEndAsaltoClick(); });
}
BENCHMARK(BM_RedOtroAsaltoConVeinte);

// The word changed, then (untimed) the phones given time to read it; the
// same pause without the server.
void medirPalabra(benchmark::State& state, bool conServidor) {
    Mesa& m = mesa();
    m.servidor(conServidor);
    m.reiniciar();
    int i = 0;
    for (auto _ : state) {
        const int palabra = cambiarPalabra(m, i++);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (conServidor) esperarMoviles(m, palabra);
        state.ResumeTiming();
    }
}

void BM_RedPalabraSinServidor(benchmark::State& state) { medirPalabra(state, false); }
BENCHMARK(BM_RedPalabraSinServidor);

void BM_RedPalabraConVeinte(benchmark::State& state) { medirPalabra(state, true); }
BENCHMARK(BM_RedPalabraConVeinte);

// From the command to its message read by a phone, with 19 others connected.
void BM_RedHastaElMovil(benchmark::State& state) {
    Mesa& m = mesa();
    m.servidor(true);
    m.reiniciar();
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) esperarMoviles(m, cambiarPalabra(m, i++));
}
BENCHMARK(BM_RedHastaElMovil);

int comandos(int argc, char** argv) {
    const auto tiempos = banco::ejecutar(argc, argv);
    constexpr double unMs = 1000;
    const std::string sinServidor = "la misma orden con el servidor parado";
    const std::vector<banco::Relacion> filas = {
        {"Ventana: Atacar, con 20 m\u00f3viles en la vista en la red", "BM_RedAtacarConVeinte",
         "BM_RedAtacarSinServidor", sinServidor, 1.2, unMs},
        {"Ventana: Otro Asalto, con 20 m\u00f3viles en la vista en la red", "BM_RedOtroAsaltoConVeinte",
         "BM_RedOtroAsaltoSinServidor", sinServidor, 1.2, unMs},
        {"Ventana: una orden que cambia una palabra, con 20 m\u00f3viles", "BM_RedPalabraConVeinte",
         "BM_RedPalabraSinServidor", sinServidor, 1.2, unMs},
        {"Vista en la red: de la orden al mensaje le\u00eddo por un m\u00f3vil (bucle local)", "BM_RedHastaElMovil",
         "BM_RedPalabraSinServidor", "la misma orden con el servidor parado", 0, 100 * unMs},
    };
    banco::imprimirFilas(tiempos, filas);
    unicaMesa.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir carpeta;
    if (!banco::prepararVentanas(carpeta)) return 1;
    int argumentosQt = 1;
    QApplication aplicacion(argumentosQt, argv);
    return comandos(argc, argv);
}
