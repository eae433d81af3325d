// The combat journal through the real windows: the journal window (its table,
// filters, search, detail, summary and exports), the question at start-up
// after a console died with its "Sí" and "No" and the table it brings back,
// damaged and newer databases, two consoles at once, a store that fills up
// mid-fight, an undo the store cannot give back; and the whole program killed
// with SIGKILL mid-fight and started again, or right after its start.
#include <QAccessible>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <sqlite3.h>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

#include "diario/diario.h"
#include "diario/textos.h"
#include "files/archivo_grupo.h"
#include "tests/comun/otro_usuario.h"
#include "tests/ui/comun/principal_comun.h"
#include "tests/ui/comun/vidas_programa.h"
#include "ui/principal/arranque.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/base/libro_paginas.h"
#include "ui/servicios/gestor_diario.h"
#include "ui/ventanas/ventana_opciones.h"
#include "ui/ventanas/ventana_diario.h"

using namespace principal_pruebas;

namespace {

// A group file of two: "Goblin" and "Troll".
QString archivoDeGrupo(const QString& carpeta) {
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

QString enUnaLinea(QString t) { return t.replace(QLatin1Char('\n'), QLatin1Char('/')); }

QString estadoVisible(const TInterfazPrincipal& w) {
    return enUnaLinea(panel(w, 1)) + QLatin1Char('|') + enUnaLinea(panel(w, 2)) + QLatin1Char('|') + w.textoEstado(0);
}

QStringList basesDeDatos(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("combate-*.db")}, QDir::Files, QDir::Name);
}

// ---- The two lives of the program for the SIGKILL test, each its own process ----

// Opens a group, fights, undoes once, says each state, then waits to be killed.
int combatir(QApplication& app, const QString& carpeta) {
    return arrancarVigilando(app, [&] {
        TInterfazPrincipal* w = ventanaPrincipal();
        if (w == nullptr || QApplication::activeModalWidget() != nullptr) return false;
        if (!w->abrirGrupo(archivoDeGrupo(carpeta))) std::_Exit(2);
        hijo<QAbstractButton>(*w, QStringLiteral("BotonEnemigo1"))->click();
        decir(QStringLiteral("estado ") + estadoVisible(*w));
        for (int tirada : {40, 75, 120}) {
            atacar(*w, tirada);
            decir(QStringLiteral("estado ") + estadoVisible(*w));
        }
        w->BotonEndAsaltoClick();
        decir(QStringLiteral("estado ") + estadoVisible(*w));
        w->findChild<QAction*>(QStringLiteral("Editar_Deshacer"))->trigger();
        decir(QStringLiteral("estado ") + estadoVisible(*w));
        decir(QStringLiteral("listo"));
        return true;
    });
}

// Answers "Sí" to the question, then says what shows and undoes to the bottom.
int recuperar(QApplication& app) {
    return recuperarYSeguir(
        app,
        [](QMessageBox& pregunta) {
            decir(QStringLiteral("pregunta ") + pregunta.text());
            decir(QStringLiteral("botones ") + pregunta.findChild<QPushButton*>(QStringLiteral("BotonSi"))->text() +
                  QLatin1Char('/') + pregunta.findChild<QPushButton*>(QStringLiteral("BotonNo"))->text());
        },
        [](TInterfazPrincipal& w) {
            decir(QStringLiteral("recuperado ") + estadoVisible(w));
            auto* deshacer = w.findChild<QAction*>(QStringLiteral("Editar_Deshacer"));
            auto* rehacer = w.findChild<QAction*>(QStringLiteral("Editar_Rehacer"));
            decir(QStringLiteral("rehacer ") + (rehacer->isEnabled() ? QStringLiteral("sí") : QStringLiteral("no")));
            const std::size_t entradas = w.gestorDiario()->entradas().size();
            while (deshacer->isEnabled()) {
                deshacer->trigger();
                decir(QStringLiteral("deshecho ") + estadoVisible(w));
            }
            decir(QStringLiteral("entradas %1").arg(entradas));
        });
}

// Opens a group, gives its enemies stun and parry counters, saves it (which
// clears them), says what the panels show, then waits to be killed.
int guardarYMorir(QApplication& app, const QString& carpeta) {
    return arrancarVigilando(app, [&] {
        TInterfazPrincipal* w = ventanaPrincipal();
        if (w == nullptr || QApplication::activeModalWidget() != nullptr) return false;
        if (!w->abrirGrupo(archivoDeGrupo(carpeta))) std::_Exit(2);
        hijo<QAbstractButton>(*w, QStringLiteral("BotonEnemigo1"))->click();
        atacar(*w, 75);
        w->grupo()[1].asaltosAturdido = 2;
        w->grupo()[1].asaltosSinParar = 1;
        w->grupo()[2].asaltosDebeParar = 3;
        w->mostrarEnemigo(1);
        w->mostrarEnemigo(2);
        decir(QStringLiteral("antes ") + estadoVisible(*w));
        Dialogos::setSiguienteArchivo(carpeta + QStringLiteral("/guardado.pnj"));
        if (!w->Archivo_GuardarGrupoClick()) std::_Exit(3);
        decir(QStringLiteral("estado ") + estadoVisible(*w));
        decir(QStringLiteral("listo"));
        return true;
    });
}

// Fights; the store's files are removed mid-fight; fights on, says what the
// status bar and the sign say once the console has noticed, and again once it
// goes on in a new store; then waits to be killed.
int borrarYSeguir(QApplication& app, const QString& carpeta) {
    int fase = 0;
    QElapsedTimer reloj;
    return arrancarVigilando(app, [&] {
        TInterfazPrincipal* w = ventanaPrincipal();
        if (w == nullptr || QApplication::activeModalWidget() != nullptr) return false;
        auto* senal = hijo<QLabel>(*w, QStringLiteral("IndicadorDiario"));
        if (fase == 0) {
            if (!w->abrirGrupo(archivoDeGrupo(carpeta))) std::_Exit(2);
            hijo<QAbstractButton>(*w, QStringLiteral("BotonEnemigo1"))->click();
            for (int i = 0; i < 3; ++i) atacar(*w, 20 + i);
            const QString db = w->gestorDiario()->archivo();
            for (const QString& f : {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"), db + QStringLiteral(".lock")})
                QFile::remove(f);
            for (int i = 0; i < 17; ++i) atacar(*w, 10 + i);
            decir(QStringLiteral("borrado"));
            reloj.start();
            fase = 1;
            return false;
        }
        if (fase == 1) {
            if (!senal->isVisible()) {
                if (reloj.elapsed() > 10000) std::_Exit(4);
                return false;
            }
            decir(QStringLiteral("aviso %1 ms").arg(reloj.elapsed()));
            decir(QStringLiteral("barra ") + w->statusBar()->currentMessage());
            decir(QStringLiteral("señal ") + QAccessible::queryAccessibleInterface(senal)->text(QAccessible::Description));
            fase = 2;
            return false;
        }
        if (senal->isVisible()) {
            if (reloj.elapsed() > 20000) std::_Exit(5);
            return false;
        }
        decir(QStringLiteral("sigue ") + w->statusBar()->currentMessage());
        decir(QStringLiteral("mensajes ") + Dialogos::mensajesMostrados().join(QLatin1Char('#')));
        decir(QStringLiteral("estado ") + estadoVisible(*w));
        decir(QStringLiteral("listo"));
        return true;
    });
}

// Says, once the main window is up and the start-up's messages are shown,
// what they said and whether the warning sign is on.
int arrancarYDecirAvisos(QApplication& app) {
    int intentos = 0;
    return arrancarVigilando(app, [&] {
        TInterfazPrincipal* w = ventanaPrincipal();
        if (w == nullptr || QApplication::activeModalWidget() != nullptr || ++intentos < 50) return false;
        auto* senal = hijo<QLabel>(*w, QStringLiteral("IndicadorDiario"));
        decir(QStringLiteral("mensajes ") + Dialogos::mensajesMostrados().join(QLatin1Char('#')));
        decir(QStringLiteral("señal ") + (senal->isVisible() ? QStringLiteral("sí ") : QStringLiteral("no ")) +
              QAccessible::queryAccessibleInterface(senal)->text(QAccessible::Description));
        QCoreApplication::exit(0);
        return true;
    });
}

// Answers "No" to every question about an unfinished fight, saying each.
int responderNoATodo(QApplication& app) {
    int intentos = 0;
    return arrancarVigilando(app, [&] {
        if (auto* pregunta = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            intentos = 0;
            decir(QStringLiteral("pregunta ") + pregunta->text() + QStringLiteral(" | ") + pregunta->informativeText());
            auto* no = pregunta->findChild<QPushButton*>(QStringLiteral("BotonNo"));
            QTimer::singleShot(0, no, [no] { no->click(); });
            return false;
        }
        if (++intentos < 100) return false;
        decir(QStringLiteral("fin"));
        QCoreApplication::exit(0);
        return true;
    });
}

// Says so once the main window is up (and a question would have come), then waits to be killed.
int arrancarSolo(QApplication& app) {
    return arrancarVigilando(app, [] {
        if (ventanaPrincipal() == nullptr) return false;
        QTimer::singleShot(200, [] { decir(QStringLiteral("listo")); });
        return true;
    });
}

// Says whether a question came within a second and a half.
int arrancarSinPregunta(QApplication& app) {
    int intentos = 0;
    return arrancarVigilando(app, [&] {
        if (auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            decir(QStringLiteral("pregunta ") + caja->text());
            std::_Exit(1);
        }
        if (++intentos < 75) return false;
        decir(QStringLiteral("sin pregunta"));
        QCoreApplication::exit(0);
        return true;
    });
}

// What the journal window's table gives a screen reader: each row's cells.
QStringList filasAccesibles(TVentanaDiario& v) {
    QStringList r;
    // The offscreen platform runs no screen reader, so Qt sends the table no
    // news of its model: a fresh interface reads it as one would.
    if (QAccessibleInterface* viejo = QAccessible::queryAccessibleInterface(v.tabla()))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(viejo));
    QAccessibleInterface* tabla = QAccessible::queryAccessibleInterface(v.tabla());
    if (tabla == nullptr || tabla->tableInterface() == nullptr) return {QStringLiteral("<sin tabla accesible>")};
    QAccessibleTableInterface* t = tabla->tableInterface();
    for (int f = 0; f < t->rowCount(); ++f) {
        QStringList celdas;
        for (int c = 0; c < t->columnCount(); ++c) {
            QAccessibleInterface* celda = t->cellAt(f, c);
            celdas << (celda != nullptr ? celda->text(QAccessible::Name) : QStringLiteral("?"));
        }
        r << celdas.join(QLatin1Char('|'));
    }
    return r;
}

QString leerArchivo(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<no se puede leer>");
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class PruebaDiario : public QObject {
    Q_OBJECT

    QTemporaryDir datos_;
    QString carpeta() const { return datos_.filePath(QStringLiteral("combates")); }

    // A main window recording into the test's folder.
    std::unique_ptr<TInterfazPrincipal> consola() {
        auto w = std::make_unique<TInterfazPrincipal>(proveedorPrueba());
        w->setGestorDiario(new GestorDiario(carpeta(), w.get()));
        w->show();
        return w;
    }
    // The group open and enemy 1 selected.
    void abrirYElegir(TInterfazPrincipal& w) {
        QVERIFY(w.abrirGrupo(archivoDeGrupo(datos_.path())));
        hijo<QAbstractButton>(w, QStringLiteral("BotonEnemigo1"))->click();
    }
    void vaciar() { QDir(carpeta()).removeRecursively(); }
    // Answers "Sí" to the recovery question.
    static void recuperar(TInterfazPrincipal& w) {
        AlAbrirse alAbrirse([](QWidget* modal) {
            if (auto* si = modal->findChild<QPushButton*>(QStringLiteral("BotonSi"))) si->click();
        });
        w.ofrecerRecuperacion();
        QVERIFY(alAbrirse.abierta());
    }
    // "Opciones de BD": the second item and "Aceptar".
    static void dividirBD(TInterfazPrincipal& w) {
        AlAbrirse alAbrirse([](QWidget* modal) {
            modal->findChild<QAbstractButton*>(QStringLiteral("RadioDividirBD1"))->click();
            modal->findChild<QAbstractButton*>(QStringLiteral("BotonAceptar"))->click();
        });
        DISPARAR(w, "Archivo_Opciones");
        QVERIFY(alAbrirse.abierta());
    }

private slots:
    void initTestCase() {
        Dialogos::setModoPrueba(true);
        QVERIFY(datos_.isValid());
        // The windows create their data files in the working folder.
        QVERIFY(QDir::setCurrent(datos_.path()));
    }
    void init() {
        Dialogos::mensajesMostrados();
        vaciar();
    }

    void ventanaDelDiario() {
        auto w = consola();
        abrirYElegir(*w);
        atacar(*w, 75);
        QVERIFY(!w->findChild<TVentanaDiario*>());
        // Ctrl+R opens it, with the focus in the roll field.
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        hijo<QWidget>(*w, QStringLiteral("EditResultado"))->setFocus();
        QTest::keyClick(hijo<QWidget>(*w, QStringLiteral("EditResultado")), Qt::Key_R, Qt::ControlModifier);
        TVentanaDiario* v = w->findChild<TVentanaDiario*>();
        QVERIFY(v != nullptr);
        QVERIFY(v->isVisible());
        QVERIFY(!v->isModal());
        QCOMPARE(v->windowTitle(), QStringLiteral("Registro de combate"));

        // A table a screen reader reads cell by cell: Hora, Asalto, Enemigo,
        // Orden, Tecleado, Resultado, Cambios; the date where it changes.
        QStringList filas = filasAccesibles(*v);
        QCOMPARE(filas.size(), 3);  // start, open, attack
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\|0\\|—\\|Consola iniciada\\|"))
                     .match(filas[0])
                     .hasMatch(),
                 qPrintable(filas[0]));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\|1\\|—\\|Abrir Grupo\\|grupo.pnj\\|Grupo abierto: "
                                                   "grupo.pnj, 2 enemigos: Goblin, Troll\\|"))
                     .match(filas[1])
                     .hasMatch(),
                 qPrintable(filas[1]));
        QVERIFY2(filas[2].endsWith(QStringLiteral("|1|Goblin (1)|Atacar|75|5 Puntos de Vida y un crítico C de corte\nTirada 75; "
                                                  "BD +0; total 75; columna TA 9; arma Arco Largo; celda: 5 PV, crítico C "
                                                  "de corte|PV 40 → 35")),
                 qPrintable(filas[2]));
        QCOMPARE(QAccessible::queryAccessibleInterface(v->tabla())->text(QAccessible::Name),
                 QStringLiteral("Entradas del diario de combate"));
        // The chosen row's detail: a group presented, enemy by enemy.
        v->tabla()->selectRow(1);
        const QString detalle = hijo<QPlainTextEdit>(*v, QStringLiteral("DetalleDiario"))->toPlainText();
        QVERIFY2(detalle.contains(QStringLiteral("Enemigos:\n  Goblin (1): PV 40, PV máximos 40,")), qPrintable(detalle));
        QVERIFY(detalle.contains(QStringLiteral("  Troll (2): PV 60,")));

        // Kept up to date while open; an undo strikes and names, a redo unstrikes.
        w->BotonEndAsaltoClick();
        QVERIFY(filasAccesibles(*v).last().contains(QStringLiteral("|2|—|Otro Asalto|")));
        DISPARAR(*w, "Editar_Deshacer");
        filas = filasAccesibles(*v);
        QCOMPARE(filas.size(), 5);
        QVERIFY2(filas[3].contains(QStringLiteral("|Otro Asalto (deshecha)|")), qPrintable(filas[3]));
        QVERIFY(!filas[2].contains(QStringLiteral("(deshecha)")));
        QVERIFY2(filas[4].endsWith(QStringLiteral("|Deshacer||Deshace: Otro Asalto|Asalto 2 → 1")), qPrintable(filas[4]));
        QCOMPARE(v->tabla()->model()->index(3, 3).data(Qt::FontRole).value<QFont>().strikeOut(), true);
        DISPARAR(*w, "Editar_Rehacer");
        QVERIFY(!filasAccesibles(*v).join(QLatin1Char('\n')).contains(QStringLiteral("(deshecha)")));

        // Filters: by enemy (named by their labels), by round, and a search.
        auto* enemigos = hijo<QComboBox>(*v, QStringLiteral("FiltroEnemigoDiario"));
        auto* asaltos = hijo<QComboBox>(*v, QStringLiteral("FiltroAsaltoDiario"));
        auto* busqueda = hijo<QLineEdit>(*v, QStringLiteral("BusquedaDiario"));
        // On Linux a list is read by its current item and labelled by its label.
        auto etiqueta = [](QWidget* lista) {
            const auto r = QAccessible::queryAccessibleInterface(lista)->relations(QAccessible::Label);
            return r.isEmpty() ? QString() : r.first().first->text(QAccessible::Name);
        };
        QCOMPARE(etiqueta(enemigos), QStringLiteral("Enemigo:"));
        QCOMPARE(etiqueta(asaltos), QStringLiteral("Asalto:"));
        QCOMPARE(QAccessible::queryAccessibleInterface(busqueda)->text(QAccessible::Name), QStringLiteral("Buscar:"));
        QCOMPARE(enemigos->count(), 3);  // everyone, Goblin, Troll
        enemigos->setCurrentIndex(enemigos->findText(QStringLiteral("Goblin (1)")));
        QStringList ordenes;
        for (const FilaDiario& f : v->filas()) ordenes << QString::fromStdString(f.orden);
        QCOMPARE(ordenes, (QStringList{QStringLiteral("Abrir Grupo"), QStringLiteral("Atacar")}));
        enemigos->setCurrentIndex(0);
        asaltos->setCurrentIndex(asaltos->findText(QStringLiteral("2")));
        QCOMPARE(v->filas().size(), 2U);  // the round end and its redo
        asaltos->setCurrentIndex(0);
        teclear(busqueda, QStringLiteral("crítico c"));
        QCOMPARE(v->filas().size(), 1U);
        QCOMPARE(v->filas()[0].orden, std::string("Atacar"));
        busqueda->clear();

        // The summary of the fight, in its own tab.
        auto* resumen = hijo<QTableWidget>(*v, QStringLiteral("ResumenDiario"));
        QCOMPARE(resumen->rowCount(), 2);
        QCOMPARE(resumen->item(0, 0)->text(), QStringLiteral("Goblin (1)"));
        QCOMPARE(resumen->item(0, 1)->text(), QStringLiteral("5 PV"));
        QCOMPARE(QAccessible::queryAccessibleInterface(resumen)->text(QAccessible::Name),
                 QStringLiteral("Resumen del combate"));

        // Markdown over a longer file that was there: replaced whole, as a group file is saved.
        const QString md = datos_.filePath(QStringLiteral("diario.md"));
        {
            QFile f(md);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(200000, 'z'));
        }
        Dialogos::setSiguienteArchivo(md);
        hijo<QPushButton>(*v, QStringLiteral("BotonGuardarMarkdown"))->click();
        const QString contenido = leerArchivo(md);
        QVERIFY(contenido.startsWith(QStringLiteral("# Diario de combate\n\nExportado el ")));
        QVERIFY(!contenido.contains(QLatin1Char('z')));
        QVERIFY(contenido.contains(QStringLiteral("| Goblin (1) | 5 PV | 0 | 0 | no |")));
        QVERIFY(contenido.contains(QStringLiteral(" · Goblin (1) · Atacar \\[75\\]\n  - 5 Puntos de Vida y un crítico C de corte\n")));
        QVERIFY(!contenido.contains(datos_.path()));
        QVERIFY(QDir(datos_.path()).entryList({QStringLiteral(".diario.md.temporal-*")}, QDir::Hidden | QDir::Files).isEmpty());
        // CSV for a spreadsheet.
        const QString csv = datos_.filePath(QStringLiteral("diario.csv"));
        Dialogos::setSiguienteArchivo(csv);
        hijo<QPushButton>(*v, QStringLiteral("BotonGuardarCsv"))->click();
        const QString tabla = leerArchivo(csv);
        {
            QFile f(csv);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.read(3) == QByteArray("\xEF\xBB\xBF"));  // UTF-8, said to the spreadsheet
        }
        QVERIFY(tabla.contains(QStringLiteral("\r\nFecha;Hora;Asalto;Enemigo;Orden;Tecleado;Resultado;Cambios;Estado\r\n")));
        QVERIFY(tabla.contains(QStringLiteral(";Goblin (1);Atacar;75;\"5 Puntos de Vida")));

        // Esc closes it.
        QApplication::setActiveWindow(v);
        QTest::keyClick(v, Qt::Key_Escape);
        QVERIFY(!v->isVisible());
    }

    void recuperarTrasCaida() {
        QString antes;
        QStringList pasos;
        {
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
        QVERIFY(w->gestorDiario()->pendiente() != nullptr);
        QString texto;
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
        QVERIFY(hijo<QAbstractButton>(*w, QStringLiteral("BotonEnemigo1"))->isChecked());
        // A fight taken up has nothing to offer a first start.
        w->ofrecerBienvenida();
        QVERIFY(w->bienvenida() == nullptr);
        // Undo goes back through the whole fight.
        DISPARAR(*w, "Editar_Deshacer");
        DISPARAR(*w, "Editar_Deshacer");
        DISPARAR(*w, "Editar_Deshacer");
        QCOMPARE(estadoVisible(*w), pasos[0]);
        // The journal goes on in the recovered fight's database: one file left.
        QCOMPARE(basesDeDatos(carpeta()).size(), 1);
        w->Ver_DiarioClick();
        QVERIFY(filasAccesibles(*w->ventanaDiario()).join(QLatin1Char('\n')).contains(QStringLiteral("|Atacar (deshecha)|130|")));
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    // The table comes back as it was: the BD option as "Aceptar" leaves it
    // (attacker buttons shown, enemy buttons narrower, the options window
    // showing it), the attacker counts, the weapon page, the boxes, the cover
    // and the typed values; the next attack then gives what it would have
    // given without the crash.
    void laMesaVuelveTrasLaCaida() {
        auto prepararMesa = [this](TInterfazPrincipal& w) {
            QVERIFY(w.abrirGrupo(archivoDeGrupo(datos_.path())));
            w.grupo()[1].bd = w.grupo()[1].bdAtaque = 50;
            w.grupo()[1].bdFija = 10;
            w.grupo()[1].pv = w.grupo()[1].pvMax = 500;
            w.mostrarEnemigo(1);
            dividirBD(w);
            auto* boton = hijo<QWidget>(w, QStringLiteral("name1"));
            for (int i = 0; i < 3; ++i) QTest::mouseClick(boton, Qt::LeftButton);
            hijo<QAbstractButton>(w, QStringLiteral("BotonEnemigo1"))->click();
            hijo<LibroPaginas>(w, QStringLiteral("LibroArmas"))->setCurrentIndex(8);
            hijo<QCheckBox>(w, QStringLiteral("BoxDerribado"))->click();
            hijo<QAbstractButton>(w, QStringLiteral("GrupoParapeto1"))->click();
            atacar(w, 70);
            // Chosen and typed after the last command: saved a moment later with the table.
            hijo<QAbstractButton>(w, QStringLiteral("BotonP"))->click();
            hijo<QAbstractButton>(w, QStringLiteral("BotonD"))->click();
            hijo<CampoNumerico>(w, QStringLiteral("EditCritico"))->setValor(77);
            hijo<CampoNumerico>(w, QStringLiteral("EditResultado"))->setValor(70);
            QTest::qWait(400);
        };
        // Without the crash: the same table, a second attack.
        QString sinCaida, pistaSinCaida;
        {
            auto w = std::make_unique<TInterfazPrincipal>(proveedorPrueba());
            w->show();
            prepararMesa(*w);
            atacar(*w, 70);
            sinCaida = estadoVisible(*w) + hijo<QLineEdit>(*w, QStringLiteral("ResultadoAtaque"))->text();
            pistaSinCaida = hijo<QLineEdit>(*w, QStringLiteral("ResultadoAtaque"))->toolTip();
        }
        {
            auto w = consola();
            prepararMesa(*w);
        }
        auto w = consola();
        recuperar(*w);
        QCOMPARE(w->getOpcionBD(), 1);
        QVERIFY(w->ventanaOpciones()->itemElegido() == 1);
        for (int n = 1; n <= numEnemigos; ++n) {
            QVERIFY(hijo<QWidget>(*w, QStringLiteral("name%1").arg(n))->isVisible());
            QCOMPARE(hijo<QWidget>(*w, QStringLiteral("BotonEnemigo%1").arg(n))->width(), 81);
        }
        QCOMPARE(hijo<QAbstractButton>(*w, QStringLiteral("name1"))->text(), QStringLiteral("3"));
        QCOMPARE(hijo<LibroPaginas>(*w, QStringLiteral("LibroArmas"))->currentIndex(), 8);
        QVERIFY(hijo<QCheckBox>(*w, QStringLiteral("BoxDerribado"))->isChecked());
        QVERIFY(hijo<QAbstractButton>(*w, QStringLiteral("GrupoParapeto1"))->isChecked());
        QVERIFY(hijo<QAbstractButton>(*w, QStringLiteral("BotonP"))->isChecked());
        QVERIFY(hijo<QAbstractButton>(*w, QStringLiteral("BotonD"))->isChecked());
        QCOMPARE(hijo<CampoNumerico>(*w, QStringLiteral("EditCritico"))->valor(), 77);
        QCOMPARE(hijo<CampoNumerico>(*w, QStringLiteral("EditResultado"))->valor(), 70);
        QTest::mouseClick(hijo<QAbstractButton>(*w, QStringLiteral("BotonAtacar")), Qt::LeftButton);
        QCOMPARE(estadoVisible(*w) + hijo<QLineEdit>(*w, QStringLiteral("ResultadoAtaque"))->text(), sinCaida);
        QCOMPARE(hijo<QLineEdit>(*w, QStringLiteral("ResultadoAtaque"))->toolTip(), pistaSinCaida);
        QVERIFY2(pistaSinCaida.contains(QStringLiteral("BD -23")), qPrintable(pistaSinCaida));
    }

    void combateLargoSeRecuperaConPocasEnMemoria() {
        // More commands than a console keeps in memory: recovery brings back
        // only the newest snapshots, and undo reads the older ones back.
        const int ordenes = GestorDiario::instantaneasEnMemoria + 20;
        QString inicio;
        {
            auto w = consola();
            abrirYElegir(*w);
            inicio = estadoVisible(*w);
            for (int i = 0; i < ordenes; ++i) w->BotonEndAsaltoClick();
        }
        auto w = consola();
        const Recuperacion* r = w->gestorDiario()->pendiente();
        QVERIFY(r != nullptr);
        QVERIFY(r->deshacer.tamanyo >= ordenes);
        QCOMPARE(r->deshacer.estados.size(), static_cast<std::size_t>(GestorDiario::instantaneasEnMemoria));
        QCOMPARE(r->estado.estado.asalto, ordenes + 1);
        recuperar(*w);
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
        QVERIFY(pagina > 1 && tamPagina > 0);
        {
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek((pagina - 1) * tamPagina));
            QCOMPARE(f.write(QByteArray(1, '\x00')), 1);
        }
        auto w = consola();
        QVERIFY(w->gestorDiario()->pendiente() == nullptr);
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
            QCOMPARE(panel(*w, 1), QStringLiteral("No disponible o\nEnemigo Muerto"));
            // Nothing on the table after "No": the ways onto it are offered, as
            // the start-up does once the question is answered.
            w->ofrecerBienvenida();
            QVERIFY(w->bienvenida() != nullptr);
        }
        // Kept for the journal, never offered again; the console that asked,
        // in which nothing happened, leaves nothing behind.
        auto w = consola();
        QVERIFY(w->gestorDiario()->pendiente() == nullptr);
        QCOMPARE(basesDeDatos(carpeta()).size(), 2);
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
        QVERIFY(w->gestorDiario()->pendiente() == nullptr);
    }

    void otraConsolaEnMarchaNoSeOfrece() {
        auto primera = consola();
        abrirYElegir(*primera);
        atacar(*primera, 40);
        // The first console runs on, its database locked: never offered.
        auto segunda = consola();
        QVERIFY(segunda->gestorDiario()->pendiente() == nullptr);
        QVERIFY(segunda->gestorDiario()->archivo() != primera->gestorDiario()->archivo());
        atacar(*segunda, 50);
        QCOMPARE(primera->gestorDiario()->entradas().size(), 3U);
        QCOMPARE(segunda->gestorDiario()->entradas().size(), 2U);
    }

    void baseDanadaSeApartaYSeAvisa() {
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
        QVERIFY2(mensajes[0].startsWith(QStringLiteral("Diario de combate|El diario de combate "
                                                       "\"combate-20260101-000000-000-1.db\" no se puede leer (está dañado")),
                 qPrintable(mensajes[0]));
        QVERIFY(!QFile::exists(danada));
        QVERIFY(QFile::exists(danada + QStringLiteral(".danada")));
        atacar(*w, 40);
        QCOMPARE(w->gestorDiario()->entradas().size(), 2U);
    }

    void soloSeConservanVeinteTerminados() {
        for (int i = 0; i < GestorDiario::combatesConservados + 3; ++i) {
            auto w = consola();
            abrirYElegir(*w);
            atacar(*w, 40);
            DISPARAR(*w, "CerrarGrupo1");
            DISPARAR(*w, "Archivo_Salir");
        }
        auto w = consola();
        QCOMPARE(basesDeDatos(carpeta()).size(), GestorDiario::combatesConservados + 1);
    }

    void memoriaAcotadaYDeshacerHastaElPrincipio() {
        auto w = consola();
        abrirYElegir(*w);
        const QString inicio = estadoVisible(*w);
        const int ordenes = 2 * GestorDiario::instantaneasEnMemoria + 30;
        for (int i = 0; i < ordenes; ++i) {
            if (i % 10 == 9) {
                w->BotonEndAsaltoClick();
            } else {
                atacar(*w, 10 + i % 40);
            }
        }
        CPila& pila = w->estado().pilaDeshacer;
        QCOMPARE(pila.getTamanyo(), ordenes + 1);
        QCOMPARE(pila.enMemoria(), GestorDiario::instantaneasEnMemoria);
        // Undo reads the older snapshots back, in order, down to the group as opened.
        for (int i = 0; i < ordenes; ++i) DISPARAR(*w, "Editar_Deshacer");
        QCOMPARE(estadoVisible(*w), inicio);
        for (int i = 0; i < ordenes; ++i) DISPARAR(*w, "Editar_Rehacer");
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Editar_Rehacer"))->isEnabled());
        QVERIFY(w->estado().pilaRehacer.enMemoria() <= GestorDiario::instantaneasEnMemoria);
    }

    // The disk fills up mid-fight: said at once in the status bar and once in
    // a message; play and undo go on; when there is room again the store gets
    // what it missed and the console says so.
    void elDiscoSeLlenaEnPlenoCombate() {
        auto w = consola();
        abrirYElegir(*w);
        QStringList pasos{estadoVisible(*w)};
        for (int i = 0; i < 3; ++i) {
            atacar(*w, 40 + i);
            pasos << estadoVisible(*w);
        }
        bd::Conexion& db = w->gestorDiario()->almacen()->conexion();
        db.ejecutar("PRAGMA max_page_count=" + std::to_string(db.entero("PRAGMA page_count")));
        for (int i = 0; i < 20 && w->gestorDiario()->guardando(); ++i) {
            atacar(*w, 50 + i);
            pasos << estadoVisible(*w);
        }
        QVERIFY(!w->gestorDiario()->guardando());
        const QString mensaje = QStringLiteral("El combate ya no se guarda: el disco está lleno (database or disk is "
                                               "full). Si la consola se cierra de golpe, se perderá lo que haga desde "
                                               "ahora.");
        QCOMPARE(w->statusBar()->currentMessage(), mensaje);
        auto* indicador = hijo<QLabel>(*w, QStringLiteral("IndicadorDiario"));
        QVERIFY(indicador->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(indicador)->text(QAccessible::Name),
                 QStringLiteral("El combate no se guarda"));
        QCOMPARE(QAccessible::queryAccessibleInterface(indicador)->text(QAccessible::Description), mensaje);
        QTest::qWait(0);
        for (int i = 0; i < 3; ++i) {
            atacar(*w, 60 + i);
            pasos << estadoVisible(*w);
        }
        QCOMPARE(Dialogos::mensajesMostrados(), QStringList{QStringLiteral("Diario de combate|") + mensaje});
        // The journal shows what waits, marked.
        w->Ver_DiarioClick();
        TVentanaDiario* v = w->ventanaDiario();
        QVERIFY(filasAccesibles(*v).last().contains(QStringLiteral("|Atacar (sin guardar)|62|")));
        QVERIFY(hijo<QLabel>(*v, QStringLiteral("AvisoDiario"))->isVisible());
        // Undo, whole, from memory.
        for (qsizetype i = pasos.size() - 2; i >= pasos.size() - 6; --i) {
            DISPARAR(*w, "Editar_Deshacer");
            QCOMPARE(estadoVisible(*w), pasos[i]);
        }
        // Room again.
        db.ejecutar("PRAGMA max_page_count=1000000");
        w->gestorDiario()->revisar();
        QVERIFY(w->gestorDiario()->guardando());
        QVERIFY(!indicador->isVisible());
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("El combate vuelve a guardarse; el diario tiene lo hecho mientras no se guardaba."));
        QVERIFY(!filasAccesibles(*v).join(QLatin1Char('\n')).contains(QStringLiteral("sin guardar")));
        QVERIFY(!hijo<QLabel>(*v, QStringLiteral("AvisoDiario"))->isVisible());
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    // A store that takes no more writes at all is left for a new one when
    // writing works again; the old one, which could not be closed, is set
    // aside, and the game master is told so, not only at the next start.
    void unDiarioNuevoDiceQueApartaElViejo() {
        auto w = consola();
        abrirYElegir(*w);
        atacar(*w, 40);
        const QString viejo = w->gestorDiario()->archivo();
        w->gestorDiario()->almacen()->conexion().ejecutar("PRAGMA query_only=1");
        atacar(*w, 41);
        QVERIFY(!w->gestorDiario()->guardando());
        QTest::qWait(0);
        Dialogos::mensajesMostrados();
        w->gestorDiario()->revisar();
        QVERIFY(w->gestorDiario()->guardando());
        QVERIFY(w->gestorDiario()->archivo() != viejo);
        QVERIFY(w->statusBar()->currentMessage().startsWith(QStringLiteral("El combate vuelve a guardarse, en un diario nuevo")));
        QTest::qWait(0);
        const QStringList mostrados = Dialogos::mensajesMostrados();
        QCOMPARE(mostrados.size(), 1);
        QVERIFY2(mostrados[0].startsWith(QStringLiteral("Diario de combate|El diario de combate anterior \"")) &&
                     mostrados[0].contains(QStringLiteral("no se ha podido cerrar")),
                 qPrintable(mostrados[0]));
        QVERIFY(QFileInfo::exists(viejo + QStringLiteral(".danada")));
    }

    // Killed while its store was full, a console comes back as it was at its
    // last record, undo included: never a state it did not have.
    void laCaidaConElDiscoLlenoNoInventaNada() {
        QStringList pasos;
        int guardados = 0;
        {
            auto w = consola();
            abrirYElegir(*w);
            pasos << estadoVisible(*w);
            for (int i = 0; i < 4; ++i) {
                atacar(*w, 40 + i);
                pasos << estadoVisible(*w);
            }
            bd::Conexion& db = w->gestorDiario()->almacen()->conexion();
            db.ejecutar("PRAGMA max_page_count=" + std::to_string(db.entero("PRAGMA page_count")));
            // A command takes a few hundred bytes of the store: on until the limit is met.
            for (int i = 0; i < 8 || (i < 80 && w->gestorDiario()->guardando()); ++i) {
                atacar(*w, 60 + i % 8);
                if (w->gestorDiario()->guardando()) pasos << estadoVisible(*w);
            }
            QVERIFY(!w->gestorDiario()->guardando());
            guardados = static_cast<int>(pasos.size());
        }
        Dialogos::mensajesMostrados();
        auto w = consola();
        recuperar(*w);
        QCOMPARE(estadoVisible(*w), pasos.last());
        for (int i = guardados - 2; i >= 0; --i) {
            DISPARAR(*w, "Editar_Deshacer");
            QCOMPARE(estadoVisible(*w), pasos[i]);
        }
        QVERIFY(!w->findChild<QAction*>(QStringLiteral("Editar_Deshacer"))->isEnabled());
    }

    // An undo whose snapshot the store cannot give back is refused with a
    // message, and the fight stays as it is.
    void deshacerIlegibleSeRechaza() {
        auto w = consola();
        abrirYElegir(*w);
        const int ordenes = GestorDiario::instantaneasEnMemoria + 6;
        for (int i = 0; i < ordenes; ++i) w->BotonEndAsaltoClick();
        {
            bd::Conexion db = bd::Conexion::abrir(QFile::encodeName(w->gestorDiario()->archivo()).toStdString(), false);
            db.ejecutar("UPDATE pila SET estado = zeroblob(3656) WHERE id = 3");
        }
        QString antes;
        for (int i = 0; i < ordenes && Dialogos::mensajesMostrados().isEmpty(); ++i) {
            antes = estadoVisible(*w);
            DISPARAR(*w, "Editar_Deshacer");
        }
        QCOMPARE(estadoVisible(*w), antes);
        QCOMPARE(w->textoEstado(0), QStringLiteral("  Asalto de combate número 4"));
        DISPARAR(*w, "Editar_Deshacer");
        QCOMPARE(Dialogos::mensajesMostrados(),
                 QStringList{QStringLiteral("Deshacer|No se puede deshacer: el paso guardado en el diario de combate no "
                                            "se puede leer. El combate sigue como estaba.")});
        QCOMPARE(estadoVisible(*w), antes);
    }

    void elProgramaMuertoConSigkillSeRecupera() {
        const QString xdg = carpetaNueva(datos_, "sigkill");
        QProcess primera;
        lanzar(primera, "--combatir", xdg);
        QVERIFY(primera.waitForStarted());
        const QStringList estados = conPrefijo(hastaQueDiga(primera, QStringLiteral("listo")), QStringLiteral("estado "));
        QCOMPARE(estados.size(), 6);
        QCOMPARE(primera.state(), QProcess::Running);
        // Mid-fight, nothing closed or written on the way out.
        QVERIFY(matarDeGolpe(primera));

        QProcess segunda;
        lanzar(segunda, "--recuperar", xdg);
        QVERIFY(segunda.waitForFinished(60000));
        const QStringList lineas = todoLoDicho(segunda);
        QCOMPARE(segunda.exitCode(), 0);
        QVERIFY(lineas.size() >= 5);
        QVERIFY2(lineas[0].startsWith(QStringLiteral("pregunta La consola no se cerró correctamente. ¿Recuperar el "
                                                     "combate (asalto 1, Goblin, ")),
                 qPrintable(lineas[0]));
        QCOMPARE(lineas[1], QStringLiteral("botones Sí/No"));
        QCOMPARE(lineas[2], QStringLiteral("recuperado ") + estados[5]);
        QCOMPARE(lineas[3], QStringLiteral("rehacer sí"));  // the undone round end can be redone
        // Undo works back through the fight as before the kill.
        QCOMPARE(lineas[4], QStringLiteral("deshecho ") + estados[2]);
        QCOMPARE(lineas[5], QStringLiteral("deshecho ") + estados[1]);
        QCOMPARE(lineas[6], QStringLiteral("deshecho ") + estados[0]);
    }


    // "Guardar Grupo" clears the counters, the panels show it at once, and a
    // crash then brings back what the screen showed.
    void guardarYMorirRecuperaLoQueSeVeia() {
        const QString xdg = carpetaNueva(datos_, "guardar");
        QProcess primera;
        lanzar(primera, "--guardar", xdg);
        const QStringList lineas = hastaQueDiga(primera, QStringLiteral("listo"));
        QVERIFY2(lineas.contains(QStringLiteral("listo")), qPrintable(lineas.join(QLatin1Char('\n'))));
        const QString antes = conPrefijo(lineas, QStringLiteral("antes ")).value(0);
        const QString guardado = conPrefijo(lineas, QStringLiteral("estado ")).value(0);
        QVERIFY2(antes.contains(QStringLiteral("Aturdido 2 asaltos")), qPrintable(antes));
        for (const char* linea : {"Aturdido", "Sin parar", "Debe parar"})
            QVERIFY2(!guardado.contains(QLatin1String(linea)), qPrintable(guardado));
        QVERIFY(matarDeGolpe(primera));
        QProcess segunda;
        lanzar(segunda, "--recuperar", xdg);
        QVERIFY(segunda.waitForFinished(60000));
        const QStringList despues = todoLoDicho(segunda);
        // The panels (the status bar said the save, now the round).
        QCOMPARE(conPrefijo(despues, QStringLiteral("recuperado ")).value(0).section(QLatin1Char('|'), 0, 1),
                 guardado.section(QLatin1Char('|'), 0, 1));
    }

    // The store's files removed mid-fight: said within 3 s with the reason,
    // what follows and the sign; the fight goes on in a new store, so a kill
    // then still offers it back, every command in it.
    void losArchivosBorradosSeDicenYNoSePierdeNada() {
        const QString xdg = carpetaNueva(datos_, "borrar");
        QProcess primera;
        lanzar(primera, "--borrar", xdg);
        const QStringList lineas = hastaQueDiga(primera, QStringLiteral("listo"));
        QVERIFY2(lineas.contains(QStringLiteral("listo")), qPrintable(lineas.join(QLatin1Char('\n'))));
        const QString aviso = conPrefijo(lineas, QStringLiteral("aviso ")).value(0);
        QVERIFY2(aviso.chopped(3).toInt() <= 3000, qPrintable(aviso));
        const QString mensaje = QStringLiteral("El combate ya no se guarda: el archivo del diario de combate se ha "
                                               "borrado. Si la consola se cierra de golpe, se perderá lo que haga "
                                               "desde ahora.");
        QCOMPARE(conPrefijo(lineas, QStringLiteral("barra ")).value(0), mensaje);
        QCOMPARE(conPrefijo(lineas, QStringLiteral("señal ")).value(0), mensaje);
        QVERIFY(conPrefijo(lineas, QStringLiteral("sigue ")).value(0).startsWith(
            QStringLiteral("El combate vuelve a guardarse, en un diario nuevo")));
        QVERIFY2(conPrefijo(lineas, QStringLiteral("mensajes ")).value(0).startsWith(QStringLiteral("Diario de combate|") + mensaje),
                 qPrintable(conPrefijo(lineas, QStringLiteral("mensajes ")).value(0)));
        const QString ultimo = conPrefijo(lineas, QStringLiteral("estado ")).value(0);
        QVERIFY(matarDeGolpe(primera));

        QProcess segunda;
        lanzar(segunda, "--recuperar", xdg);
        QVERIFY(segunda.waitForFinished(60000));
        const QStringList despues = todoLoDicho(segunda);
        QVERIFY2(conPrefijo(despues, QStringLiteral("pregunta ")).size() == 1, qPrintable(despues.join(QLatin1Char('\n'))));
        QCOMPARE(conPrefijo(despues, QStringLiteral("recuperado ")).value(0), ultimo);
        // Every command: the start, the group, 3 attacks, 17 more and the note that says what happened.
        QCOMPARE(conPrefijo(despues, QStringLiteral("entradas ")).value(0), QStringLiteral("23"));
        // Undo goes back through all 20 attacks.
        QCOMPARE(conPrefijo(despues, QStringLiteral("deshecho ")).size(), 20);
    }

    // A data folder where the store cannot be made: the reason, what follows,
    // and the sign for the session. Run as an ordinary user, whom the folder stops.
    void unaCarpetaDeSoloLecturaLoDice() {
        quelvard::prueba::Usuario corriente{};
        if (!quelvard::prueba::usuarioCorriente(corriente)) QSKIP("no hay un usuario corriente");
        // Outside the test's folders, which that user cannot reach.
        QTemporaryDir raiz(QDir::tempPath() + QStringLiteral("/quelvard-solo-lectura-XXXXXX"));
        QVERIFY(raiz.isValid());
        const QString xdg = raiz.filePath(QStringLiteral("xdg"));
        QVERIFY(QDir().mkpath(xdg));
        for (const QString& d : {raiz.path(), xdg})
            QVERIFY(QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther));
        QProcess p;
        if (::geteuid() == 0)
            p.setChildProcessModifier([corriente] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(corriente.gid) != 0 || ::setuid(corriente.uid) != 0)
                    ::_exit(97);
            });
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("HOME"), xdg);
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), raiz.path());
        p.setProcessEnvironment(entorno);
        lanzar(p, "--avisos", xdg);
        QVERIFY(p.waitForFinished(60000));
        const QStringList lineas = todoLoDicho(p);
        QCOMPARE(p.exitCode(), 0);
        const QString mensajes = conPrefijo(lineas, QStringLiteral("mensajes ")).value(0);
        const QString consecuencia = QStringLiteral("El combate no se guarda: si la consola se cierra de golpe, se perderá.");
        QVERIFY2(mensajes.contains(QStringLiteral("Diario de combate|No se puede crear la carpeta del diario de combate")) &&
                     mensajes.contains(QStringLiteral(": no hay permiso. ") + consecuencia),
                 qPrintable(mensajes));
        const QString senal = conPrefijo(lineas, QStringLiteral("señal ")).value(0);
        QVERIFY2(senal.startsWith(QStringLiteral("sí No se puede crear la carpeta del diario de combate")) &&
                     senal.endsWith(consecuencia),
                 qPrintable(senal));
    }

    // Two consoles killed together on one data folder: both fights are
    // offered at the next start, the newest first naming the other.
    void dosConsolasMuertasSeOfrecenLasDos() {
        const QString xdg = carpetaNueva(datos_, "dos");
        QProcess una, otra;
        lanzar(una, "--combatir", xdg);
        QVERIFY(hastaQueDiga(una, QStringLiteral("listo")).contains(QStringLiteral("listo")));
        lanzar(otra, "--combatir", xdg);
        QVERIFY(hastaQueDiga(otra, QStringLiteral("listo")).contains(QStringLiteral("listo")));
        QVERIFY(matarDeGolpe(una));
        QVERIFY(matarDeGolpe(otra));
        QProcess tercera;
        lanzar(tercera, "--no-a-todo", xdg);
        QVERIFY(tercera.waitForFinished(60000));
        const QStringList lineas = todoLoDicho(tercera);
        const QStringList preguntas = conPrefijo(lineas, QStringLiteral("pregunta "));
        QCOMPARE(preguntas.size(), 2);
        QVERIFY2(preguntas[0].contains(QStringLiteral("| También quedaron sin terminar: el combate (asalto 1, Goblin, ")),
                 qPrintable(preguntas[0]));
        QVERIFY2(preguntas[1].startsWith(QStringLiteral("La consola no se cerró correctamente. ¿Recuperar el combate "
                                                        "(asalto 1, Goblin, ")) &&
                     preguntas[1].endsWith(QStringLiteral(")? | ")),
                 qPrintable(preguntas[1]));
    }

    // Killed right after its start, a console leaves nothing to offer back.
    void muertoNadaMasEmpezarNoOfreceNada() {
        const QString xdg = carpetaNueva(datos_, "sigkill-inicio");
        QProcess primera;
        lanzar(primera, "--arrancar", xdg);
        QVERIFY(primera.waitForStarted());
        QVERIFY(hastaQueDiga(primera, QStringLiteral("listo")).contains(QStringLiteral("listo")));
        QVERIFY(matarDeGolpe(primera));

        QProcess segunda;
        lanzar(segunda, "--sin-pregunta", xdg);
        QVERIFY(segunda.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(segunda.readAllStandardOutput()).trimmed(), QStringLiteral("sin pregunta"));
        QCOMPARE(segunda.exitCode(), 0);
    }
};

int main(int argc, char** argv) {
    if (argc >= 3 && std::strncmp(argv[1], "--", 2) == 0) {
        int uno = 1;
        QApplication app(uno, argv);
        Dialogos::setModoPrueba(true);
        const std::string modo = argv[1];
        if (modo == "--combatir") return combatir(app, QString::fromLocal8Bit(argv[2]));
        if (modo == "--recuperar") return recuperar(app);
        if (modo == "--arrancar") return arrancarSolo(app);
        if (modo == "--sin-pregunta") return arrancarSinPregunta(app);
        if (modo == "--guardar") return guardarYMorir(app, QString::fromLocal8Bit(argv[2]));
        if (modo == "--borrar") return borrarYSeguir(app, QString::fromLocal8Bit(argv[2]));
        if (modo == "--avisos") return arrancarYDecirAvisos(app);
        if (modo == "--no-a-todo") return responderNoATodo(app);
        return 2;
    }
    QApplication app(argc, argv);
    PruebaDiario prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_diario_combate.moc"
