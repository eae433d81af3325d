// The console with tables of the game master's own, in the folder tablas/ of
// the working folder, read by the real provider: "Atacar" and "Tirar Crítico"
// use them and their hints say which file and row gave the result; "Tablas
// en uso…" tells where each came from, writes the editable tables, opens the
// folder and reloads the tables in the middle of a fight; a start-up with bad
// files says so in one short message that stays on the screen.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <memory>
#include <string>

#include "diario/almacen.h"
#include "model/importacion_tablas.h"
#include "tests/ui/comun/escritorio_prueba.h"
#include "tests/ui/comun/principal_comun.h"
#include "tablas/escritura.h"
#include "tablas/lectura.h"
#include "ui/principal/arranque.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/base/libro_paginas.h"
#include "ui/servicios/gestor_diario.h"
#include "ui/ventanas/splash.h"
#include "ui/ventanas/ventana_tablas.h"

using namespace principal_pruebas;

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
    tablas::escribirAtaque(t, s);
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


// The row of an attack file (header row 1, no text with a line break) whose
// range holds `total`, with its range; 0 when none does.
std::pair<int, QString> filaDelTotal(const std::string& archivo, int total) {
    const QStringList lineas = QString::fromUtf8(archivo.data(), static_cast<qsizetype>(archivo.size()))
                                   .remove(QChar(0xFEFF))
                                   .split(QStringLiteral("\r\n"));
    for (int k = 1; k < lineas.size(); ++k) {
        const QString rango = lineas[k].section(QLatin1Char(','), 0, 0);
        const qsizetype guion = rango.indexOf(QLatin1Char('-'), 1);
        const int desde = (guion < 0 ? rango : rango.left(guion)).toInt();
        const int hasta = guion < 0 ? desde : rango.mid(guion + 1).toInt();
        if (!rango.isEmpty() && total >= desde && total <= hasta) return {k + 1, rango};
    }
    return {0, QString()};
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString descripcion(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i != nullptr ? i->text(QAccessible::Description) : QString();
}

QString nombreAccesible(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i != nullptr ? i->text(QAccessible::Name) : QString();
}

}  // namespace

namespace {

void atacar(TInterfazPrincipal& w, int tirada) {
    auto* resultado = hijo<CampoNumerico>(w, "EditResultado");
    resultado->setFocus();
    resultado->selectAll();
    teclear(resultado, QString::number(tirada));
    PULSAR(w, "BotonAtacar");
}

// A report of 23 refused files with many errors each, and names the reader does not take.
tablas::InformeTablas informeLleno() {
    tablas::InformeTablas informe;
    informe.carpeta = "/home/alguien/.local/share/quelvard-console/partida/tablas";
    informe.estadoCarpeta.tipo = tablas::EstadoCarpeta::Tipo::carpeta;
    informe.estadoCarpeta.avisos.push_back({"ATAQUE-DAGA.CSV", "el nombre debe ir en minúsculas", true, "nombre en mayúsculas"});
    informe.estadoCarpeta.avisos.push_back({"viejas/ataque-maza.csv", "está en una subcarpeta", true, "en una subcarpeta"});
    for (std::size_t i = 0; i < informe.usos.size(); ++i) {
        informe.usos[i].origen = tablas::Origen::rechazado;
        for (int k = 1; k <= 60; ++k)
            informe.usos[i].resultado.error(k + 1, 2, "la cabecera debe decir «TA 1» y dice «algo muy distinto»");
    }
    return informe;
}
}  // namespace

class PruebaTablasPropias : public QObject {
    Q_OBJECT

private slots:
    void init() {
        Dialogos::setModoPrueba(true);
        Dialogos::mensajesMostrados();  // none left from another case
    }

    // One cell of Arco Largo (the page shown at start-up) changed in the file:
    // total 80 against armour type 7 reads it, and the result's hint names the
    // file, the row and its range.
    void atacarConUnaCeldaPropia() {
        Carpeta carpeta;
        auto propia = tablaDelProveedor(&setTablaArcoLargo);
        const TipoResultadoAtaque antes = propia->celdas[indiceAtaque(80, 7)];
        propia->celdas[indiceAtaque(80, 7)] = {77, perforacion, 4, {0, 0}};
        QVERIFY(QDir().mkdir(carpeta.ruta(QStringLiteral("tablas"))));
        const std::string archivo = comoArchivo(*propia);
        escribir(carpeta.ruta(QStringLiteral("tablas/ataque-arco-largo.csv")), archivo);

        TInterfazPrincipal w(proveedorReal());
        w.show();
        PULSAR(w, "BotonTA7");
        atacar(w, 80);
        auto* resultado = hijo<QLineEdit>(w, "ResultadoAtaque");
        QCOMPARE(resultado->text(), QStringLiteral("77 Puntos de Vida y un crítico D de Perforación"));
        const auto [fila, rango] = filaDelTotal(archivo, 80);
        QVERIFY(fila > 0);
        const QString origen = QStringLiteral("Origen: ataque-arco-largo.csv, fila %1 (%2), TA 7").arg(fila).arg(rango);
        QVERIFY2(resultado->toolTip().endsWith(QLatin1Char('\n') + origen), qPrintable(resultado->toolTip()));
        QCOMPARE(descripcion(resultado), resultado->toolTip());

        // The next total, and another armour type, are the provider's as before.
        QVERIFY(w.tablas().tablasArma[paginaArcoLargo].celdas[indiceAtaque(80, 6)].puntosVida ==
                propia->celdas[indiceAtaque(80, 6)].puntosVida);
        QVERIFY(antes.puntosVida != 77 || antes.gravedadCritico != 4);
        // A table without a file says so.
        hijo<LibroPaginas>(w, "LibroArmas")->boton(7)->click();
        atacar(w, 80);
        QVERIFY2(resultado->toolTip().endsWith(QStringLiteral("\nOrigen: tabla integrada")),
                 qPrintable(resultado->toolTip()));
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    // Roll 47 of "Crítico A" with "S" down reads the file's entry and applies
    // it; the hint of the critical's result names the file, row and range.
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
        auto* resultado = hijo<QTextEdit>(w, "ResultadoCritico");
        QCOMPARE(resultado->toPlainText(), texto);
        QCOMPARE(hijo<QTextEdit>(w, "EditUltimoCritico")->toPlainText(), texto);
        QCOMPARE(resultado->toolTip(), QStringLiteral("Origen: criticos-corte.csv, fila 2 (A, 47)"));
        QCOMPARE(descripcion(resultado), resultado->toolTip());
        QVERIFY2(panel(w, 1).contains(QStringLiteral("PV: 24")), qPrintable(panel(w, 1)));
        QVERIFY(panel(w, 1).contains(QStringLiteral("BO arma: 30")));
        QVERIFY(panel(w, 1).contains(QStringLiteral("Pierde 2PV/asalto")));

        // "P" has no file: the built-in table; closing the group takes the hint away.
        PULSAR(w, "BotonP");
        PULSAR(w, "BotonCritico");
        QCOMPARE(resultado->toolTip(), QStringLiteral("Origen: tabla integrada"));
        DISPARAR(w, "CerrarGrupo1");
        QVERIFY(resultado->toolTip().isEmpty());
    }

    // "Tablas en uso…" lists the 23 tables with their whole origin, and gives
    // every error and warning of the files and of the folder.
    void ventanaTablasEnUso() {
        Carpeta carpeta;
        QVERIFY(QDir().mkdir(carpeta.ruta(QStringLiteral("tablas"))));
        // Separated by semicolons and in Windows-1252, as a Spanish spreadsheet saves it.
        std::string corte = criticosCortePropios();
        for (char& c : corte)
            if (c == ',') c = ';';
        const QByteArray win1252 = QString::fromUtf8(corte.data(), static_cast<qsizetype>(corte.size())).toLatin1();
        escribir(carpeta.ruta(QStringLiteral("tablas/criticos-corte.csv")), win1252.toStdString());
        escribir(carpeta.ruta(QStringLiteral("tablas/ataque-maza.csv")), "Total\n");
        escribir(carpeta.ruta(QStringLiteral("tablas/ATAQUE-DAGA.CSV")), "x\n");
        TInterfazPrincipal w(proveedorReal());
        w.show();
        const QString rutaTablas = QDir(carpeta.camino()).canonicalPath() + QStringLiteral("/tablas");

        QStringList origenes;
        QString errores, nombreLista, carpetaVista, estado, nombreEstado, celdaAccesible;
        AlAbrirse al([&](QWidget* ventana) {
            auto* lista = ventana->findChild<QTableWidget*>(QStringLiteral("ListaTablas"));
            auto* texto = ventana->findChild<QPlainTextEdit*>(QStringLiteral("TextoErrores"));
            auto* etiqueta = ventana->findChild<QLabel*>(QStringLiteral("LabelEstado"));
            if (lista == nullptr || texto == nullptr || etiqueta == nullptr) return;
            for (int fila = 0; fila < lista->rowCount(); ++fila)
                origenes << lista->item(fila, 0)->text() + QLatin1Char('=') + lista->item(fila, 1)->text();
            errores = texto->toPlainText();
            estado = etiqueta->text();
            nombreEstado = nombreAccesible(etiqueta);
            carpetaVista = ventana->findChild<QLabel*>(QStringLiteral("LabelCarpeta"))->text();
            if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(lista)) {
                nombreLista = i->text(QAccessible::Name);
                // What a screen reader finds in the table: the cells' own text.
                for (int k = 0; k < i->childCount(); ++k)
                    if (i->child(k)->text(QAccessible::Name).startsWith(QStringLiteral("Integrada: el archivo")))
                        celdaAccesible = i->child(k)->text(QAccessible::Name);
            }
        });
        DISPARAR(w, "Ayuda_TablasEnUso");
        QVERIFY(al.abierta());
        QCOMPARE(al.clase(), QStringLiteral("quelvard::TVentanaTablas"));
        QCOMPARE(carpetaVista, QStringLiteral("Carpeta de tablas: %1").arg(rutaTablas));
        QCOMPARE(origenes.size(), 23);
        QCOMPARE(origenes[2], QStringLiteral("Arco Largo=Integrada"));
        QCOMPARE(origenes[18], QStringLiteral("Maza=Integrada: el archivo ataque-maza.csv tiene 21 errores y no se usa"));
        QCOMPARE(origenes[19], QStringLiteral("Críticos de corte=Archivo criticos-corte.csv (leído como Windows-1252, "
                                              "separado por «;», 1 aviso)"));
        QCOMPARE(celdaAccesible, QStringLiteral("Integrada: el archivo ataque-maza.csv tiene 21 errores y no se usa"));
        QVERIFY2(errores.startsWith(QStringLiteral("Carpeta:\n  ATAQUE-DAGA.CSV: el nombre debe ir en minúsculas, "
                                                   "«ataque-daga.csv»: la consola no lee este archivo\n"
                                                   "ataque-maza.csv (no se usa):\n"
                                                   "  línea 1, celda 2: la cabecera debe decir «TA 1»")),
                 qPrintable(errores));
        QVERIFY2(errores.contains(QStringLiteral("  línea 2: solo hay cabecera: faltan las filas de la tabla\n")),
                 qPrintable(errores));
        QVERIFY2(errores.endsWith(QStringLiteral("criticos-corte.csv:\n  aviso: el archivo no está en UTF-8: se ha "
                                                 "leído como Windows-1252, la codificación en que guardan CSV las "
                                                 "hojas de cálculo en castellano; si alguna letra con tilde no sale "
                                                 "bien, guárdelo como CSV en UTF-8\n")),
                 qPrintable(errores));
        QCOMPARE(estado, QStringLiteral("1 tabla de archivo, 1 con errores (en su lugar, la integrada) y 21 integradas "
                                        "sin archivo."));
        QCOMPARE(nombreEstado, estado);
        QCOMPARE(nombreLista, QStringLiteral("Tablas en uso"));
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());  // the window is the place to read them, not a box
    }

    // The proof of the menus: "Crear tablas editables" on an empty working
    // folder, one cell edited in a file as a spreadsheet would save it,
    // "Recargar tablas" in the middle of a fight, then "Atacar" reads the
    // edited cell and its hint names file and row. The group, the round, the
    // selection and the undo stack are what they were before the reload, and
    // "Deshacer" goes back across it.
    void crearEditarRecargarYAtacar() {
        Carpeta carpeta;
        QTemporaryDir datos;
        TInterfazPrincipal w(proveedorReal());
        w.setGestorDiario(new GestorDiario(datos.filePath(QStringLiteral("combates")), &w));
        w.grupo()[1] = enemigo("Orco", 500);
        w.mostrarGrupo();
        w.show();
        PULSAR(w, "BotonEnemigo1");
        hijo<LibroPaginas>(w, "LibroArmas")->boton(7)->click();  // "Daga", before the reload
        atacar(w, 100);  // the built-in dagger
        PULSAR(w, "BotonEndAsalto");
        const std::int32_t pvAntes = w.grupo()[1].pv;
        QVERIFY(pvAntes < 500);
        const QByteArray grupoAntes(reinterpret_cast<const char*>(&w.grupo()), sizeof(TipoGrupo));
        const std::int32_t asaltoAntes = w.estado().asalto.getAsalto();
        const std::int32_t pilaAntes = w.estado().pilaDeshacer.getTamanyo();
        QCOMPARE(asaltoAntes, 2);

        const QString daga = carpeta.ruta(QStringLiteral("tablas/ataque-daga.csv"));
        QString creado, recargado, abierto;
        QStringList mensajesCrear;
        // The desktop's "open" action: what it is asked to open is recorded.
        EscritorioPrueba escritorio;
        QVERIFY(escritorio.xdgMime("org.example.Archivos.desktop"));
        QVERIFY(escritorio.xdgOpen(0));
        bool conMarca = false;
        AlAbrirse al([&](QWidget* ventana) {
            auto* v = qobject_cast<TVentanaTablas*>(ventana);
            if (v == nullptr) return;
            ventana->findChild<QPushButton*>(QStringLiteral("BotonCrear"))->click();
            creado = v->textoAccion();
            mensajesCrear = Dialogos::mensajesMostrados();
            // The cell of total 120 against armour type 9 (the orc's), edited.
            QFile f(daga);
            if (!f.open(QIODevice::ReadOnly)) return;
            const QByteArray bytes = f.readAll();
            f.close();
            conMarca = bytes.startsWith("\xEF\xBB\xBF" "Total,TA 1,");
            QString texto = QString::fromUtf8(bytes);
            QStringList lineas = texto.split(QStringLiteral("\r\n"));
            const int fila = filaDelTotal(texto.toStdString(), 120).first;
            if (fila == 0) return;
            QStringList celdas = lineas[fila - 1].split(QLatin1Char(','));
            celdas[9] = QStringLiteral("99EP");
            lineas[fila - 1] = celdas.join(QLatin1Char(','));
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
            f.write(lineas.join(QStringLiteral("\r\n")).toUtf8());
            f.close();
            ventana->findChild<QPushButton*>(QStringLiteral("BotonRecargar"))->click();
            recargado = nombreAccesible(ventana->findChild<QLabel*>(QStringLiteral("LabelAccion")));
            ventana->findChild<QPushButton*>(QStringLiteral("BotonAbrir"))->click();
            // The desktop answers later.
            QTRY_VERIFY_WITH_TIMEOUT(!v->textoAccion().startsWith(QStringLiteral("Abriendo")), 10000);
            abierto = v->textoAccion();
        });
        DISPARAR(w, "Ayuda_TablasEnUso");
        QVERIFY(al.abierta());
        const QString rutaTablas = QDir(carpeta.camino()).canonicalPath() + QStringLiteral("/tablas");
        QCOMPARE(mensajesCrear.size(), 1);
        QVERIFY2(mensajesCrear[0].startsWith(QStringLiteral("Quelvard Console|Escritas las 23 tablas integradas y "
                                                             "LEEME.txt en %1. Edítelas con una hoja de cálculo y "
                                                             "pulse «Recargar tablas» para usarlas.|Escritos: "
                                                             "ataque-arco-compuesto.csv, ").arg(rutaTablas)),
                 qPrintable(mensajesCrear[0]));
        QVERIFY(creado.startsWith(QStringLiteral("Escritas las 23 tablas integradas y LEEME.txt en ")));
        QVERIFY(conMarca);
        QCOMPARE(recargado, QStringLiteral("Tablas recargadas. 23 tablas de archivo, 0 con errores (en su lugar, la "
                                           "integrada) y 0 integradas sin archivo."));
        QCOMPARE(abierto, QStringLiteral("Abierta la carpeta %1 en el gestor de archivos.").arg(rutaTablas));
        QCOMPARE(escritorio.abiertas(), QStringList{QStringLiteral("1|") + rutaTablas});

        // The fight is as it was.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&w.grupo()), sizeof(TipoGrupo)), grupoAntes);
        QCOMPARE(w.estado().asalto.getAsalto(), asaltoAntes);
        QCOMPARE(w.estado().pilaDeshacer.getTamanyo(), pilaAntes);
        QCOMPARE(w.enemigoSeleccionado(), 1);
        QCOMPARE(hijo<LibroPaginas>(w, "LibroArmas")->currentIndex(), 7);
        QVERIFY(hijo<QCheckBox>(w, "BoxFlanco")->isEnabled());  // a melee page keeps the boxes enabled

        // "Atacar" reads the edited cell, and says where it came from.
        atacar(w, 120);
        auto* resultado = hijo<QLineEdit>(w, "ResultadoAtaque");
        QCOMPARE(resultado->text(), QStringLiteral("99 Puntos de Vida y un crítico E de Perforación"));
        const auto [fila, rango] = filaDelTotal(leer(daga).toStdString(), 120);
        QVERIFY2(resultado->toolTip().endsWith(QStringLiteral("\nOrigen: ataque-daga.csv, fila %1 (%2), TA 9")
                                                   .arg(fila)
                                                   .arg(rango)),
                 qPrintable(resultado->toolTip()));
        QCOMPARE(w.grupo()[1].pv, pvAntes - 99);
        // The critical it announced reads the reloaded table (its texts are the new ones).
        PULSAR(w, "BotonCritico");
        QVERIFY(!hijo<QTextEdit>(w, "ResultadoCritico")->toPlainText().isEmpty());
        QVERIFY(hijo<QTextEdit>(w, "ResultadoCritico")->toolTip().startsWith(
            QStringLiteral("Origen: criticos-perforacion.csv, fila ")));

        // "Deshacer" undoes the critical and the attack after the reload, then the round end and the attack before it.
        DISPARAR(w, "Editar_Deshacer");
        DISPARAR(w, "Editar_Deshacer");
        QCOMPARE(w.grupo()[1].pv, pvAntes);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&w.grupo()), sizeof(TipoGrupo)), grupoAntes);
        DISPARAR(w, "Editar_Deshacer");
        QCOMPARE(w.estado().asalto.getAsalto(), 1);
        DISPARAR(w, "Editar_Deshacer");
        QCOMPARE(w.grupo()[1].pv, 500);

        // The journal has the reload, with the files now used and what changed.
        bool anotada = false;
        for (const EntradaDiario& e : w.gestorDiario()->almacen()->leerDiario())
            if (e.orden == "Tablas recargadas") {
                anotada = true;
                QVERIFY2(e.cambios.find("De archivo: ataque-arco-compuesto.csv,") != std::string::npos, e.cambios.c_str());
                QVERIFY2(e.cambios.find("Cambian: Daga (ataque-daga.csv).") != std::string::npos, e.cambios.c_str());
                QVERIFY(!e.deshecha);  // the undos after it do not take a reload back
            }
        QVERIFY(anotada);
        QVERIFY(Dialogos::mensajesMostrados().isEmpty());
    }

    // A missile page shown during the reload keeps its rule: the flank and
    // back boxes stay disabled and clear; the large-creature kind down leaves
    // the active critical table on texts that are alive.
    void recargarEnUnaPaginaDeProyectiles() {
        Carpeta carpeta;
        QVERIFY(QDir().mkdir(carpeta.ruta(QStringLiteral("tablas"))));
        auto propia = tablaDelProveedor(&setTablaArcoCorto);
        propia->celdas[indiceAtaque(50, 1)] = {41, sinCritico, 0, {0, 0}};
        TInterfazPrincipal w(proveedorReal());
        w.show();
        hijo<LibroPaginas>(w, "LibroArmas")->boton(1)->click();
        PULSAR(w, "BotonGC");
        escribir(carpeta.ruta(QStringLiteral("tablas/ataque-arco-corto.csv")), comoArchivo(*propia));
        QVERIFY(w.recargarTablas());
        QVERIFY(!hijo<QCheckBox>(w, "BoxFlanco")->isEnabled());
        QVERIFY(!hijo<QCheckBox>(w, "BoxEspalda")->isEnabled());
        for (int k = 0; k < 500; ++k)
            QCOMPARE(w.tablas().criticosActivos.entradas[k].texto, w.tablas().criticosCorte.entradas[k].texto);
        atacar(w, 50);
        QCOMPARE(hijo<QLineEdit>(w, "ResultadoAtaque")->text(), QStringLiteral("41 Puntos de Vida "));
        QCOMPARE(w.informeTablas().usos[1].origen, tablas::Origen::archivo);
    }

    // A file called "tablas" where the folder should be: one line at
    // start-up, and the buttons say what they cannot do.
    void tablasQueEsUnArchivo() {
        Carpeta carpeta;
        escribir(carpeta.ruta(QStringLiteral("tablas")), "no soy una carpeta\n");
        TInterfazPrincipal w(proveedorReal());
        const QString rutaTablas = QDir(carpeta.camino()).canonicalPath() + QStringLiteral("/tablas");
        QCOMPARE(textoTablasRechazadas(w.informeTablas()),
                 QStringLiteral("La carpeta de tablas %1: no es una carpeta sino un archivo: las tablas propias van "
                                "dentro de una carpeta con este nombre; se usan las tablas integradas.")
                     .arg(rutaTablas));
        TVentanaTablas v(&w);
        v.mostrarInforme(w.informeTablas());
        v.BotonCrearClick();
        QCOMPARE(Dialogos::mensajesMostrados(),
                 QStringList{QStringLiteral("Quelvard Console|No se han podido crear las tablas en %1: no es una "
                                            "carpeta, sino un archivo.")
                                 .arg(rutaTablas)});
        v.BotonAbrirClick();
        QCOMPARE(v.textoAccion(),
                 QStringLiteral("%1 es un archivo, no una carpeta: no se puede abrir como carpeta.").arg(rutaTablas));
        QCOMPARE(Dialogos::mensajesMostrados().size(), 1);
        QCOMPARE(leer(carpeta.ruta(QStringLiteral("tablas"))), QByteArray("no soy una carpeta\n"));
    }

    // The whole start-up with one bad file among good ones: one message after
    // the splash has gone, naming the file; every error in its details; the
    // good files are in use.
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

        QVERIFY2(mensajes.size() == 1, qPrintable(mensajes.join(QStringLiteral("\n----\n"))));
        const QStringList partes = mensajes.front().split(QLatin1Char('|'));
        QCOMPARE(partes.size(), 3);
        QCOMPARE(partes[0], QStringLiteral("Quelvard Console"));
        QVERIFY2(partes[1].startsWith(QStringLiteral("Un archivo de tablas no se usa; en su lugar se usa la tabla "
                                                     "integrada: ataque-maza.csv (5 errores).\n\nCarpeta: ")),
                 qPrintable(partes[1]));
        QVERIFY2(partes[2].startsWith(QStringLiteral("ataque-maza.csv:\n  línea ")), qPrintable(partes[2]));
        QCOMPARE(partes[2].count(QStringLiteral("celda 5: la fila tiene 4 celdas separadas por «,» (el separador de "
                                                "la fila de cabecera); deben ser 21")),
                 5);
        QVERIFY(!mensajes.front().contains(QStringLiteral("criticos-corte")));
        QVERIFY(!splashAlAvisar);
        QVERIFY(arcoPropio);
        QVERIFY(cortePropio);
        QVERIFY(mazaIntegrada);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The start-up message names how many files are not used and the first
    // three; everything else is in its details.
    void textoDelAviso() {
        tablas::InformeTablas informe;
        informe.carpeta = "/partida/tablas";
        informe.usos[7].origen = tablas::Origen::rechazado;
        informe.usos[7].resultado.error(0, 0, "es una carpeta, no un archivo");
        informe.usos[22].origen = tablas::Origen::rechazado;
        informe.usos[22].resultado.error(3, 0, "uno");
        informe.usos[22].resultado.error(4, 2, "dos");
        informe.usos[22].resultado.errores.back().fila = 3;
        informe.usos[22].resultado.aviso(5, 1, "tres");
        informe.usos[2].origen = tablas::Origen::archivo;
        const QString despues = QStringLiteral("\n\nCarpeta: /partida/tablas\n«Mostrar los detalles...» da cada error. "
                                               "Ayuda > «Tablas en uso…» los da también y, una vez corregidos, vuelve "
                                               "a cargar las tablas sin reiniciar.");
        QCOMPARE(textoTablasRechazadas(informe),
                 QStringLiteral("2 archivos de tablas no se usan; en su lugar se usan las tablas integradas: "
                                "ataque-daga.csv (1 error), criticos-grandes-criaturas.csv (2 errores).") +
                     despues);
        QCOMPARE(detallesTablasRechazadas(informe),
                 QStringLiteral("ataque-daga.csv:\n  es una carpeta, no un archivo\n\n"
                                "criticos-grandes-criaturas.csv:\n  línea 3: uno\n"
                                "  línea 4 (fila 3 de la hoja), celda 2: dos\n  aviso: línea 5, celda 1: tres"));
        informe.usos[7].origen = tablas::Origen::proveedor;
        informe.usos[22].origen = tablas::Origen::noUsado;
        QVERIFY(textoTablasRechazadas(informe).isEmpty());

        // Names the reader does not take count as files not used; more than three: "y N más".
        const tablas::InformeTablas lleno = informeLleno();
        QVERIFY2(textoTablasRechazadas(lleno).startsWith(QStringLiteral(
                     "25 archivos de tablas no se usan; en su lugar se usan las tablas integradas: ATAQUE-DAGA.CSV "
                     "(nombre en mayúsculas), viejas/ataque-maza.csv (en una subcarpeta), ataque-arco-compuesto.csv "
                     "(60 errores) y 22 más.")),
                 qPrintable(textoTablasRechazadas(lleno)));
        QCOMPARE(detallesTablasRechazadas(lleno).count(QStringLiteral("la cabecera debe decir")), 23 * 60);

        // "tablas" that is no folder: one line, and no list.
        tablas::InformeTablas archivo;
        archivo.carpeta = "/partida/tablas";
        archivo.estadoCarpeta.tipo = tablas::EstadoCarpeta::Tipo::noCarpeta;
        archivo.estadoCarpeta.avisos.push_back({"", "no es una carpeta sino un archivo", true, "no es una carpeta"});
        QCOMPARE(textoTablasRechazadas(archivo),
                 QStringLiteral("La carpeta de tablas /partida/tablas: no es una carpeta sino un archivo."));
    }

    // However many files and errors, the box fits the screen, its details open or not.
    void elAvisoCabeEnLaPantalla() {
        const std::unique_ptr<QMessageBox> caja = cajaTablasRechazadas(nullptr, informeLleno());
        QVERIFY(caja != nullptr);
        const QRect pantalla = QGuiApplication::primaryScreen()->availableGeometry();
        caja->show();
        QVERIFY(QTest::qWaitForWindowExposed(caja.get()));
        QVERIFY2(caja->sizeHint().height() <= pantalla.height(), qPrintable(QString::number(caja->sizeHint().height())));
        QVERIFY2(caja->sizeHint().width() <= pantalla.width(), qPrintable(QString::number(caja->sizeHint().width())));
        QAbstractButton* detalles = nullptr;
        for (QAbstractButton* b : caja->buttons())
            if (caja->buttonRole(b) == QMessageBox::ActionRole) detalles = b;
        QVERIFY(detalles != nullptr);
        detalles->click();
        auto* texto = caja->findChild<QTextEdit*>();
        QVERIFY(texto != nullptr && texto->isVisible());
        QVERIFY(texto->toPlainText().contains(QStringLiteral("criticos-grandes-criaturas.csv:")));
        QVERIFY2(caja->sizeHint().height() <= pantalla.height(), qPrintable(QString::number(caja->sizeHint().height())));
        QVERIFY(caja->height() <= pantalla.height());
        // A screen reader reads the short text and the details.
        QVERIFY(nombreAccesible(caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                    .startsWith(QStringLiteral("25 archivos de tablas no se usan")));
        QVERIFY(QAccessible::queryAccessibleInterface(texto)->textInterface() != nullptr);
    }
};

QTEST_MAIN(PruebaTablasPropias)
#include "test_tablas_propias.moc"
