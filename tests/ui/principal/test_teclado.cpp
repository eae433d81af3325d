// The fight at the table with the keyboard: no roll typed after a click is
// lost, every command has its key, the list of keys is the manual's, the
// first start's offer, and the round end's preview that fits its bar.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "diario/diario.h"
#include "tests/ui/comun/principal_comun.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/base/libro_paginas.h"
#include "ui/principal/arranque.h"
#include "ui/principal/bienvenida.h"
#include "ui/principal/interfaz.h"
#include "ui/servicios/ajustes.h"
#include "ui/ventanas/elegir_pagina.h"
#include "ui/ventanas/ventana_teclado.h"

using namespace principal_pruebas;

namespace {

void mostrarActiva(TInterfazPrincipal& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

bool marcado(const QObject& w, const char* nombre) {
    const auto* b = hijo<QAbstractButton>(w, QLatin1String(nombre));
    return b != nullptr && b->isChecked();
}

// What the game master types goes wherever the cursor is.
void teclearEnElFoco(const QString& texto) { teclear(QApplication::focusWidget(), texto); }

void pulsarEnElFoco(int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco != nullptr);
    QTest::keyClick(foco, static_cast<Qt::Key>(tecla), modificadores);
}

// The roll the last attack used, from the first step of its result's hint.
QString tiradaDelAtaque(const TInterfazPrincipal& w) {
    const QString pasos = hijo<QLineEdit>(w, "ResultadoAtaque")->toolTip();
    return pasos.section(QLatin1Char('\n'), 0, 0);
}

void ponerOrcos(TInterfazPrincipal& w) {
    for (int n = 1; n <= 3; ++n) {
        TipoEnemigo e = enemigo("Orco", 60);
        e.bd = 10;
        e.bdAtaque = 10;
        w.grupo()[n] = e;
    }
    w.mostrarGrupo();
}

QString rutaDatos(const char* archivo) { return QStringLiteral(QUELVARD_DATOS "/") + QLatin1String(archivo); }

}  // namespace

class PruebaTeclado : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Dialogos::setModoPrueba(true);
        // The keys as the menus show them in the console, in Spanish.
        cargarTraduccion(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        QVERIFY(datos_.valido());
    }
    void init() { Dialogos::mensajesMostrados(); }

    // A click on any control that is not a text field leaves the cursor in
    // "Ataque": the roll typed next is the one the attack uses.
    void elClicNoSeLlevaLaTirada_data() {
        QTest::addColumn<QString>("control");
        QTest::newRow("botón de enemigo") << QStringLiteral("BotonEnemigo2");
        QTest::newRow("pestaña de arma") << QStringLiteral("pestana:8");
        QTest::newRow("botón de TA") << QStringLiteral("BotonTA7");
        QTest::newRow("casilla de estado") << QStringLiteral("BoxDerribado");
        QTest::newRow("casilla de estado Sorprendido") << QStringLiteral("BoxSorprendido");
        QTest::newRow("parapeto") << QStringLiteral("GrupoParapeto3");
        QTest::newRow("gravedad") << QStringLiteral("BotonD");
        QTest::newRow("tipo de crítico") << QStringLiteral("BotonK");
        QTest::newRow("Arma") << QStringLiteral("BotonArma");
        QTest::newRow("Otro Asalto") << QStringLiteral("BotonEndAsalto");
        QTest::newRow("tras el último crítico") << QStringLiteral("EditUltimoCritico+BotonEnemigo1");
    }
    void elClicNoSeLlevaLaTirada() {
        QFETCH(QString, control);
        TInterfazPrincipal w(proveedorPrueba());
        ponerOrcos(w);
        mostrarActiva(w);
        PULSAR(w, "BotonEnemigo1");
        for (const QString& nombre : control.split(QLatin1Char('+'))) {
            QWidget* objetivo = nullptr;
            if (nombre.startsWith(QLatin1String("pestana:")))
                objetivo = hijo<LibroPaginas>(w, "LibroArmas")->boton(nombre.section(QLatin1Char(':'), 1).toInt());
            else
                objetivo = hijo<QWidget>(w, nombre);
            QVERIFY2(objetivo != nullptr, qPrintable(nombre));
            QTest::mouseClick(objetivo, Qt::LeftButton, {}, QPoint(qMin(6, objetivo->width() / 2), objetivo->height() / 2));
        }
        QCOMPARE(QApplication::focusWidget() != nullptr, true);
        QVERIFY2(hijo<QWidget>(w, "EditResultado")->isAncestorOf(QApplication::focusWidget()) ||
                     QApplication::focusWidget() == hijo<QWidget>(w, "EditResultado"),
                 qPrintable(QApplication::focusWidget()->objectName()));
        teclearEnElFoco(QStringLiteral("168"));
        pulsarEnElFoco(Qt::Key_Return);
        QCOMPARE(tiradaDelAtaque(w), QStringLiteral("Tirada 168"));
    }

    // A whole fight with keys only: the sample group opened, an enemy chosen,
    // a page, an attack and its critical, the round's end, undo, hit points
    // changed by hand and an attack on a player character.
    void unCombateEnteroConElTeclado() {
        Carpeta carpeta;
        QVERIFY(QFile::copy(rutaDatos("grupo-de-ejemplo.pnj"), carpeta.ruta(QStringLiteral("grupo-de-ejemplo.pnj"))));
        TInterfazPrincipal w(proveedorPrueba());
        mostrarActiva(w);
        Dialogos::setSiguienteArchivo(carpeta.ruta(QStringLiteral("grupo-de-ejemplo.pnj")));
        pulsarEnElFoco(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(panel(w, 1).startsWith(QStringLiteral("Jefe orco Nivel 5")));
        QVERIFY(panel(w, 5).startsWith(QStringLiteral("Lobo Nivel 3")));

        pulsarEnElFoco(Qt::Key_2, Qt::AltModifier);
        QCOMPARE(w.enemigoSeleccionado(), 2);
        auto* libro = hijo<LibroPaginas>(w, "LibroArmas");
        const int antes = libro->currentIndex();
        pulsarEnElFoco(Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(libro->currentIndex(), antes + 1);
        pulsarEnElFoco(Qt::Key_PageUp, Qt::ControlModifier);
        pulsarEnElFoco(Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(libro->currentIndex(), antes - 1);
        // The page by its first letters, in its own small window.
        {
            AlAbrirse al([](QWidget*) {
                teclear(QApplication::focusWidget(), QStringLiteral("espada an"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            pulsarEnElFoco(Qt::Key_F2);
            QVERIFY(al.abierta());
        }
        QCOMPARE(libro->tabText(libro->currentIndex()), QStringLiteral("Espada Ancha"));
        // The window manager gives the console back the keyboard when a small window closes.
        mostrarActiva(w);

        const int pvAntes = w.grupo()[2].pv;
        teclearEnElFoco(QStringLiteral("120"));
        pulsarEnElFoco(Qt::Key_Return);
        QCOMPARE(tiradaDelAtaque(w), QStringLiteral("Tirada 120"));
        QVERIFY(w.grupo()[2].pv < pvAntes);
        // The attack announced a critical: the cursor is in its field.
        QVERIFY(hijo<QWidget>(w, "EditCritico")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == hijo<QWidget>(w, "EditCritico"));
        pulsarEnElFoco(Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(marcado(w, "BotonC"));
        teclearEnElFoco(QStringLiteral("10"));
        pulsarEnElFoco(Qt::Key_Return);
        QCOMPARE(w.grupo()[2].asaltosAturdido, 2);
        // The state boxes and the cover.
        pulsarEnElFoco(Qt::Key_F6);
        QVERIFY(marcado(w, "BoxSorprendido"));
        pulsarEnElFoco(Qt::Key_F9);
        pulsarEnElFoco(Qt::Key_F9);
        QVERIFY(marcado(w, "GrupoParapeto2"));
        pulsarEnElFoco(Qt::Key_F9, Qt::ShiftModifier);
        QVERIFY(marcado(w, "GrupoParapeto1"));

        pulsarEnElFoco(Qt::Key_F12);
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 2"));
        pulsarEnElFoco(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));

        // Hit points by hand, through the prompt.
        {
            AlAbrirse al([](QWidget*) {
                teclear(QApplication::focusWidget(), QStringLiteral("7"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
            pulsarEnElFoco(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            QVERIFY(al.abierta());
        }
        QCOMPARE(w.grupo()[2].pv, 7);
        mostrarActiva(w);

        // An enemy's blow on a player character with armour type 12.
        pulsarEnElFoco(Qt::Key_2, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(w.enemigoSeleccionado(), 0);
        QVERIFY(marcado(w, "BotonTA12"));
        teclearEnElFoco(QStringLiteral("-5"));
        pulsarEnElFoco(Qt::Key_Return);
        QCOMPARE(tiradaDelAtaque(w), QStringLiteral("Tirada -5"));
        QVERIFY(hijo<QLineEdit>(w, "ResultadoAtaque")->toolTip().contains(QStringLiteral("columna TA 12")));
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    // No key of the table types into the fields, and the menus' keys stay theirs.
    void lasTeclasNoTocanLosCampos() {
        TInterfazPrincipal w(proveedorPrueba());
        mostrarActiva(w);
        QStringList vistas;
        for (const QAction* a : w.findChildren<QAction*>()) {
            const QKeySequence atajo = a->shortcut();
            if (atajo.isEmpty()) continue;
            QVERIFY2(!vistas.contains(atajo.toString()), qPrintable(atajo.toString()));
            vistas << atajo.toString();
            const QKeyCombination k = atajo[0];
            const bool tecleable = k.keyboardModifiers() == Qt::NoModifier || k.keyboardModifiers() == Qt::ShiftModifier;
            const bool funcion = k.key() >= Qt::Key_F1 && k.key() <= Qt::Key_F35;
            QVERIFY2(!tecleable || funcion, qPrintable(atajo.toString()));
        }
        // The specified ones, as they were.
        for (const char* atajo : {"Ctrl+N", "Ctrl+A", "Ctrl+S", "Ctrl+C", "Ctrl+Z", "Ctrl+Shift+Z", "Ctrl+G", "Ctrl+B"})
            QVERIFY2(vistas.contains(QLatin1String(atajo)), atajo);
        // Digits, sign and Backspace still type into the roll field.
        auto* resultado = hijo<CampoNumerico>(w, "EditResultado");
        resultado->setFocus();
        resultado->selectAll();
        teclearEnElFoco(QStringLiteral("-42"));
        pulsarEnElFoco(Qt::Key_Backspace);
        QCOMPARE(resultado->text(), QStringLiteral("-4"));
    }

    // "Teclado…" lists every key of the menus, as the menus show them, and the
    // manual's keyboard page gives the same list.
    void laListaDeTeclasEsLaDelManual() {
        TInterfazPrincipal w(proveedorPrueba());
        const QList<GrupoTeclas> grupos = w.listaTeclas();
        QStringList lista;
        int conAtajo = 0;
        for (const QAction* a : w.findChildren<QAction*>())
            if (!a->shortcut().isEmpty()) ++conAtajo;
        int enLista = 0;
        for (const GrupoTeclas& g : grupos)
            for (const TeclaDescrita& t : g.teclas) {
                lista << t.tecla + QLatin1Char('\t') + t.accion;
                if (g.titulo != QStringLiteral("En los campos") && g.titulo != QStringLiteral("Menús")) ++enLista;
            }
        QCOMPARE(enLista, conAtajo);
        QVERIFY(lista.contains(QStringLiteral("Control+Av Pág\tPágina de arma siguiente")));
        QVERIFY(lista.contains(QStringLiteral("Alt+3\tSeleccionar enemigo: Enemigo 3")));

        bool abierta = false;
        AlAbrirse al([&](QWidget* v) {
            auto* ventana = qobject_cast<TVentanaTeclado*>(v);
            QVERIFY(ventana != nullptr);
            abierta = true;
            QStringList vistas;
            for (const QString& l : ventana->texto())
                if (l.contains(QLatin1Char('\t'))) vistas << l;
            QCOMPARE(vistas, lista);
        });
        DISPARAR(w, "Ayuda_Teclado");
        QVERIFY(abierta);

        // The manual's table: one row a key, "<kbd>key</kbd>" and what it does.
        QFile pagina(QStringLiteral(QUELVARD_MANUAL_FUENTES "/paginas/teclado.html"));
        QVERIFY(pagina.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(pagina.readAll());
        const qsizetype desde = html.indexOf(QStringLiteral("id=\"todas-las-teclas\""));
        QVERIFY(desde >= 0);
        const QString tabla = html.mid(desde, html.indexOf(QStringLiteral("</table>"), desde) - desde);
        QStringList manual;
        static const QRegularExpression fila(QStringLiteral("<tr><td><kbd>(.*?)</kbd></td><td>(.*?)</td></tr>"));
        for (auto it = fila.globalMatch(tabla); it.hasNext();) {
            const auto m = it.next();
            manual << m.captured(1) + QLatin1Char('\t') + QString(m.captured(2)).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        }
        QCOMPARE(manual, lista);
    }

    void paginaPorSusPrimerasLetras_data() {
        QTest::addColumn<QString>("letras");
        QTest::addColumn<QStringList>("paginas");
        QTest::newRow("nada: todas") << QString() << QStringList();
        QTest::newRow("espada") << QStringLiteral("espada")
                                << QStringList{"Espada Ancha", "EspadaCorta", "Espada a 2 manos"};
        QTest::newRow("pegado") << QStringLiteral("espadac") << QStringList{"EspadaCorta"};
        QTest::newRow("con blanco") << QStringLiteral("Espada C") << QStringList{"EspadaCorta"};
        QTest::newRow("sin acento") << QStringLiteral("baston") << QStringList{"Bastón / Cayado"};
        QTest::newRow("mayúsculas") << QStringLiteral("MAZ") << QStringList{"Maza"};
        QTest::newRow("por palabras") << QStringLiteral("h bat") << QStringList{"Hacha de Batalla"};
        QTest::newRow("una palabra de dentro") << QStringLiteral("cayado") << QStringList{"Bastón / Cayado"};
        QTest::newRow("ninguna") << QStringLiteral("xyz") << QStringList();
    }
    void paginaPorSusPrimerasLetras() {
        QFETCH(QString, letras);
        QFETCH(QStringList, paginas);
        TInterfazPrincipal w(proveedorPrueba());
        auto* libro = hijo<LibroPaginas>(w, "LibroArmas");
        QStringList titulos;
        for (int i = 0; i < libro->count(); ++i) titulos << libro->tabText(i);
        QStringList vistas;
        for (const int i : TElegirPagina::coincidencias(titulos, letras)) vistas << titulos[i];
        if (letras.isEmpty()) QCOMPARE(vistas, titulos);
        else QCOMPARE(vistas, paginas);
    }

    // Esc leaves the page as it was, and the cursor goes back to "Ataque".
    void paginaPorNombreSinElegir() {
        TInterfazPrincipal w(proveedorPrueba());
        mostrarActiva(w);
        auto* libro = hijo<LibroPaginas>(w, "LibroArmas");
        const int antes = libro->currentIndex();
        AlAbrirse al([](QWidget*) {
            teclear(QApplication::focusWidget(), QStringLiteral("maza"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        pulsarEnElFoco(Qt::Key_F2);
        QVERIFY(al.abierta());
        QCOMPARE(libro->currentIndex(), antes);
        mostrarActiva(w);
        QVERIFY(hijo<QWidget>(w, "EditResultado")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == hijo<QWidget>(w, "EditResultado"));
    }

    // The first start offers the ways in over the empty panels, without the
    // cursor leaving "Ataque" and without changing what the console shows.
    void laBienvenida() {
        ajustes()->remove(QStringLiteral("bienvenida"));
        Carpeta carpeta;
        QVERIFY(QFile::copy(rutaDatos("grupo-de-ejemplo.pnj"), carpeta.ruta(QStringLiteral("grupo-de-ejemplo.pnj"))));
        {
            TInterfazPrincipal w(proveedorPrueba());
            mostrarActiva(w);
            const QString estado = w.textoEstado(0);
            w.ofrecerBienvenida();
            QVERIFY(w.bienvenida() != nullptr && w.bienvenida()->isVisible());
            QCOMPARE(w.textoEstado(0), estado);
            QCOMPARE(panel(w, 1), QStringLiteral("No disponible o\nEnemigo Muerto"));
            QVERIFY(hijo<QWidget>(w, "EditResultado")->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == hijo<QWidget>(w, "EditResultado"));
            // Every text it shows can be read by a screen reader.
            for (auto* c : w.bienvenida()->findChildren<QWidget*>())
                if (!c->objectName().isEmpty()) QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
            PULSAR(*w.bienvenida(), "BotonEjemplo");
            QVERIFY(panel(w, 1).startsWith(QStringLiteral("Jefe orco Nivel 5")));
            QVERIFY(w.bienvenida() == nullptr);
            QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));
        }
        {
            // Closed with "No volver a mostrar": never again.
            TInterfazPrincipal w(proveedorPrueba());
            mostrarActiva(w);
            w.ofrecerBienvenida();
            QVERIFY(w.bienvenida() != nullptr);
            PULSAR(*w.bienvenida(), "NoVolverAMostrar");
            PULSAR(*w.bienvenida(), "BotonCerrarBienvenida");
            QVERIFY(w.bienvenida() == nullptr);
            QCOMPARE(panel(w, 1), QStringLiteral("No disponible o\nEnemigo Muerto"));
        }
        {
            TInterfazPrincipal w(proveedorPrueba());
            w.ofrecerBienvenida();
            QVERIFY(w.bienvenida() == nullptr);
        }
        ajustes()->remove(QStringLiteral("bienvenida"));
        {
            // With a group on the table there is nothing to offer.
            TInterfazPrincipal w(proveedorPrueba());
            ponerOrcos(w);
            w.ofrecerBienvenida();
            QVERIFY(w.bienvenida() == nullptr);
        }
    }

    // The round end's preview in the status bar never runs past its edge; the
    // whole text is the button's hint.
    void laPrevisionCabeEnLaBarra() {
        TInterfazPrincipal w(proveedorPrueba());
        for (int n = 1; n <= 8; ++n) {
            TipoEnemigo e = enemigo("Guerrero de la Horda Negra", 3);
            e.hemorragia = 4;
            e.asaltosAturdido = 2;
            e.asaltosSinParar = 3;
            w.grupo()[n] = e;
        }
        w.mostrarGrupo();
        mostrarActiva(w);
        auto* boton = hijo<QToolButton>(w, "BotonEndAsalto");
        QTest::mouseMove(boton);
        QTRY_VERIFY(!w.statusBar()->currentMessage().isEmpty());
        const QString linea = w.statusBar()->currentMessage();
        QVERIFY2(QFontMetrics(w.statusBar()->font()).horizontalAdvance(linea) <= w.statusBar()->width() - 12, qPrintable(linea));
        QVERIFY(linea.startsWith(QStringLiteral("Al terminar el asalto 1 (empieza el 2): cambian 8 enemigos; mueren los "
                                                "enemigos 1, 2, 3, 4, 5, 6, 7 y 8.")));
        QCOMPARE(boton->toolTip().count(QLatin1Char('\n')), 8);
        QVERIFY(boton->toolTip().contains(QStringLiteral("Enemigo 8, Guerrero de la Horda Negra: pierde 4 PV")));
    }

    // Every armour button names its key from the start, with nobody in the
    // party and with a character of that armour type (the name and the key).
    void lasTAsNombranSuTecla() {
        TInterfazPrincipal w(proveedorPrueba());
        auto comprobar = [&w](int t, const QString& quien) {
            const Qt::Key digito = static_cast<Qt::Key>(Qt::Key_0 + (t <= 10 ? t % 10 : (t - 10) % 10));
            const QKeySequence atajo = t <= 10 ? QKeySequence(Qt::CTRL | digito) : QKeySequence(Qt::CTRL | Qt::ALT | digito);
            const QString tecla = atajo.toString(QKeySequence::NativeText);
            QVERIFY(!tecla.isEmpty());
            const QString esperada = quien.isEmpty() ? QStringLiteral("Atacar a un PJ con TA %1 (%2)").arg(t).arg(tecla)
                                                     : QStringLiteral("Atacar a %1 (%2)").arg(quien, tecla);
            const auto* b = hijo<QAbstractButton>(w, QStringLiteral("BotonTA%1").arg(t));
            QCOMPARE(b->toolTip(), esperada);
            QCOMPARE(b->accessibleDescription(), esperada);
        };
        for (int t = 1; t <= 20; ++t) comprobar(t, QString());
        w.setPartida({{"Brena", 12, {}, {}}});
        comprobar(12, QStringLiteral("Brena (TA 12)"));
        comprobar(2, QString());
        w.setPartida({});
        comprobar(12, QString());
    }

private:
    DatosPropios datos_;
};

QTEST_MAIN(PruebaTeclado)
#include "test_teclado.moc"
