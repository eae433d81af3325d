// The players' view following the fight, the preview of the round end in the
// hint of "Otro Asalto" and the calculation in the hint of the attack's result.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>
#include <QStringDecoder>
#include <QToolButton>

#include "tests/ui/comun/principal_comun.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/base/texto.h"
#include "ui/vistas/vista_jugadores.h"

using namespace principal_pruebas;

class PruebaVistas : public QObject {
    Q_OBJECT

    // "Uno" 30 PV, "Dos" 40 PV bleeding 45 a round, slot 3 dead, the rest empty.
    static void ponerGrupo(TInterfazPrincipal& w) {
        for (int n = 1; n <= numRanuras; ++n) marcarVacioCierre(w.grupo()[n]);
        TipoEnemigo uno = enemigo("Uno", 30);
        uno.bd = 10;
        uno.bdAtaque = 10;
        w.grupo()[1] = uno;
        TipoEnemigo dos = enemigo("Dos", 40);
        dos.hemorragia = 45;
        w.grupo()[2] = dos;
        TipoEnemigo muerto = enemigo("Caido", 0);
        muerto.vivo = 0;
        w.grupo()[3] = muerto;
        w.mostrarGrupo();
    }

    static TVistaJugadores* abrirVista(TInterfazPrincipal& w) {
        QAction* a = hijo<QAction>(w, "Ver_VistaJugadores");
        if (a == nullptr || !a->isEnabled()) return nullptr;
        a->trigger();
        return w.vistaJugadores();
    }

    static QStringList tarjetas(const TVistaJugadores& v) {
        QStringList r;
        for (int n = 1; n <= 8; ++n) r << v.textoTarjeta(n);
        return r;
    }

    static void atacar(TInterfazPrincipal& w, int tirada) {
        hijo<CampoNumerico>(w, "EditResultado")->setValor(tirada);
        w.BotonAtacarClick();
    }

    static QToolButton* otroAsalto(const TInterfazPrincipal& w) { return hijo<QToolButton>(w, "BotonEndAsalto"); }

private slots:
    void initTestCase() { Dialogos::setModoPrueba(true); }

    // The cards, hints and panels decode through a table made once: every
    // byte as the converter itself decodes it, mixed and repeated.
    void win1252ComoElConversor() {
        std::string bytes;
        for (int vuelta = 0; vuelta < 3; ++vuelta)
            for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>((b * 37 + vuelta) & 0xFF));
        QStringDecoder conversor("windows-1252");
        const QString esperado = conversor.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        QCOMPARE(desdeWin1252(bytes), esperado);
        QCOMPARE(desdeWin1252({}), QString());
        QCOMPARE(desdeWin1252("Ca\xED" "do \x80 \x81"), QStringLiteral("Caído € \u0081"));
        QCOMPARE(aWin1252(desdeWin1252(bytes)), bytes);
    }

    void abreUnaVentanaAparte() {
        TInterfazPrincipal w(proveedorPrueba());
        w.show();
        QAction* a = hijo<QAction>(w, "Ver_VistaJugadores");
        QVERIFY(a != nullptr);
        QCOMPARE(a->text(), QStringLiteral("Vista de jugadores"));
        QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_F11));
        QVERIFY(hijo<QMenu>(w, "Menu_Ver")->actions().contains(a));
        TVistaJugadores* v = abrirVista(w);
        QVERIFY(v != nullptr);
        QVERIFY(v->isVisible());
        QVERIFY(v->isWindow());
        QVERIFY(v->parent() == nullptr);
        QCOMPARE(v->windowTitle(), QStringLiteral("Vista de jugadores"));
        QVERIFY(v->minimumSize() != v->maximumSize());  // resizable
        // Before any group: eight empty slots, nothing shown.
        QCOMPARE(tarjetas(*v), QStringList(8, QString()));
        // Closed and opened again: the same window, up to date.
        v->close();
        ponerGrupo(w);
        QCOMPARE(abrirVista(w), v);
        QVERIFY(v->isVisible());
        QCOMPARE(v->textoTarjeta(1), QStringLiteral("Uno\nIleso"));
        QCOMPARE(v->textoTarjeta(2), QStringLiteral("Dos\nIleso\nSangrando"));
        QCOMPARE(v->textoTarjeta(3), QStringLiteral("Caido\nMuerto"));
        QCOMPARE(v->textoTarjeta(4), QString());
        // What a screen reader gets: the card's name and its texts.
        auto* tarjeta = hijo<QWidget>(*v, "TarjetaEnemigo2");
        QCOMPARE(QAccessible::queryAccessibleInterface(tarjeta)->text(QAccessible::Name), QStringLiteral("Enemigo 2"));
        QStringList leidas;
        for (const QLabel* l : tarjeta->findChildren<QLabel*>())
            leidas << QAccessible::queryAccessibleInterface(const_cast<QLabel*>(l))->text(QAccessible::Name);
        QCOMPARE(leidas, (QStringList{QStringLiteral("Dos"), QStringLiteral("Ileso"), QStringLiteral("Sangrando")}));
    }

    void sigueAtaqueDeshacerRehacerYAsalto() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        TVistaJugadores* v = abrirVista(w);
        QVERIFY(v != nullptr);
        QList<QStringList> fotos{tarjetas(*v)};
        PULSAR(w, "BotonEnemigo1");
        atacar(w, 40);  // total 30: 3 hits, 27 of 30
        QCOMPARE(v->textoTarjeta(1), QStringLiteral("Uno\nHerido"));
        fotos << tarjetas(*v);
        atacar(w, 150);  // total 140 (BD 0 after the first attack): 12 hits, 15 of 30
        QCOMPARE(v->textoTarjeta(1), QStringLiteral("Uno\nMalherido"));
        fotos << tarjetas(*v);
        PULSAR(w, "BotonEndAsalto");  // "Dos" bleeds to death
        QCOMPARE(v->textoTarjeta(2), QStringLiteral("Dos\nMuerto"));
        fotos << tarjetas(*v);
        for (int i = 2; i >= 0; --i) {
            DISPARAR(w, "Editar_Deshacer");
            QCOMPARE(tarjetas(*v), fotos[i]);
        }
        for (int i = 1; i <= 3; ++i) {
            DISPARAR(w, "Editar_Rehacer");
            QCOMPARE(tarjetas(*v), fotos[i]);
        }
        // An adjustment without a snapshot, then closing and presenting a group.
        DISPARAR(w, "MatarEnemigo");
        QCOMPARE(v->textoTarjeta(1), QStringLiteral("Uno\nMuerto"));
        DISPARAR(w, "CerrarGrupo1");
        QCOMPARE(tarjetas(*v), QStringList(8, QString()));
        ponerGrupo(w);
        QCOMPARE(tarjetas(*v), fotos[0]);
    }

    void derribadoYCaidoSiguenAlEnemigoAtacado() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        TVistaJugadores* v = abrirVista(w);
        QVERIFY(v != nullptr);
        PULSAR(w, "BotonEnemigo1");
        QTest::mouseClick(hijo<QCheckBox>(w, "BoxDerribado"), Qt::LeftButton);
        QCOMPARE(v->textoTarjeta(1), QStringLiteral("Uno\nIleso\nDerribado"));
        QTest::mouseClick(hijo<QCheckBox>(w, "BoxCaido"), Qt::LeftButton);  // unticks "Derribado"
        QCOMPARE(v->textoTarjeta(1), QStringLiteral("Uno\nIleso\nCaído"));
        PULSAR(w, "BotonEnemigo2");
        QCOMPARE(v->textoTarjeta(1), QStringLiteral("Uno\nIleso"));
        QCOMPARE(v->textoTarjeta(2), QStringLiteral("Dos\nIleso\nSangrando\nCaído"));
        PULSAR(w, "BotonTA7");  // a player character is the target now
        QCOMPARE(v->textoTarjeta(2), QStringLiteral("Dos\nIleso\nSangrando"));
    }

    void pantallaCompletaYLetraQueCrece() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        TVistaJugadores* v = abrirVista(w);
        QVERIFY(v != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(v));
        auto* salud = hijo<QWidget>(*v, "TarjetaEnemigo1")->findChildren<QLabel*>().at(1);
        v->resize(640, 360);
        const int pequena = salud->font().pixelSize();
        v->resize(1600, 900);
        const int grande = salud->font().pixelSize();
        QVERIFY2(grande > pequena * 2, qPrintable(QStringLiteral("%1 -> %2").arg(pequena).arg(grande)));
        // Never wider than its card, however narrow the window.
        v->resize(200, 900);
        QVERIFY(QFontMetrics(salud->font()).horizontalAdvance(salud->text()) <= salud->parentWidget()->width());

        QTest::keyClick(v, Qt::Key_F11);
        QVERIFY(v->isFullScreen());
        QTest::keyClick(v, Qt::Key_F11);
        QVERIFY(!v->isFullScreen());
        QTest::mouseDClick(v, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(v->isFullScreen());
        QTest::mouseDClick(salud, Qt::LeftButton);  // on a card too
        QVERIFY(!v->isFullScreen());
    }

    void pistaDeOtroAsalto() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        QToolButton* boton = otroAsalto(w);
        const QString cabecera = QStringLiteral("Al terminar el asalto 1 (empieza el 2):");
        const QString dos =
            QStringLiteral("Enemigo 2, Dos: pierde 45 PV por hemorragia (de 40 a -5); MUERE (se queda sin PV)");
        QCOMPARE(boton->toolTip(), cabecera + QLatin1Char('\n') + dos);
        QCOMPARE(QAccessible::queryAccessibleInterface(boton)->text(QAccessible::Description), boton->toolTip());
        // A critical that stuns "Uno" for 2 rounds starts this round: it does not count down yet.
        PULSAR(w, "BotonEnemigo1");
        hijo<CampoNumerico>(w, "EditCritico")->setValor(10);
        w.BotonCriticoClick();
        const QString uno = QStringLiteral("Enemigo 1, Uno: aturdido 2 asaltos (empezó este asalto: no baja)");
        const QString antes = cabecera + QLatin1Char('\n') + uno + QLatin1Char('\n') + dos;
        QCOMPARE(boton->toolTip(), antes);

        // The mouse over the button: in one line in the status bar, where the
        // whole preview would run past its edge, in a few words; and again after
        // the round end it announces, whole there since it fits.
        QEnterEvent entrada(QPointF(2, 2), QPointF(2, 2), boton->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(boton, &entrada);
        boton->setAttribute(Qt::WA_UnderMouse, true);
        QCOMPARE(w.statusBar()->currentMessage(),
                 QStringLiteral("Al terminar el asalto 1 (empieza el 2): cambian 2 enemigos; muere el enemigo 2. Todo, en "
                                "la pista de «Otro Asalto»."));
        QCOMPARE(w.textoEstado(0), QStringLiteral("  Asalto de combate número 1"));  // kept beneath
        PULSAR(w, "BotonEndAsalto");
        const QString despues =
            QStringLiteral("Al terminar el asalto 2 (empieza el 3):\nEnemigo 1, Uno: aturdido de 2 a 1 asaltos");
        QCOMPARE(boton->toolTip(), despues);
        QCOMPARE(w.statusBar()->currentMessage(), QString(despues).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        QEvent salida(QEvent::Leave);
        QApplication::sendEvent(boton, &salida);
        QVERIFY(w.statusBar()->currentMessage().isEmpty());

        // Undo brings the earlier preview back.
        DISPARAR(w, "Editar_Deshacer");
        QCOMPARE(boton->toolTip(), antes);
    }

    void pistaDeOtroAsaltoTrasGuardar() {
        Carpeta carpeta;
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.grupo()[1].asaltosAturdido = 3;
        w.mostrarEnemigo(1);
        QVERIFY(otroAsalto(w)->toolTip().contains(QStringLiteral("aturdido de 3 a 2")));
        // Saving clears the counters and redraws nothing; the hint is worked out
        // again as it is about to show.
        Dialogos::setSiguienteArchivo(carpeta.ruta(QStringLiteral("g.pnj")));
        DISPARAR(w, "Archivo_GuardarGrupo");
        QCOMPARE(w.grupo()[1].asaltosAturdido, 0);
        QHelpEvent ayuda(QEvent::ToolTip, QPoint(2, 2), otroAsalto(w)->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(otroAsalto(w), &ayuda);
        QVERIFY(!otroAsalto(w)->toolTip().contains(QStringLiteral("aturdido")));
    }

    void pistaDelResultadoDelAtaque() {
        TInterfazPrincipal w(proveedorPrueba());
        ponerGrupo(w);
        w.show();
        auto* resultado = hijo<QLineEdit>(w, "ResultadoAtaque");
        QVERIFY(resultado->toolTip().isEmpty());
        PULSAR(w, "BotonEnemigo1");
        QTest::mouseClick(hijo<QCheckBox>(w, "BoxSorprendido"), Qt::LeftButton);
        atacar(w, 40);
        QCOMPARE(resultado->text(), QStringLiteral("5 Puntos de Vida y un crítico C de corte"));
        QCOMPARE(resultado->toolTip(), QStringLiteral("Tirada 40\nSorprendido +20\nBD -10\ntotal 50\ncolumna TA 9\n"
                                                      "arma Arco Largo\ncelda: 5 PV, crítico C de corte\n"
                                                      "Origen: tabla integrada"));
        // Against a player character, off the table's top.
        PULSAR(w, "BotonTA3");
        atacar(w, 900);
        QCOMPARE(resultado->toolTip(), QStringLiteral("Tirada 900\nSorprendido +20\nBD +0\ntotal 920 (limitado a 300)\n"
                                                      "columna TA 3\narma Arco Largo\n"
                                                      "celda: 20 PV, crítico E de Aplastamiento\n"
                                                      "Origen: tabla integrada"));
        QCOMPARE(QAccessible::queryAccessibleInterface(resultado)->text(QAccessible::Description),
                 resultado->toolTip());
        // Closing the group empties the result and its hint.
        DISPARAR(w, "CerrarGrupo1");
        QVERIFY(resultado->text().isEmpty());
        QVERIFY(resultado->toolTip().isEmpty());
    }
};

QTEST_MAIN(PruebaVistas)
#include "test_vista_jugadores.moc"
