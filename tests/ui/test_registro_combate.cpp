// The combat journal through the real windows: entries after each command,
// the journal window and its Markdown file, the question at start-up after a
// console died, its "Sí" and "No", damaged databases, two consoles at once;
// and the whole program killed with SIGKILL mid-fight and started again.
#include <QAccessible>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "diario/diario.h"
#include "files/archivo_grupo.h"
#include "principal_comun.h"
#include "ui/arranque.h"
#include "ui/campo_numerico.h"
#include "ui/dialogos.h"
#include "ui/interfaz.h"
#include "ui/registro_combate.h"
#include "ui/ventana_registro.h"

using namespace principal_pruebas;

namespace {

// A group file of two: "Goblin" and "Troll".
QString archivoDeGrupo(const QString& carpeta) {
    // Slots are numbered from 1, so the loop runs 1 to numRanuras and each is marked empty before
    // two are filled; slots 3 onward stay empty. A result from escribirArchivoGrupo that converts
    // to true is taken as a failed write and gives an empty path.
    TipoGrupo g{};
    for (int n = 1; n <= numRanuras; ++n) marcarVacioCierre(g[n]);
    g[1] = enemigo("Goblin", 40);
    g[2] = enemigo("Troll", 60);
    const QString ruta = carpeta + QStringLiteral("/grupo.pnj");
    if (escribirArchivoGrupo(QFile::encodeName(ruta).toStdString(), g)) return {};
    return ruta;
}

// Types a roll into the attack field and clicks "Atacar".
void atacar(TInterfazPrincipal& w, int tirada) {
    auto* campo = hijo<CampoNumerico>(w, QStringLiteral("EditResultado"));
    campo->setValor(tirada);
    auto* boton = hijo<QAbstractButton>(w, QStringLiteral("BotonAtacar"));
    QTest::mouseClick(boton, Qt::LeftButton);
}

// Panel texts span several lines, but the parent of the SIGKILL test reads its child's output line
// by line. Turning each newline into "/" keeps one state on one line, so it can be compared whole.
QString enUnaLinea(QString t) { return t.replace(QLatin1Char('\n'), QLatin1Char('/')); }

// Two states count as equal when both enemy panels and the first status text match. The same key
// compares states within one window, across windows and across processes, so it must hold nothing
// that changes from run to run.
QString estadoVisible(const TInterfazPrincipal& w) {
    return enUnaLinea(panel(w, 1)) + QLatin1Char('|') + enUnaLinea(panel(w, 2)) + QLatin1Char('|') + w.textoEstado(0);
}

// The pattern has to match the whole name, so files set aside as "….db.danada" and SQLite's side
// files such as "….db-wal" are not counted.
QStringList basesDeDatos(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("combate-*.db")}, QDir::Files, QDir::Name);
}

// ---- The two lives of the program for the SIGKILL test, each its own process ----

qint64 relojRapido() {
    // The splash is already due when the start-up asks: no 2.5 s wait.
    static qint64 t = 0;
    // Each reading is 100000 ms after the one before, so the difference between two readings is
    // far above the 2500 ms of the splash.
    t += 100000;
    return t;
}

// Gives null until the main window is on screen; the polling timers rely on that to tell that the
// start-up has not got there yet.
TInterfazPrincipal* ventanaPrincipal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TInterfazPrincipal*>(w); p != nullptr && p->isVisible()) return p;
    return nullptr;
}

// Output to a pipe is held in a buffer. Without the flush the parent would wait for lines that
// have not left the child, and SIGKILL would drop them.
void decir(const QString& linea) {
    std::fputs((linea + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// Opens a group, fights, undoes once, says each state, then waits to be killed.
int combatir(QApplication& app, const QString& carpeta) {
    // arrancar runs the event loop and does not come back while the program lives, so the fight is
    // driven from a timer that looks every 20 ms for a visible main window with no modal dialog
    // over it. The lambda holds locals by reference, which last until arrancar returns.
    QTimer revisor;
    revisor.setInterval(20);
    QObject::connect(&revisor, &QTimer::timeout, [&] {
        TInterfazPrincipal* w = ventanaPrincipal();
        if (w == nullptr || QApplication::activeModalWidget() != nullptr) return;
        // Stopped before the first command, so that a dialog or nested event loop started by the
        // fight cannot run the whole sequence a second time.
        revisor.stop();
        if (!w->abrirGrupo(archivoDeGrupo(carpeta))) std::_Exit(2);
        hijo<QAbstractButton>(*w, QStringLiteral("BotonEnemigo1"))->click();
        decir(QStringLiteral("estado ") + estadoVisible(*w));
        for (int tirada : {40, 75, 120}) {
            atacar(*w, tirada);
            decir(QStringLiteral("estado ") + estadoVisible(*w));
        }
        // The round is ended and then undone so that the program dies with something to redo. The
        // six states said are: 0 enemy selected, 1 to 3 after the attacks, 4 after the round end,
        // 5 after the undo.
        w->BotonEndAsaltoClick();
        decir(QStringLiteral("estado ") + estadoVisible(*w));
        w->findChild<QAction*>(QStringLiteral("Editar_Deshacer"))->trigger();
        decir(QStringLiteral("estado ") + estadoVisible(*w));
        // Tells the parent that all the states are out and it may kill; afterwards the event loop
        // simply runs on.
        decir(QStringLiteral("listo"));
    });
    revisor.start();
    Opciones o;
    o.proveedor = &proveedorPrueba();
    o.reloj = relojRapido;
    return arrancar(app, o);
}

// Answers "Sí" to the question, then says what shows and undoes to the bottom.
int recuperar(QApplication& app) {
    QTimer revisor;
    revisor.setInterval(20);
    // Counts timer ticks: more than 500 of them at 20 ms, about 10 seconds without a question, end
    // the program with code 3 instead of leaving the parent to its own timeout.
    int intentos = 0;
    QObject::connect(&revisor, &QTimer::timeout, [&] {
        if (++intentos > 500) {
            decir(QStringLiteral("sin pregunta"));
            QCoreApplication::exit(3);
            return;
        }
        auto* pregunta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (pregunta == nullptr) return;
        revisor.stop();
        decir(QStringLiteral("pregunta ") + pregunta->text());
        auto* si = pregunta->findChild<QPushButton*>(QStringLiteral("BotonSi"));
        if (si == nullptr) std::_Exit(4);
        decir(QStringLiteral("botones ") + si->text() + QLatin1Char('/') +
              pregunta->findChild<QPushButton*>(QStringLiteral("BotonNo"))->text());
        // Clicked once the question's own event loop runs.
        QTimer::singleShot(0, si, [si] {
            // The click ends the question, and the recovered state is read in a later turn of the
            // event loop, not from inside the click. That second timer is not tied to the button,
            // so it still fires if the dialog and its buttons have been destroyed by then.
            si->click();
            QTimer::singleShot(0, [] {
                TInterfazPrincipal* w = ventanaPrincipal();
                if (w == nullptr) std::_Exit(5);
                decir(QStringLiteral("recuperado ") + estadoVisible(*w));
                auto* deshacer = w->findChild<QAction*>(QStringLiteral("Editar_Deshacer"));
                auto* rehacer = w->findChild<QAction*>(QStringLiteral("Editar_Rehacer"));
                // Read before the undo loop, because the first undo would itself enable redo and
                // hide whether it had been recovered.
                decir(QStringLiteral("rehacer ") + (rehacer->isEnabled() ? QStringLiteral("sí") : QStringLiteral("no")));
                // Says one line for each undo until none is left. This goes past the attacks,
                // since opening the group is an undoable command too.
                while (deshacer->isEnabled()) {
                    deshacer->trigger();
                    decir(QStringLiteral("deshecho ") + estadoVisible(*w));
                }
                QCoreApplication::exit(0);
            });
        });
    });
    revisor.start();
    Opciones o;
    o.proveedor = &proveedorPrueba();
    o.reloj = relojRapido;
    return arrancar(app, o);
}

}  // namespace

// Each test plays one or more consoles over the same folder. A console that dies is a window
// destroyed at the end of a block without "Salir"; the next consola() then finds what it left
// behind. init empties the folder first, so the file counts in the tests are exact.
class PruebaRegistro : public QObject {
    Q_OBJECT

    QTemporaryDir datos_;
    // A subfolder of its own, so that vaciar can delete it whole while the group file and the
    // exported Markdown, one level up, stay.
    QString carpeta() const { return datos_.filePath(QStringLiteral("combates")); }

    // A main window recording into the test's folder, with the group open and enemy 1 selected.
    std::unique_ptr<TInterfazPrincipal> consola() {
        // Starts with no group; tests that need one call abrirYElegir. Leftover fights are already
        // looked for by the time this returns, so pendiente() can be checked before
        // ofrecerRecuperacion asks anything.
        auto w = std::make_unique<TInterfazPrincipal>(proveedorPrueba());
        w->setRegistro(new RegistroCombate(carpeta(), w.get()));
        w->show();
        return w;
    }
    // Opening writes one journal entry and choosing the enemy writes none: ventanaDelRegistro
    // counts start, open and attack, three lines in all.
    void abrirYElegir(TInterfazPrincipal& w) {
        QVERIFY(w.abrirGrupo(archivoDeGrupo(datos_.path())));
        hijo<QAbstractButton>(w, QStringLiteral("BotonEnemigo1"))->click();
    }
    void vaciar() {
        QDir(carpeta()).removeRecursively();
    }

private slots:
    void initTestCase() {
        Dialogos::setModoPrueba(true);
        QVERIFY(datos_.isValid());
        // The windows create their data files in the working folder.
        QVERIFY(QDir::setCurrent(datos_.path()));
    }
    void init() {
        // Reading the messages also empties the list. Called here for that effect, so a test does
        // not count boxes shown by the one before it.
        Dialogos::mensajesMostrados();
        vaciar();
    }

    void ventanaDelRegistro() {
        auto w = consola();
        abrirYElegir(*w);
        atacar(*w, 75);
        QVERIFY(!w->findChild<TVentanaRegistro*>());
        // Ctrl+R opens it, with the focus in the roll field.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The shortcut has to work from the field where rolls are typed, which could otherwise
        // take the key for itself.
        hijo<QWidget>(*w, QStringLiteral("EditResultado"))->setFocus();
        QTest::keyClick(hijo<QWidget>(*w, QStringLiteral("EditResultado")), Qt::Key_R, Qt::ControlModifier);
        TVentanaRegistro* v = w->findChild<TVentanaRegistro*>();
        QVERIFY(v != nullptr);
        QVERIFY(v->isVisible());
        // Not modal, because the game goes on behind it: the commands below are given with the
        // journal open.
        QVERIFY(!v->isModal());
        QCOMPARE(v->windowTitle(), QStringLiteral("Registro de combate"));
        QStringList lineas = v->texto().split(QLatin1Char('\n'));
        QCOMPARE(lineas.size(), 3);  // start, open, attack
        QVERIFY2(lineas[1].contains(QStringLiteral("| Abrir Grupo [")), qPrintable(lineas[1]));
        QVERIFY2(lineas[2].contains(QStringLiteral("| asalto 1 | Enemigo 1 (Goblin) | Atacar [75] | Tirada 75; BD +0; "
                                                   "total 75; columna TA 9; arma Arco Largo; celda: 5 PV, crítico")),
                 qPrintable(lineas[2]));
        // The result above takes 5 PV, and the change line must agree with it: 40 - 5 = 35.
        QVERIFY2(lineas[2].contains(QStringLiteral("Ranura 1 (Goblin): pv 40 → 35")), qPrintable(lineas[2]));

        // Updated after every command while open; an undo marks, a redo unmarks.
        w->BotonEndAsaltoClick();
        QVERIFY(v->texto().split(QLatin1Char('\n')).last().contains(QStringLiteral("| asalto 2 | - | Otro Asalto")));
        DISPARAR(*w, "Editar_Deshacer");
        lineas = v->texto().split(QLatin1Char('\n'));
        // Start, open, attack, round end and undo. The undo is added as an entry of its own, and
        // the command it took back stays at index 3 with a mark; nothing is removed from the
        // journal.
        QCOMPARE(lineas.size(), 5);
        QVERIFY(lineas[3].startsWith(QStringLiteral("(deshecha) ")));
        QVERIFY(!lineas[2].startsWith(QStringLiteral("(deshecha) ")));
        QVERIFY(lineas[4].contains(QStringLiteral("| Deshacer | Asalto 2 → 1")));
        DISPARAR(*w, "Editar_Rehacer");
        QVERIFY(!v->texto().contains(QStringLiteral("(deshecha)")));

        // Readable through accessibility.
        auto* texto = hijo<QPlainTextEdit>(*v, QStringLiteral("TextoRegistro"));
        QCOMPARE(QAccessible::queryAccessibleInterface(texto)->text(QAccessible::Name),
                 QStringLiteral("Entradas del registro de combate"));

        // "Guardar registro…" writes Markdown in UTF-8.
        const QString md = datos_.filePath(QStringLiteral("registro.md"));
        // The answer to the file dialog has to be set before the click, as the button asks for the
        // path at once.
        Dialogos::setSiguienteArchivo(md);
        hijo<QPushButton>(*v, QStringLiteral("BotonGuardarRegistro"))->click();
        QFile f(md);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString contenido = QString::fromUtf8(f.readAll());
        QVERIFY(contenido.startsWith(QStringLiteral("# Registro de combate\n")));
        QVERIFY(contenido.contains(QStringLiteral(" | asalto 1 | Enemigo 1 (Goblin) | Atacar [75]\n  - Resultado: Tirada 75;")));
        QVERIFY(contenido.contains(QStringLiteral("  - Ranura 1 (Goblin): pv 40 → 35\n")));

        // Esc closes it.
        QApplication::setActiveWindow(v);
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!v->isVisible());
    }

    void recuperarTrasCaida() {
        QString antes;
        QStringList pasos;
        {
            // The block stands for the life of the console that dies. The states kept are pasos[0]
            // with the group open and pasos[1] after the first attack; antes is taken after the
            // second attack and the round end.
            auto w = consola();
            abrirYElegir(*w);
            pasos << estadoVisible(*w);
            atacar(*w, 40);
            pasos << estadoVisible(*w);
            atacar(*w, 130);
            w->BotonEndAsaltoClick();
            antes = estadoVisible(*w);
            // Gone without "Salir": the fight stays unfinished.
        }
        auto w = consola();
        QVERIFY(w->registro()->pendiente() != nullptr);
        QString texto;
        // Set up before ofrecerRecuperacion, which waits on the modal question: the click on "Sí"
        // has to come from this callback while that call is still running.
        AlAbrirse alAbrirse([&](QWidget* modal) {
            auto* caja = qobject_cast<QMessageBox*>(modal);
            if (caja == nullptr) return;
            texto = caja->text();
            caja->findChild<QPushButton*>(QStringLiteral("BotonSi"))->click();
        });
        w->ofrecerRecuperacion();
        QVERIFY(alAbrirse.abierta());
        QVERIFY2(texto.startsWith(QStringLiteral(
                     "La consola no se cerró correctamente. ¿Recuperar el combate (asalto 2, Goblin, ")),
                 qPrintable(texto));
        QVERIFY(texto.endsWith(QStringLiteral(")?")));
        QCOMPARE(estadoVisible(*w), antes);
        // The selected enemy is not part of estadoVisible, so its recovery is checked separately.
        QVERIFY(hijo<QAbstractButton>(*w, QStringLiteral("BotonEnemigo1"))->isChecked());
        // Undo goes back through the whole fight.
        DISPARAR(*w, "Editar_Deshacer");
        DISPARAR(*w, "Editar_Deshacer");
        DISPARAR(*w, "Editar_Deshacer");
        // Three undos take back the round end, roll 130 and roll 40, in that order, which leaves
        // the group as opened.
        QCOMPARE(estadoVisible(*w), pasos[0]);
        // The journal goes on in the recovered fight's database: one file left.
        QCOMPARE(basesDeDatos(carpeta()).size(), 1);
        w->Ver_RegistroClick();
        QVERIFY(w->ventanaRegistro()->texto().contains(QStringLiteral("| Atacar [130]")));
    }

    void combateLargoSeRecuperaConPocasEnMemoria() {
        // More commands than a console keeps in memory: recovery brings back
        // only the newest snapshots, and undo reads the older ones back.
        const int ordenes = RegistroCombate::instantaneasEnMemoria + 20;
        QString inicio;
        {
            auto w = consola();
            abrirYElegir(*w);
            inicio = estadoVisible(*w);
            for (int i = 0; i < ordenes; ++i) w->BotonEndAsaltoClick();
        }
        auto w = consola();
        const Recuperacion* r = w->registro()->pendiente();
        QVERIFY(r != nullptr);
        // At least, not exactly: opening the group is on the stack as well as the round ends.
        QVERIFY(r->deshacer.tamanyo >= ordenes);
        QCOMPARE(r->deshacer.estados.size(), static_cast<std::size_t>(RegistroCombate::instantaneasEnMemoria));
        // The fight starts in round 1 and each command ends one round, so n commands leave it in
        // round n + 1.
        QCOMPARE(r->estado.estado.asalto, ordenes + 1);
        AlAbrirse alAbrirse([](QWidget* modal) {
            modal->findChild<QPushButton*>(QStringLiteral("BotonSi"))->click();
        });
        w->ofrecerRecuperacion();
        QVERIFY(alAbrirse.abierta());
        // Goes 20 steps beyond the number of snapshots loaded at recovery, so the last undos
        // depend on what is read back from the database.
        for (int i = 0; i < ordenes; ++i) DISPARAR(*w, "Editar_Deshacer");
        QCOMPARE(estadoVisible(*w), inicio);
    }

    void combateDanadoSinTerminarSeAparta() {
        {
            auto w = consola();
            abrirYElegir(*w);
            atacar(*w, 40);
        }
        const QStringList bases = basesDeDatos(carpeta());
        QCOMPARE(bases.size(), 1);
        const QString archivo = carpeta() + QLatin1Char('/') + bases[0];
        // The page of the states after each command made unreadable; the file
        // still opens, and only a check of the whole file tells.
        qint64 pagina = 0, tamPagina = 0;
        {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(archivo).constData(), &db), SQLITE_OK);
            // Moves what is still in the write-ahead log into the main file and empties the log.
            // Otherwise a good copy of the page could be read from the log, and the damage done
            // below would not show.
            QCOMPARE(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_stmt* s = nullptr;
            QCOMPARE(sqlite3_prepare_v2(db,
                                        "SELECT (SELECT rootpage FROM sqlite_schema WHERE name = 'actual'),"
                                        " (SELECT page_size FROM pragma_page_size)",
                                        -1, &s, nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_step(s), SQLITE_ROW);
            pagina = sqlite3_column_int64(s, 0);
            tamPagina = sqlite3_column_int64(s, 1);
            sqlite3_finalize(s);
            sqlite3_close(db);
        }
        // Page 1 begins with the database header; damage there would stop the file from being read
        // at all, which is the case of baseDanadaSeApartaYSeAvisa.
        QVERIFY(pagina > 1 && tamPagina > 0);
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            // SQLite numbers pages from 1, so page 5 of 4096 bytes begins at byte 4 × 4096 =
            // 16384.
            QVERIFY(f.seek((pagina - 1) * tamPagina));
            // The first byte of a b-tree page gives its type, and 0 is not a valid one, so this
            // single byte makes the table unreadable.
            QCOMPARE(f.write(QByteArray(1, '\x00')), 1);
        }
        auto w = consola();
        QVERIFY(w->registro()->pendiente() == nullptr);
        w->ofrecerRecuperacion();
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes[0].contains(QStringLiteral("no se puede leer (está dañado")), qPrintable(mensajes[0]));
        QVERIFY(QFile::exists(archivo + QStringLiteral(".danada")));
    }

    void noGuardaElCombateComoTerminado() {
        {
            auto w = consola();
            abrirYElegir(*w);
            atacar(*w, 40);
        }
        {
            auto w = consola();
            AlAbrirse alAbrirse([](QWidget* modal) {
                modal->findChild<QPushButton*>(QStringLiteral("BotonNo"))->click();
            });
            w->ofrecerRecuperacion();
            QVERIFY(alAbrirse.abierta());
            // After "No" the console stays empty: nothing of the old fight is loaded.
            QCOMPARE(panel(*w, 1), QStringLiteral("No disponible o\nEnemigo Muerto"));
        }
        // Kept for the journal, never offered again.
        QCOMPARE(basesDeDatos(carpeta()).size(), 2);
        // Two files lie there: the fight refused with "No", and that of the second console, which
        // also went without "Salir" but had no command given in it. Neither is offered.
        auto w = consola();
        QVERIFY(w->registro()->pendiente() == nullptr);
    }

    void salirTerminaElCombate() {
        {
            auto w = consola();
            abrirYElegir(*w);
            atacar(*w, 40);
            DISPARAR(*w, "CerrarGrupo1");
            DISPARAR(*w, "Archivo_Salir");  // nothing to ask once closed
            QVERIFY(w->terminado());
        }
        auto w = consola();
        QVERIFY(w->registro()->pendiente() == nullptr);
    }

    void otraConsolaEnMarchaNoSeOfrece() {
        auto primera = consola();
        abrirYElegir(*primera);
        atacar(*primera, 40);
        // The first console runs on, its database locked: never offered.
        auto segunda = consola();
        QVERIFY(segunda->registro()->pendiente() == nullptr);
        QVERIFY(segunda->registro()->archivo() != primera->registro()->archivo());
        atacar(*segunda, 50);
        // Start, open and attack in the first console; the second opened no group, so it has only
        // start and attack. Neither writes into the other's journal.
        QCOMPARE(primera->registro()->almacen()->leerDiario().size(), 3U);
        QCOMPARE(segunda->registro()->almacen()->leerDiario().size(), 2U);
    }

    void baseDanadaSeApartaYSeAvisa() {
        // init has just removed the folder, and the damaged file must be in place before the
        // console starts and looks through it.
        QDir().mkpath(carpeta());
        const QString danada = carpeta() + QStringLiteral("/combate-20260101-000000-000-1.db");
        {
            QFile f(danada);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        auto w = consola();
        w->ofrecerRecuperacion();
        const QStringList mensajes = Dialogos::mensajesMostrados();
        QCOMPARE(mensajes.size(), 1);
        // Messages are kept as title, "|" and text.
        QVERIFY2(mensajes[0].startsWith(QStringLiteral("Registro de combate|El registro de combate "
                                                       "\"combate-20260101-000000-000-1.db\" no se puede leer (está dañado")),
                 qPrintable(mensajes[0]));
        QVERIFY(!QFile::exists(danada));
        QVERIFY(QFile::exists(danada + QStringLiteral(".danada")));
        atacar(*w, 40);
        // Start and attack: the console records in a new database even though it found a damaged
        // one.
        QCOMPARE(w->registro()->almacen()->leerDiario().size(), 2U);
    }

    void soloSeConservanVeinteTerminados() {
        for (int i = 0; i < RegistroCombate::combatesConservados + 3; ++i) {
            auto w = consola();
            atacar(*w, 40);
            DISPARAR(*w, "CerrarGrupo1");
            DISPARAR(*w, "Archivo_Salir");
        }
        auto w = consola();
        // Three more fights are finished than are kept. What remains is the number kept plus the
        // database of the console now running, which does not count as finished.
        QCOMPARE(basesDeDatos(carpeta()).size(), RegistroCombate::combatesConservados + 1);
    }

    void memoriaAcotadaYDeshacerHastaElPrincipio() {
        auto w = consola();
        abrirYElegir(*w);
        const QString inicio = estadoVisible(*w);
        const int ordenes = 2 * RegistroCombate::instantaneasEnMemoria + 30;
        for (int i = 0; i < ordenes; ++i) {
            // Every tenth command ends the round (i = 9, 19, …); the others attack with rolls from
            // 10 to 48, so i = 10 rolls 20. Mixed commands make a snapshot read back out of order
            // more likely to show.
            if (i % 10 == 9) {
                w->BotonEndAsaltoClick();
            } else {
                atacar(*w, 10 + i % 40);
            }
        }
        CPila& pila = w->estado().pilaDeshacer;
        // One more than the commands given, for the opening of the group.
        QCOMPARE(pila.getTamanyo(), ordenes + 1);
        QCOMPARE(pila.enMemoria(), RegistroCombate::instantaneasEnMemoria);
        // Undo reads the older snapshots back, in order, down to the group as opened.
        for (int i = 0; i < ordenes; ++i) DISPARAR(*w, "Editar_Deshacer");
        QCOMPARE(estadoVisible(*w), inicio);
        for (int i = 0; i < ordenes; ++i) DISPARAR(*w, "Editar_Rehacer");
        // Exactly as many redos as undos empty the redo stack, so no step was lost or doubled on
        // the way down.
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Editar_Rehacer"))->isEnabled());
        QVERIFY(w->estado().pilaRehacer.enMemoria() <= RegistroCombate::instantaneasEnMemoria);
    }

    void elProgramaMuertoConSigkillSeRecupera() {
        // Both child processes get this folder as their data home, so the second finds the
        // database the first left, and the user's own data is not touched.
        const QString xdg = datos_.filePath(QStringLiteral("sigkill"));
        QDir().mkpath(xdg);
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("XDG_DATA_HOME"), xdg);
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

        QProcess primera;
        primera.setProcessEnvironment(entorno);
        primera.setWorkingDirectory(xdg);
        primera.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--combatir"), xdg});
        QVERIFY(primera.waitForStarted());
        QStringList estados;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            // Several lines can arrive together, and waitForReadyRead only reports new data, so
            // lines already received are taken first. A silent second is no failure while the
            // child still runs.
            if (!primera.canReadLine() && !primera.waitForReadyRead(1000)) {
                if (primera.state() == QProcess::NotRunning) break;
                continue;
            }
            // readLine keeps the newline, which chopped(1) takes off; further down, mid(7) drops
            // the seven characters of "estado ".
            const QString linea = QString::fromUtf8(primera.readLine()).chopped(1);
            if (linea == QStringLiteral("listo")) break;
            if (linea.startsWith(QStringLiteral("estado "))) estados << linea.mid(7);
        }
        QCOMPARE(estados.size(), 6);
        // The child must still be alive here, or the kill would prove nothing.
        QCOMPARE(primera.state(), QProcess::Running);
        // Mid-fight, nothing closed or written on the way out.
        ::kill(static_cast<pid_t>(primera.processId()), SIGKILL);
        QVERIFY(primera.waitForFinished(10000));
        QCOMPARE(primera.exitStatus(), QProcess::CrashExit);

        QProcess segunda;
        segunda.setProcessEnvironment(entorno);
        segunda.setWorkingDirectory(xdg);
        segunda.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--recuperar"), xdg});
        QVERIFY(segunda.waitForFinished(60000));
        const QStringList lineas = QString::fromUtf8(segunda.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(segunda.exitCode(), 0);
        QVERIFY(lineas.size() >= 5);
        QVERIFY2(lineas[0].startsWith(QStringLiteral("pregunta La consola no se cerró correctamente. ¿Recuperar el "
                                                     "combate (asalto 1, Goblin, ")),
                 qPrintable(lineas[0]));
        QCOMPARE(lineas[1], QStringLiteral("botones Sí/No"));
        // The last state said before the kill is the one after the undo, so the ended round is not
        // in it; for the same reason the question speaks of round 1.
        QCOMPARE(lineas[2], QStringLiteral("recuperado ") + estados[5]);
        QCOMPARE(lineas[3], QStringLiteral("rehacer sí"));  // the undone round end can be redone
        // Undo works back through the fight as before the kill.
        QCOMPARE(lineas[4], QStringLiteral("deshecho ") + estados[2]);
        // estados[5] shows the fight as it was after the third attack, so the first undo leads to
        // estados[2], after the second, and the next ones to estados[1] and estados[0].
        QCOMPARE(lineas[5], QStringLiteral("deshecho ") + estados[1]);
        QCOMPARE(lineas[6], QStringLiteral("deshecho ") + estados[0]);
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && (std::strcmp(argv[1], "--combatir") == 0 || std::strcmp(argv[1], "--recuperar") == 0)) {
        // Qt is told of the program name alone, so it does not see the two private arguments.
        // QApplication keeps a reference to this count, which therefore has to live as long as
        // app.
        int uno = 1;
        QApplication app(uno, argv);
        Dialogos::setModoPrueba(true);
        return std::strcmp(argv[1], "--combatir") == 0 ? combatir(app, QString::fromLocal8Bit(argv[2])) : recuperar(app);
    }
    QApplication app(argc, argv);
    PruebaRegistro prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_registro_combate.moc"
