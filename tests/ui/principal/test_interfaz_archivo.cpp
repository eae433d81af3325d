// The menu "&Archivo" of the main window: open, save, close, the exit
// question, and the windows the start-up sequence hands to the main window.
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextEdit>
#include <optional>

#include "files/archivo_grupo.h"
#include "tests/ui/comun/principal_comun.h"
#include "ui/principal/arranque.h"
#include "ui/base/campo_numerico.h"
#include "ui/ventanas/diag_prompt.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/ventanas/ventana_grupo.h"

using namespace principal_pruebas;

namespace {

// Gives the path in the file system's own 8-bit encoding, the form in which archivoDeGrupo passes
// it to escribirArchivoGrupo.
std::string local(const QString& ruta) { return QFile::encodeName(ruta).toStdString(); }

// A file that can't be opened gives an empty array, so a missing file and an empty one look alike
// to the caller.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so a file that already exists is replaced whole, not extended. True means
// every byte was accepted; the file closes when f goes out of scope.
bool escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Two groups are compared through their encoded bytes, so one QCOMPARE covers everything
// codificarGrupo writes. The QByteArray copies the bytes and may outlive the local image.
QByteArray imagen(const TipoGrupo& g) {
    const ImagenGrupo i = codificarGrupo(g);
    return QByteArray(reinterpret_cast<const char*>(i.data()), static_cast<qsizetype>(i.size()));
}

// A file holding a group of two: "Goblin" (stunned 2 rounds) and "Troll".
QString archivoDeGrupo(const Carpeta& carpeta, const QString& nombre = QStringLiteral("grupo.pnj")) {
    TipoGrupo g{};
    // Slots count from 1. All are marked empty before two are filled, so a test can rely on slot 3
    // onwards showing as unavailable.
    for (int n = 1; n <= numRanuras; ++n) marcarVacioCierre(g[n]);
    g[1] = enemigo("Goblin", 15);
    g[1].asaltosAturdido = 2;
    g[2] = enemigo("Troll", 60);
    const QString ruta = carpeta.ruta(nombre);
    // A true result means the write failed; the caller then gets an empty path instead of the name
    // of a file that isn't there.
    if (escribirArchivoGrupo(local(ruta), g)) return {};
    return ruta;
}

// Looks for a line edit first, then for a text edit. A name that matches neither comes back as
// "<name?>", which is not empty, so a check that a box has been cleared fails for a misspelt name
// instead of passing.
QString textoDe(const TInterfazPrincipal& w, const char* nombre) {
    if (auto* l = hijo<QLineEdit>(w, QLatin1String(nombre))) return l->text();
    if (auto* t = hijo<QTextEdit>(w, QLatin1String(nombre))) return t->toPlainText();
    return QStringLiteral("<%1?>").arg(QLatin1String(nombre));
}

}  // namespace

// Each test builds its own main window, so the group, the undo stack and the timer start afresh.
// The working folder and the state of Dialogos belong to the whole process, so tests that depend
// on them set them first.
class PruebaArchivo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Dialogos::setModoPrueba(true); }
    // Reading the messages also empties the list. Qt Test calls init before each test and each
    // data row, so the message counts below start from zero.
    void init() { Dialogos::mensajesMostrados(); }

    void abrirGrupo() {
        Carpeta carpeta;
        const QString ruta = archivoDeGrupo(carpeta);
        QVERIFY(!ruta.isEmpty());
        // Starts from a folder other than the group's, so the comparison of folders further down
        // shows that opening the file moved it.
        QDir::setCurrent(QDir::tempPath());
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        PULSAR(w, "BotonTA5");
        w.BotonAtacarClick();
        const QString ataque = textoDe(w, "ResultadoAtaque");
        Dialogos::setSiguienteArchivo(ruta);
        DISPARAR(w, "Archivo_AbrirGrupo");
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        QVERIFY(panel(w, 1).startsWith(QStringLiteral("Goblin\nPV: 15")));
        QVERIFY(panel(w, 1).contains(QStringLiteral("Aturdido 2 asaltos")));
        QVERIFY(panel(w, 2).startsWith(QStringLiteral("Troll")));
        // A slot marked empty shows this two-line text. After CerrarGrupo1 the panels are blank
        // instead, as cerrarGrupo checks.
        QCOMPARE(panel(w, 3), QStringLiteral("No disponible o\nEnemigo Muerto"));
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
        QCOMPARE(w.estado().asalto.getAsalto(), 1);
        // Its folder is now the working folder, where the template files are looked up.
        QCOMPARE(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(carpeta.camino()).canonicalFilePath());
        // Nothing else follows: the selection and the last result stay, no snapshot is taken.
        QCOMPARE(w.enemigoSeleccionado(), 0);
        QCOMPARE(textoDe(w, "ResultadoAtaque"), ataque);
        QCOMPARE(w.estado().pilaDeshacer.getTamanyo(), 2);
    }

    // The column "existe" separates two cases with the same empty bytes: a file of length zero and
    // no file at all.
    void abrirGrupoQueNoSePuedeLeer_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("existe");
        QTest::newRow("vacío") << QByteArray() << true;
        QTest::newRow("corto") << QByteArray(3639, 'x') << true;
        QTest::newRow("no existe") << QByteArray() << false;
    }
    void abrirGrupoQueNoSePuedeLeer() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, existe);
        Carpeta carpeta;
        const QString ruta = carpeta.ruta(QStringLiteral("malo.pnj"));
        if (existe) QVERIFY(escribir(ruta, bytes));
        TInterfazPrincipal w(proveedorPrueba());
        w.grupo()[4] = enemigo("Antes", 9);
        // mostrarEnemigo refreshes one panel without starting the combat: the status text and
        // round 0 checked at the end are still those of a window with no group opened.
        w.mostrarEnemigo(4);
        // Taken after slot 4 is filled, so a failed read that touched any encoded part of the
        // group would show up in the comparison.
        const QByteArray antes = imagen(w.grupo());
        Dialogos::setSiguienteArchivo(ruta);
        DISPARAR(w, "Archivo_AbrirGrupo");
        QCOMPARE(Dialogos::mensajesMostrados().size(), 1);
        QCOMPARE(imagen(w.grupo()), antes);
        QVERIFY(panel(w, 4).startsWith(QStringLiteral("Antes")));
        QCOMPARE(w.textoEstado(0), QStringLiteral("  No se ha abierto ningún grupo"));
        QCOMPARE(w.estado().asalto.getAsalto(), 0);
    }

    void abrirGrupoLargoUsaSuBloqueFijo() {
        Carpeta carpeta;
        const QString ruta = archivoDeGrupo(carpeta);
        QByteArray bytes = leer(ruta);
        // Four bytes beyond the group's block: the reader takes the block and ignores the tail,
        // with no message.
        bytes.append("cola");
        QVERIFY(escribir(ruta, bytes));
        TInterfazPrincipal w(proveedorPrueba());
        Dialogos::setSiguienteArchivo(ruta);
        DISPARAR(w, "Archivo_AbrirGrupo");
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        QVERIFY(panel(w, 2).startsWith(QStringLiteral("Troll")));
    }

    void guardarGrupo() {
        Carpeta carpeta;
        const QString origen = archivoDeGrupo(carpeta);
        TInterfazPrincipal w(proveedorPrueba());
        QVERIFY(w.abrirGrupo(origen));
        // The default interval, in milliseconds. It is checked here because the second half of the
        // test shortens it.
        QCOMPARE(w.reloj()->interval(), 5000);
        w.grupo()[1].asaltosSinParar = 1;
        w.grupo()[2].asaltosDebeParar = 3;
        // Changing the records doesn't repaint anything; each panel has to be shown again before
        // its text can be checked.
        w.mostrarEnemigo(1);
        w.mostrarEnemigo(2);
        QVERIFY(panel(w, 1).contains(QStringLiteral("Aturdido 2 asaltos\nSin parar 1 asaltos")));
        QVERIFY(panel(w, 2).contains(QStringLiteral("Debe parar 3 asaltos")));
        const QString destino = carpeta.ruta(QStringLiteral("guardado.pnj"));
        Dialogos::setSiguienteArchivo(destino);
        DISPARAR(w, "Archivo_GuardarGrupo");
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
        QCOMPARE(w.textoEstado(0), QStringLiteral("   Grupo guardado como \"") + destino + QLatin1Char('"'));
        QVERIFY(w.reloj()->isActive());
        // The counters are cleared in the group itself, and the panels lose
        // their lines at once: the screen shows the group as it now is.
        QCOMPARE(w.grupo()[1].asaltosAturdido, 0);
        for (int n : {1, 2})
            for (const char* linea : {"Aturdido", "Sin parar", "Debe parar"})
                QVERIFY2(!panel(w, n).contains(QLatin1String(linea)), qPrintable(panel(w, n)));
        QVERIFY(panel(w, 1).startsWith(QStringLiteral("Goblin")));
        // The file holds the group as it is after the counters are cleared: Goblin was stunned for
        // 2 rounds before the save and is written with 0.
        QCOMPARE(leer(destino), imagen(w.grupo()));
        QVERIFY(!hijo<QAction>(w, "Editar_Deshacer")->isEnabled());

        // A second save restarts the timer; when it fires the round is shown again.
        w.setIntervaloReloj(40);
        Dialogos::setSiguienteArchivo(destino);
        DISPARAR(w, "Archivo_GuardarGrupo");
        QVERIFY(w.reloj()->isActive());
        QTRY_COMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
        QVERIFY(!w.reloj()->isActive());
    }

    void guardarCanceladoOFallido() {
        Carpeta carpeta;
        const QString origen = archivoDeGrupo(carpeta);
        TInterfazPrincipal w(proveedorPrueba());
        QVERIFY(w.abrirGrupo(origen));
        // nullopt stands for a file dialog that was cancelled. Nothing may change then: the
        // counter stays at 2 and the timer is not started.
        Dialogos::setSiguienteArchivo(std::nullopt);
        DISPARAR(w, "Archivo_GuardarGrupo");
        QCOMPARE(w.grupo()[1].asaltosAturdido, 2);
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
        QVERIFY(!w.reloj()->isActive());

        // The folders in this path don't exist, so the write fails after a name has been chosen.
        Dialogos::setSiguienteArchivo(carpeta.ruta(QStringLiteral("no/hay/carpeta.pnj")));
        DISPARAR(w, "Archivo_GuardarGrupo");
        QCOMPARE(Dialogos::mensajesMostrados().size(), 1);
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
        QVERIFY(!w.reloj()->isActive());
        // The counters are cleared before the file is written, and a failed write doesn't bring
        // them back: 2 after the cancelled save, 0 here.
        QCOMPARE(w.grupo()[1].asaltosAturdido, 0);
    }

    void cerrarGrupo() {
        Carpeta carpeta;
        TInterfazPrincipal w(proveedorPrueba());
        QVERIFY(w.abrirGrupo(archivoDeGrupo(carpeta)));
        w.show();
        PULSAR(w, "BotonEnemigo2");
        // The critical needs a result to work from; it leaves the tooltip on EditUltimoCritico
        // that is kept in pista below.
        hijo<CampoNumerico>(w, "EditResultado")->setValor(60);
        w.BotonAtacarClick();
        w.BotonCriticoClick();
        w.BotonEndAsaltoClick();
        const QString pista = hijo<QWidget>(w, "EditUltimoCritico")->toolTip();
        QVERIFY(!pista.isEmpty());
        DISPARAR(w, "CerrarGrupo1");
        for (int n = 1; n <= 8; ++n) QCOMPARE(panel(w, n), QString());
        for (const char* caja : {"EditUltimoCritico", "ResultadoCritico", "ResultadoAtaque"})
            QVERIFY2(textoDe(w, caja).isEmpty(), caja);
        // Closing empties the box's text but leaves its tooltip as it was.
        QCOMPARE(hijo<QWidget>(w, "EditUltimoCritico")->toolTip(), pista);
        QCOMPARE(w.textoEstado(0), QStringLiteral("  No hay ningún grupo abierto"));
        // Opening set round 1 and BotonEndAsaltoClick moved on to 2; closing goes back to 1, not
        // to the 0 of a window that never had a group.
        QCOMPARE(w.estado().asalto.getAsalto(), 1);
        QCOMPARE(w.grupo()[2].descripcion.ver(), std::string_view("No disponible o"));
        // Undo brings the closed group's records back, with the round text.
        DISPARAR(w, "Editar_Deshacer");
        QVERIFY(panel(w, 2).startsWith(QStringLiteral("Troll")));
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
    }

    // Closing doesn't stop the timer a save has started. The closed-group text appears first, and
    // when the 40 ms run out the round text replaces it.
    void cerrarAntesDeQueAcabeElMensajeDeGuardado() {
        Carpeta carpeta;
        TInterfazPrincipal w(proveedorPrueba());
        QVERIFY(w.abrirGrupo(archivoDeGrupo(carpeta)));
        w.setIntervaloReloj(40);
        Dialogos::setSiguienteArchivo(carpeta.ruta(QStringLiteral("otro.pnj")));
        DISPARAR(w, "Archivo_GuardarGrupo");
        DISPARAR(w, "CerrarGrupo1");
        QCOMPARE(w.textoEstado(0), QStringLiteral("  No hay ningún grupo abierto"));
        QTRY_COMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
    }

    void salir_data() {
        QTest::addColumn<QString>("antes");       // what is done first
        QTest::addColumn<QString>("respuesta");   // button of the question, or "Esc"
        QTest::addColumn<QString>("guardado");    // "", "ok", "cancelado", "falla"
        QTest::addColumn<bool>("pregunta");
        QTest::addColumn<bool>("termina");
        QTest::newRow("nada cambiado") << "" << "" << "" << false << true;
        QTest::newRow("grupo abierto sin cambios") << "abrir" << "" << "" << false << true;
        QTest::newRow("deshecho hasta el principio") << "atacar,deshacer" << "" << "" << false << true;
        // The attack alone would bring up the question, but closing the group afterwards lets the
        // program end without it.
        QTest::newRow("grupo cerrado") << "abrir,atacar,cerrar" << "" << "" << false << true;
        QTest::newRow("ataque a un PJ, No") << "atacar" << "NoBtn" << "" << true << true;
        QTest::newRow("Cancelar") << "abrir,atacar" << "CancelBtn" << "" << true << false;
        QTest::newRow("Esc") << "abrir,atacar" << "Esc" << "" << true << false;
        QTest::newRow("Sí y guardado") << "abrir,atacar" << "OKBtn" << "ok" << true << true;
        // Answering yes ends the program only if the save succeeds; a cancelled dialog or a failed
        // write keeps the window open.
        QTest::newRow("Sí y guardado cancelado") << "abrir,atacar" << "OKBtn" << "cancelado" << true << false;
        QTest::newRow("Sí y escritura fallida") << "abrir,atacar" << "OKBtn" << "falla" << true << false;
        // relojTimer runs after the close and puts the round text back, and the question is asked
        // again, unlike in "grupo cerrado".
        QTest::newRow("cerrado y luego el mensaje de guardado") << "atacar,cerrar,asalto" << "NoBtn" << "" << true << true;
    }
    void salir() {
        QFETCH(QString, antes);
        QFETCH(QString, respuesta);
        QFETCH(QString, guardado);
        QFETCH(bool, pregunta);
        QFETCH(bool, termina);
        Carpeta carpeta;
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        PULSAR(w, "BotonTA2");
        // The steps run in the order written, and an empty string gives none:
        // "abrir,atacar,cerrar" opens, attacks, then closes.
        for (const QString& paso : antes.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (paso == QLatin1String("abrir")) QVERIFY(w.abrirGrupo(archivoDeGrupo(carpeta)));
            if (paso == QLatin1String("atacar")) w.BotonAtacarClick();
            if (paso == QLatin1String("deshacer")) DISPARAR(w, "Editar_Deshacer");
            if (paso == QLatin1String("cerrar")) DISPARAR(w, "CerrarGrupo1");
            // Calls the timer's handler directly, so the row needs no waiting.
            if (paso == QLatin1String("asalto")) w.relojTimer();
        }
        const QString destino = carpeta.ruta(QStringLiteral("salida.pnj"));
        // The file dialog's answer must be in place before Archivo_Salir, because the save takes
        // place inside that action.
        if (guardado == QLatin1String("ok")) Dialogos::setSiguienteArchivo(destino);
        if (guardado == QLatin1String("cancelado")) Dialogos::setSiguienteArchivo(std::nullopt);
        if (guardado == QLatin1String("falla")) Dialogos::setSiguienteArchivo(carpeta.ruta(QStringLiteral("x/y.pnj")));

        QString clase;
        // Must exist before the action is triggered: the question is answered from this callback
        // while Archivo_Salir is still running.
        AlAbrirse al([&](QWidget* v) {
            clase = QString::fromLatin1(v->metaObject()->className());
            if (respuesta == QLatin1String("Esc"))
                QTest::keyClick(v, Qt::Key_Escape);
            else if (auto* b = hijo<QAbstractButton>(*v, respuesta))
                b->click();
        });
        DISPARAR(w, "Archivo_Salir");
        QCOMPARE(al.abierta(), pregunta);
        if (pregunta) QCOMPARE(clase, QStringLiteral("quelvard::TDiagSalir"));
        QCOMPARE(w.terminado(), termina);
        QCOMPARE(w.isVisible(), !termina);
        QCOMPARE(QFile::exists(destino), guardado == QLatin1String("ok"));
        // A failed write is reported once; a cancelled save passes without a message.
        QCOMPARE(Dialogos::mensajesMostrados().size(), guardado == QLatin1String("falla") ? 1 : 0);
    }

    void cajaDeCerrarPreguntaComoSalir() {
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        // Leaves an unsaved change; without one the window would close with no question.
        w.BotonAtacarClick();
        {
            // close() returns false when the window refuses to close. The block ends this
            // AlAbrirse before the next one, with its different answer, is created.
            AlAbrirse al([](QWidget* v) { hijo<QAbstractButton>(*v, "CancelBtn")->click(); });
            QVERIFY(!w.close());
            QVERIFY(al.abierta());
        }
        QVERIFY(w.isVisible());
        QVERIFY(!w.terminado());
        {
            AlAbrirse al([](QWidget* v) { hijo<QAbstractButton>(*v, "NoBtn")->click(); });
            QVERIFY(w.close());
            QVERIFY(al.abierta());
        }
        QVERIFY(w.terminado());
        QVERIFY(!w.isVisible());
    }

    void ventanasDelArranque() {
        Carpeta carpeta;
        TInterfazPrincipal w(proveedorPrueba());
        const Ventanas v = crearOtrasVentanas(w);
        QVERIFY(v.ventanaGrupo && v.dialogoGrupo && v.ventanaGeneracion && v.diagPrompt && v.ventanaOpciones &&
                v.aboutBox && v.ventanaPatrones);
        QCOMPARE(w.diagPrompt(), v.diagPrompt);
        QCOMPARE(w.ventanaOpciones(), v.ventanaOpciones);
        QCOMPARE(w.aboutBox(), v.aboutBox);
        w.show();

        // generacion is the value getGeneracion must give after the action. Two actions open
        // TVentanaGeneracion and differ in it: Generaryguardar sets 1, and GenerarGrupo, run next,
        // must bring it back to 0.
        const struct { const char* accion; const char* clase; int generacion; } casos[] = {
            {"Archivo_CrearNuevoGrupo", "quelvard::TDialogoGrupo", 0},
            {"Generaryguardar", "quelvard::TVentanaGeneracion", 1},
            {"GenerarGrupo", "quelvard::TVentanaGeneracion", 0},
            {"crearPatron", "quelvard::TVentanaPatrones", 0},
            {"Archivo_Opciones", "quelvard::TVentanaOpciones", 0},
            {"Ayuda_Sobre", "quelvard::TAboutBox", 0},
        };
        for (const auto& c : casos) {
            AlAbrirse al([](QWidget*) {});
            DISPARAR(w, c.accion);
            QVERIFY2(al.abierta(), c.accion);
            QCOMPARE(al.clase(), QLatin1String(c.clase));
            QCOMPARE(w.getGeneracion(), c.generacion);
        }

        // The wizard hands its file to the main window, which reads and shows it.
        const QString ruta = archivoDeGrupo(carpeta);
        QDir::setCurrent(QDir::tempPath());
        QVERIFY(v.ventanaGrupo->alAbrirGrupo);
        v.ventanaGrupo->alAbrirGrupo(ruta);
        QVERIFY(panel(w, 2).startsWith(QStringLiteral("Troll")));
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
        // Unlike Archivo_AbrirGrupo, this route leaves the working folder alone.
        QCOMPARE(QDir::currentPath(), QDir::tempPath());
        // A file that can't be read gives one message, and the group already loaded stays on
        // screen.
        v.ventanaGrupo->alAbrirGrupo(carpeta.ruta(QStringLiteral("no-existe.pnj")));
        QCOMPARE(Dialogos::mensajesMostrados().size(), 1);
        QVERIFY(panel(w, 2).startsWith(QStringLiteral("Troll")));
    }
};

// Supplies main() with a QApplication. The .moc include that follows is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(PruebaArchivo)
#include "test_interfaz_archivo.moc"
