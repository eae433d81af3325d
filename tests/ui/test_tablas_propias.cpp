// The console with tables of the game master's own, in the folder tablas/ of
// the working folder, read by the real provider: "Atacar" and "Tirar Crítico"
// use them, "Tablas en uso…" tells where each came from, and a start-up with
// one bad file says so in one message while the other files stay in use.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>
#include <memory>
#include <string>

#include "model/importacion_tablas.h"
#include "principal_comun.h"
#include "tablas/archivos_tablas.h"
#include "ui/arranque.h"
#include "ui/campo_numerico.h"
#include "ui/dialogos.h"
#include "ui/interfaz.h"
#include "ui/splash.h"
#include "ui/ventana_tablas.h"

using namespace principal_pruebas;
namespace a = quelvard::archivos_tablas;

namespace {

void escribir(const QString& ruta, const std::string& contenido) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(contenido.data(), static_cast<qint64>(contenido.size())), static_cast<qint64>(contenido.size()));
}

// The provider's own table of a weapon, before any folder tablas/ exists.
std::unique_ptr<TipoTablaAtaque> tablaDelProveedor(ProcTablaAtaque procedimiento) {
    auto t = std::make_unique<TipoTablaAtaque>();
    procedimiento(t.get());
    return t;
}

std::string comoArchivo(const TipoTablaAtaque& t) {
    std::string s;
    a::escribirAtaque(t, s);
    return s;
}

// A critical table of corte with one entry of the game master's: roll 47 of
// severity A; every other roll a plain text.
std::string criticosCortePropios() {
    std::string s =
        "Gravedad,Desde,Hasta,Texto,PV extra,Asaltos aturdido,Asaltos sin parar,Asaltos debe parar,Hemorragia,"
        "Modificador,Muere en,Efecto adicional\n";
    s += "A,47,47,\"Tajo propio en la oreja, «sangra»\",6,0,0,0,2,-15,-1,0\n";
    s += "A,1,46,Rasguño,1,0,0,0,0,0,-1,0\nA,48,100,Rasguño,1,0,0,0,0,0,-1,0\n";
    for (const char g : std::string("BCDE")) s += std::string(1, g) + ",1,100,Golpe,2,0,0,0,0,0,-1,0\n";
    return s;
}

}  // namespace

class PruebaTablasPropias : public QObject {
    Q_OBJECT

private slots:
    void init() { Dialogos::setModoPrueba(true); }

    // One cell of Arco Largo (the page shown at start-up) changed in the file:
    // total 80 against armour type 7 reads it.
    void atacarConUnaCeldaPropia() {
        Carpeta carpeta;
        auto propia = tablaDelProveedor(&setTablaArcoLargo);
        const TipoResultadoAtaque antes = propia->celdas[indiceAtaque(80, 7)];
        propia->celdas[indiceAtaque(80, 7)] = {77, perforacion, 4, {0, 0}};
        QVERIFY(QDir().mkdir(carpeta.ruta(QStringLiteral("tablas"))));
        escribir(carpeta.ruta(QStringLiteral("tablas/ataque-arco-largo.csv")), comoArchivo(*propia));

        TInterfazPrincipal w(proveedorReal());
        w.show();
        PULSAR(w, "BotonTA7");
        auto* resultado = hijo<CampoNumerico>(w, "EditResultado");
        resultado->setFocus();
        resultado->selectAll();
        teclear(resultado, QStringLiteral("80"));
        PULSAR(w, "BotonAtacar");
        QCOMPARE(hijo<QLineEdit>(w, "ResultadoAtaque")->text(),
                 QStringLiteral("77 Puntos de Vida y un crítico D de Perforación"));

        // The next total, and another armour type, are the provider's as before.
        QVERIFY(w.tablas().tablasArma[paginaArcoLargo].celdas[indiceAtaque(80, 6)].puntosVida ==
                propia->celdas[indiceAtaque(80, 6)].puntosVida);
        QVERIFY(antes.puntosVida != 77 || antes.gravedadCritico != 4);
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    // Roll 47 of "Crítico A" with "S" down reads the file's entry and applies it.
    void tirarCriticoPropio() {
        Carpeta carpeta;
        QVERIFY(QDir().mkdir(carpeta.ruta(QStringLiteral("tablas"))));
        escribir(carpeta.ruta(QStringLiteral("tablas/criticos-corte.csv")), criticosCortePropios());
        TInterfazPrincipal w(proveedorReal());
        w.grupo()[1] = enemigo("Orco", 30);
        w.mostrarGrupo();
        w.show();
        PULSAR(w, "BotonEnemigo1");
        auto* critico = hijo<CampoNumerico>(w, "EditCritico");
        critico->setFocus();
        critico->selectAll();
        teclear(critico, QStringLiteral("47"));
        PULSAR(w, "BotonCritico");
        const QString texto = QStringLiteral("Tajo propio en la oreja, «sangra»");
        QCOMPARE(hijo<QTextEdit>(w, "ResultadoCritico")->toPlainText(), texto);
        QCOMPARE(hijo<QTextEdit>(w, "EditUltimoCritico")->toPlainText(), texto);
        QVERIFY2(panel(w, 1).contains(QStringLiteral("PV: 24")), qPrintable(panel(w, 1)));
        QVERIFY(panel(w, 1).contains(QStringLiteral("BO arma: 30")));
        QVERIFY(panel(w, 1).contains(QStringLiteral("Pierde 2PV/asalto")));
    }

    // "Tablas en uso…" lists the 23 tables: the file used, the file refused
    // with its errors, the others built in.
    void ventanaTablasEnUso() {
        Carpeta carpeta;
        QVERIFY(QDir().mkdir(carpeta.ruta(QStringLiteral("tablas"))));
        escribir(carpeta.ruta(QStringLiteral("tablas/criticos-corte.csv")), criticosCortePropios());
        escribir(carpeta.ruta(QStringLiteral("tablas/ataque-maza.csv")), "Total\n");
        TInterfazPrincipal w(proveedorReal());
        w.show();
        const QString rutaTablas = QDir(carpeta.camino()).canonicalPath() + QStringLiteral("/tablas");

        QStringList origenes;
        QString errores, nombreLista;
        AlAbrirse al([&](QWidget* ventana) {
            auto* lista = ventana->findChild<QTableWidget*>(QStringLiteral("ListaTablas"));
            auto* texto = ventana->findChild<QPlainTextEdit*>(QStringLiteral("TextoErrores"));
            if (lista == nullptr || texto == nullptr) return;
            for (int fila = 0; fila < lista->rowCount(); ++fila)
                origenes << lista->item(fila, 0)->text() + QLatin1Char('=') + lista->item(fila, 1)->text();
            errores = texto->toPlainText();
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(lista))
                nombreLista = i->text(QAccessible::Name);
        });
        DISPARAR(w, "Ayuda_TablasEnUso");
        QVERIFY(al.abierta());
        QCOMPARE(al.clase(), QStringLiteral("quelvard::TVentanaTablas"));
        QCOMPARE(origenes.size(), 23);
        QCOMPARE(origenes[2], QStringLiteral("Arco Largo=Integrada"));
        QCOMPARE(origenes[18],
                 QStringLiteral("Maza=Integrada: el archivo %1/ataque-maza.csv tiene errores").arg(rutaTablas));
        QCOMPARE(origenes[19], QStringLiteral("Críticos de corte=%1/criticos-corte.csv").arg(rutaTablas));
        QVERIFY2(errores.startsWith(QStringLiteral("ataque-maza.csv:\n  línea 1, celda 2: la cabecera debe decir «TA 1»")),
                 qPrintable(errores));
        QCOMPARE(nombreLista, QStringLiteral("Tablas en uso"));
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());  // the window is the place to read them, not a box
    }

    // The whole start-up with one bad file among good ones: one message after
    // the splash has gone, naming the file and its first errors; the good
    // files are in use.
    void arranqueConUnArchivoMalo() {
        Carpeta carpeta;
        QVERIFY(QDir().mkdir(carpeta.ruta(QStringLiteral("tablas"))));
        auto arco = tablaDelProveedor(&setTablaArcoLargo);
        arco->celdas[indiceAtaque(80, 7)] = {77, perforacion, 4, {0, 0}};
        escribir(carpeta.ruta(QStringLiteral("tablas/ataque-arco-largo.csv")), comoArchivo(*arco));
        escribir(carpeta.ruta(QStringLiteral("tablas/criticos-corte.csv")), criticosCortePropios());
        std::string mala = comoArchivo(*tablaDelProveedor(&setTablaMaza));
        for (int k = 0; k < 5; ++k) mala += "90,1,2,x\n";  // five rows of four cells
        escribir(carpeta.ruta(QStringLiteral("tablas/ataque-maza.csv")), mala);

        QList<qint64> lecturas{0, 2450};  // the splash stays 50 ms more
        Opciones opciones;
        opciones.reloj = [&lecturas] { return lecturas.isEmpty() ? qint64{99999} : lecturas.takeFirst(); };
        QStringList mensajes;
        bool splashAlAvisar = true, arcoPropio = false, cortePropio = false, mazaIntegrada = false;
        int vueltas = 0;
        QTimer revisor;
        revisor.setInterval(10);
        connect(&revisor, &QTimer::timeout, [&] {
            mensajes << Dialogos::mensajesMostrados();
            TInterfazPrincipal* principal = nullptr;
            bool splash = false;
            for (QWidget* v : QApplication::topLevelWidgets()) {
                if (auto* p = qobject_cast<TInterfazPrincipal*>(v)) principal = p;
                if (qobject_cast<TSplashForm*>(v) != nullptr) splash = true;
            }
            if (principal == nullptr || mensajes.isEmpty()) {
                if (++vueltas > 500) QCoreApplication::quit();
                return;
            }
            revisor.stop();
            splashAlAvisar = splash;
            const TablasCombate& t = principal->tablas();
            arcoPropio = t.tablasArma[paginaArcoLargo].celdas[indiceAtaque(80, 7)].puntosVida == 77;
            cortePropio = QString::fromLatin1(t.criticosCorte.entrada(1, 47).texto).startsWith(QLatin1String("Tajo"));
            const auto maza = tablaDelProveedor(&setTablaMaza);
            mazaIntegrada = std::memcmp(maza.get(), &t.tablasArma[18], sizeof(TipoTablaAtaque)) == 0;
            // Let the event loop turn a few more times: no second box may come.
            QTimer::singleShot(100, principal, [&mensajes, principal] {
                mensajes << Dialogos::mensajesMostrados();
                principal->findChild<QAction*>(QStringLiteral("Archivo_Salir"))->trigger();
                if (!principal->terminado()) QCoreApplication::quit();
            });
        });
        revisor.start();
        arrancar(*qobject_cast<QApplication*>(QCoreApplication::instance()), opciones);

        QCOMPARE(mensajes.size(), 1);
        const QString& m = mensajes.front();
        QVERIFY2(m.startsWith(QStringLiteral("Quelvard Console|Estos archivos de la carpeta de tablas ")), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("\nataque-maza.csv:\n  línea ")), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("celda 5: la fila tiene 4 celdas; deben ser 21\n")), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("  (y 2 errores más)\n")), qPrintable(m));
        QVERIFY(!m.contains(QStringLiteral("criticos-corte")));
        QVERIFY(!splashAlAvisar);
        QVERIFY(arcoPropio);
        QVERIFY(cortePropio);
        QVERIFY(mazaIntegrada);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The message lists every refused file once, with at most three errors each.
    void textoDelAviso() {
        a::InformeTablas informe;
        informe.carpeta = "/partida/tablas";
        informe.usos[7].origen = a::Origen::rechazado;
        informe.usos[7].resultado.error(0, 0, "es una carpeta, no un archivo");
        informe.usos[22].origen = a::Origen::rechazado;
        informe.usos[22].resultado.error(3, 0, "uno");
        informe.usos[22].resultado.error(4, 2, "dos");
        informe.usos[2].origen = a::Origen::archivo;
        QCOMPARE(textoTablasRechazadas(informe),
                 QStringLiteral("Estos archivos de la carpeta de tablas /partida/tablas tienen errores; en su lugar se "
                                "usan las tablas integradas:\n\n"
                                "ataque-daga.csv:\n  es una carpeta, no un archivo\n\n"
                                "criticos-grandes-criaturas.csv:\n  línea 3: uno\n  línea 4, celda 2: dos\n\n"
                                "Ayuda > «Tablas en uso…» muestra todos los errores."));
        informe.usos[7].origen = a::Origen::proveedor;
        informe.usos[22].origen = a::Origen::noUsado;
        QVERIFY(textoTablasRechazadas(informe).isEmpty());
    }
};

QTEST_MAIN(PruebaTablasPropias)
#include "test_tablas_propias.moc"
