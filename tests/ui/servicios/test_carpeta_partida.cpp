// The working folder: where an installed console finds its samples, how it
// seeds the user's folder from them without touching the user's files, and
// that the build tree's console stays where it was started.
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ui/servicios/carpeta_partida.h"

using namespace quelvard;

namespace {

// Creates the missing parent folders first, so callers can name a nested path such as
// tablas/espada.csv directly. An existing file is replaced whole. A short write counts as failure,
// and the file is closed on return, so a later read sees all the bytes.
bool escribir(const QString& ruta, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(ruta).absolutePath())) return false;
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives a marker text instead of an empty array, so a missing file
// cannot pass for an empty one and the failed comparison shows why.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

// Bytes that are not text, as in the template file.
const QByteArray patrones = QByteArray("\x00\x01\xff\x1a patrones", 13);
// The CRLF endings matter: comparisons are byte for byte, so a copy that translated line ends
// would not match.
const QByteArray razas = QByteArray("[Humano]\r\nPV=40\r\n");
const QByteArray tabla = QByteArray("tabla;1\n");

// An installed tree under a temporary prefix: games/ and share/quelvard-console/
// with the two samples and a sub-folder.
struct Instalacion {
    QTemporaryDir raiz;
    QString bin() const { return raiz.path() + "/usr/games"; }
    QString muestras() const { return raiz.path() + "/usr/share/quelvard-console"; }
    // escribir makes the share side of the tree, but nothing is written into games, so that folder
    // has to be made on its own.
    Instalacion() {
        QDir().mkpath(bin());
        escribir(muestras() + "/pstandar.ini", razas);
        escribir(muestras() + "/Patrones.qvl", patrones);
        escribir(muestras() + "/tablas/espada.csv", tabla);
    }
};

// Keeps the process's working folder and data folder settings across a test.
struct Entorno {
    // The initializers read the process state at construction, so an Entorno must be declared
    // before the test changes the variables or the working folder.
    QString carpeta = QDir::currentPath();
    QByteArray xdg = qgetenv("XDG_DATA_HOME");
    QByteArray home = qgetenv("HOME");
    // qgetenv returns an empty array both for an unset variable and for an empty one; this flag
    // lets the destructor tell them apart.
    bool habiaXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    ~Entorno() {
        QDir::setCurrent(carpeta);
        if (habiaXdg)
            qputenv("XDG_DATA_HOME", xdg);
        else
            qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", home);
    }
};

// Resolves links and "..", since the working folder may be reported by another spelling than the
// temporary path. The result is empty for a path that does not exist, so two missing paths would
// compare equal: check existence separately where it matters.
QString canonica(const QString& ruta) { return QFileInfo(ruta).canonicalFilePath(); }

}  // namespace

// The tests share one process, so a changed working folder or variable would reach the next test
// unless an Entorno puts it back.
class PruebaCarpetaPartida : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { nombrarAplicacion(); }

    void nombreDeLaAplicacion() {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("quelvard-console"));
        // The task bar's name, set at start-up, does not move the data folder.
        const QString antes = QCoreApplication::applicationName();
        // The data folder must still end in quelvard-console after this, although Qt's own
        // application data path follows the application name.
        QCoreApplication::setApplicationName(QStringLiteral("Quelvrad Console"));
        Entorno entorno;
        QTemporaryDir datos, casa;
        qputenv("XDG_DATA_HOME", datos.path().toLocal8Bit());
        QCOMPARE(carpetaDatos(), datos.path() + "/quelvard-console");
        QCOMPARE(carpetaPartida(), datos.path() + "/quelvard-console/partida");
        // With the variable gone, the folder has to come from HOME, through .local/share.
        qunsetenv("XDG_DATA_HOME");
        qputenv("HOME", casa.path().toLocal8Bit());
        QCOMPARE(carpetaPartida(), casa.path() + "/.local/share/quelvard-console/partida");
        // Entorno does not keep the application name, so it is restored here.
        QCoreApplication::setApplicationName(antes);
    }

    void muestrasJuntoAlPrograma_data() {
        QTest::addColumn<QString>("programa");  // relative to the temporary root
        QTest::addColumn<bool>("instalado");
        QTest::newRow("instalado en usr") << "usr/games" << true;
        // usr/lib is never created, so the ".." has to be resolved in the text of the path; the
        // answer expected is the same clean path as in the row above.
        QTest::newRow("ruta con ..") << "usr/lib/../games" << true;
        QTest::newRow("árbol de construcción") << "build/app" << false;
        QTest::newRow("share sin pstandar.ini") << "opt/games" << false;
        // One level above usr is the temporary root, which has no share folder; the samples lying
        // below usr must not be picked up.
        QTest::newRow("raíz del prefijo") << "usr" << false;
    }
    void muestrasJuntoAlPrograma() {
        QFETCH(QString, programa);
        QFETCH(bool, instalado);
        Instalacion ins;
        QDir().mkpath(ins.raiz.path() + "/build/app");
        QDir().mkpath(ins.raiz.path() + "/opt/games");
        // A samples folder with Patrones.qvl alone: without pstandar.ini it does not count as an
        // installation.
        escribir(ins.raiz.path() + "/opt/share/quelvard-console/Patrones.qvl", patrones);
        const QString hallada = carpetaMuestras(ins.raiz.path() + "/" + programa);
        QCOMPARE(hallada, instalado ? ins.muestras() : QString());
    }

    void sinCarpetaDelPrograma() { QVERIFY(carpetaMuestras(QString()).isEmpty()); }

    void siembraLoQueFalta_data() {
        QTest::addColumn<QStringList>("delUsuario");  // files the user already has, with other bytes
        QTest::newRow("carpeta nueva") << QStringList{};
        QTest::newRow("con sus patrones") << QStringList{"Patrones.qvl"};
        QTest::newRow("con todo") << QStringList{"Patrones.qvl", "pstandar.ini", "tablas/espada.csv"};
        // The sub-folder already exists here, so what is missing must be decided file by file, not
        // folder by folder.
        QTest::newRow("con una tabla") << QStringList{"tablas/espada.csv"};
    }
    void siembraLoQueFalta() {
        QFETCH(QStringList, delUsuario);
        Instalacion ins;
        QTemporaryDir usuario;
        const QString destino = usuario.path() + "/datos/quelvard-console/partida";
        const QByteArray suyo("lo del usuario");
        // In the "carpeta nueva" row nothing is written, so seeding must create the destination
        // and its parents itself.
        for (const QString& archivo : delUsuario) QVERIFY(escribir(destino + "/" + archivo, suyo));

        QVERIFY(sembrarCarpeta(ins.muestras(), destino));
        const struct {
            const char* archivo;
            const QByteArray& muestra;
        } esperados[] = {{"pstandar.ini", razas}, {"Patrones.qvl", patrones}, {"tablas/espada.csv", tabla}};
        for (const auto& e : esperados) {
            const QString ruta = destino + "/" + e.archivo;
            // In the row "con sus patrones", Patrones.qvl must still hold the user's bytes, while
            // pstandar.ini and the table match the samples.
            QCOMPARE(leer(ruta), delUsuario.contains(e.archivo) ? suyo : e.muestra);
            QVERIFY2(QFileInfo(ruta).isWritable(), e.archivo);
        }
        // Seeding again changes nothing.
        QVERIFY(sembrarCarpeta(ins.muestras(), destino));
        QCOMPARE(leer(destino + "/Patrones.qvl"), delUsuario.contains("Patrones.qvl") ? suyo : patrones);
    }

    void muestraDeSoloLecturaQuedaEscribible() {
        Instalacion ins;
        // QFile::copy carries permissions over, so a plain copy of this sample would leave the
        // user a file that cannot be saved.
        QFile::setPermissions(ins.muestras() + "/Patrones.qvl", QFileDevice::ReadOwner | QFileDevice::ReadOther);
        QTemporaryDir usuario;
        QVERIFY(sembrarCarpeta(ins.muestras(), usuario.path() + "/partida"));
        // Looks at the owner's write bit itself, because isWritable can be true for root even on a
        // read-only file.
        QVERIFY(QFileInfo(usuario.path() + "/partida/Patrones.qvl").permissions() & QFileDevice::WriteOwner);
    }

    void enlaceRotoDelUsuarioSeRespeta() {
        Instalacion ins;
        QTemporaryDir usuario;
        const QString destino = usuario.path() + "/partida";
        QDir().mkpath(destino);
        // QFileInfo::exists follows links and says false for a broken one, so an existence check
        // alone would take this name as free.
        QVERIFY(QFile::link(usuario.path() + "/no-existe", destino + "/Patrones.qvl"));
        QVERIFY(sembrarCarpeta(ins.muestras(), destino));
        QVERIFY(QFileInfo(destino + "/Patrones.qvl").isSymLink());
        // Writing through the link would have created its target.
        QVERIFY(!QFileInfo::exists(usuario.path() + "/no-existe"));
    }

    void destinoImposible() {
        Instalacion ins;
        QTemporaryDir usuario;
        const QString archivo = usuario.path() + "/partida";
        QVERIFY(escribir(archivo, "no es una carpeta"));
        QVERIFY(!sembrarCarpeta(ins.muestras(), archivo));
        QCOMPARE(leer(archivo), QByteArray("no es una carpeta"));
        // A missing source fails too, and before the destination is created.
        QVERIFY(!sembrarCarpeta(usuario.path() + "/sin-muestras", usuario.path() + "/otra"));
        QVERIFY(!QFileInfo::exists(usuario.path() + "/otra"));
    }

    void consolaInstaladaTrabajaEnSuCarpeta() {
        Entorno entorno;
        Instalacion ins;
        QTemporaryDir datos;
        qputenv("XDG_DATA_HOME", datos.path().toLocal8Bit());
        const QString partida = datos.path() + "/quelvard-console/partida";

        const QString entrada = entrarEnCarpetaDeTrabajo(ins.bin());
        // Checked first, because canonica gives empty text for a missing folder.
        QVERIFY(QFileInfo(partida).isDir());
        QCOMPARE(canonica(entrada), canonica(partida));
        QCOMPARE(canonica(QDir::currentPath()), canonica(partida));
        // The bare names the console reads now reach the seeded copies.
        QCOMPARE(leer("pstandar.ini"), razas);
        QCOMPARE(leer("Patrones.qvl"), patrones);

        // Templates the user saved survive the next start.
        QVERIFY(escribir("Patrones.qvl", "guardados"));
        // Leaves the folder again, so the check after the second start proves that the call moved
        // there.
        QDir::setCurrent(entorno.carpeta);
        QCOMPARE(canonica(entrarEnCarpetaDeTrabajo(ins.bin())), canonica(partida));
        QCOMPARE(canonica(QDir::currentPath()), canonica(partida));
        QCOMPARE(leer("Patrones.qvl"), QByteArray("guardados"));
    }

    void consolaDelArbolDeConstruccionSeQuedaDondeEsta() {
        Entorno entorno;
        QTemporaryDir arbol, datos, inicio;
        qputenv("XDG_DATA_HOME", datos.path().toLocal8Bit());
        QDir().mkpath(arbol.path() + "/build/app");
        // An empty folder of its own as the starting point makes any stray file visible in the
        // last check.
        QVERIFY(QDir::setCurrent(inicio.path()));
        QVERIFY(entrarEnCarpetaDeTrabajo(arbol.path() + "/build/app").isEmpty());
        QCOMPARE(canonica(QDir::currentPath()), canonica(inicio.path()));
        QVERIFY(QDir(datos.path()).isEmpty());
        QVERIFY(QDir(inicio.path()).isEmpty());
    }

    void sinCarpetaDeDatosLeeLasMuestras() {
        Entorno entorno;
        Instalacion ins;
        QTemporaryDir datos;
        qputenv("XDG_DATA_HOME", datos.path().toLocal8Bit());
        // A plain file takes the name of the data folder, so partida cannot be created below it
        // and the samples folder itself becomes the working folder.
        QVERIFY(escribir(datos.path() + "/quelvard-console", "un archivo donde iría la carpeta"));
        QCOMPARE(canonica(entrarEnCarpetaDeTrabajo(ins.bin())), canonica(ins.muestras()));
        QCOMPARE(canonica(QDir::currentPath()), canonica(ins.muestras()));
        QCOMPARE(leer("pstandar.ini"), razas);
    }
};

QTEST_MAIN(PruebaCarpetaPartida)
#include "test_carpeta_partida.moc"
