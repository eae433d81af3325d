#include "fotos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <ctime>
#include <string>
#include <vector>

#include "mesa.h"
#include "diario/base_datos.h"
#include "generation/generacion.h"
#include "model/csv.h"
#include "model/win1252.h"
#include "tablas/exportacion.h"
#include "ui/ventanas/about.h"
#include "ui/principal/arranque.h"
#include "ui/base/campo_numerico.h"
#include "ui/ventanas/diag_prompt.h"
#include "ui/ventanas/diag_salir.h"
#include "ui/ventanas/dialogo_grupo.h"
#include "ui/principal/interfaz.h"
#include "ui/servicios/gestor_diario.h"
#include "ui/ventanas/ventana_generacion.h"
#include "ui/ventanas/ventana_grupo.h"
#include "ui/ventanas/ventana_opciones.h"
#include "ui/ventanas/ventana_patrones.h"
#include "ui/ventanas/ventana_diario.h"
#include "ui/ventanas/ventana_jugadores.h"
#include "ui/ventanas/ventana_orden.h"
#include "ui/ventanas/ventana_tablas.h"
#include "ui/vistas/ventana_vista_red.h"
#include "ui/vistas/vista_jugadores.h"

namespace capturas {

using namespace quelvard;

namespace {

template <typename T>
T* control(QWidget& w, const char* nombre) {
    T* c = w.findChild<T*>(QLatin1String(nombre));
    if (c == nullptr) qFatal("Falta el control %s", nombre);
    return c;
}

void escribir(QWidget& w, const char* campo, const QString& texto) { control<QLineEdit>(w, campo)->setText(texto); }
void valor(QWidget& w, const char* campo, int v) { control<CampoNumerico>(w, campo)->setValor(v); }
// Numeric fields typed in as a table of field and value.
void valores(QWidget& w, std::initializer_list<std::pair<const char*, int>> campos) {
    for (const auto& [campo, v] : campos) valor(w, campo, v);
}
void elegir(QWidget& w, const char* lista, const QString& item) {
    QComboBox* c = control<QComboBox>(w, lista);
    c->setCurrentIndex(c->findText(item));
}
void marcarCasilla(QWidget& w, const char* casilla, bool marcada) {
    control<QCheckBox>(w, casilla)->setChecked(marcada);
}

// The smallest rectangle around the named controls of the main window's picture.
QRect alrededor(QWidget& ventana, std::initializer_list<const char*> controles, int margen) {
    QRect r;
    for (const char* c : controles) r |= sitioDe(ventana, QLatin1String(c));
    return r.adjusted(-margen, -margen, margen, margen);
}

Marca marca(QWidget& ventana, const QString& texto, const char* control, Lado lado) {
    return {texto, sitioDe(ventana, QLatin1String(control)), lado};
}
Marca numero(QWidget& ventana, int n, const char* control, Lado lado) {
    return marca(ventana, QString::number(n), control, lado);
}

// Room around a crop for the badges that stand beside the controls at its edges.
constexpr int margenMarcas = 22;

// The hint the window shows when the mouse rests on `sobre` (at `x`, a part of
// its width, near its bottom edge), drawn over the window's picture: where Qt
// puts it (below the pointer), or, with `encima`, above the control and ending
// at its right edge, where a hint that Qt would push past the picture's bottom
// edge stays in sight.
QImage conPista(QWidget& ventana, QWidget* sobre, bool encima = false, double x = 1.0 / 3) {
    const QPoint donde =
        sobre->mapToGlobal(QPoint(static_cast<int>(sobre->width() * x), sobre->height() - 2));
    QToolTip::showText(donde, sobre->toolTip(), sobre);
    Mesa::procesar();
    QImage imagen = conMarco(ventana);
    QWidget* pista = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) pista = w;
    if (pista == nullptr) qFatal("La pista no se ha mostrado");
    const QRect sitio = sitioDe(ventana, sobre->objectName());
    const QPoint origen =
        encima ? QPoint(qMax(0, sitio.right() + 1 - pista->width()), qMax(0, sitio.top() - 4 - pista->height()))
               : pista->pos() - ventana.mapToGlobal(QPoint(0, 0)) + QPoint(bordeMarco, bordeMarco + altoTitulo);
    QPainter p(&imagen);
    p.drawImage(origen, pista->grab().toImage());
    p.end();
    QToolTip::hideText();
    return imagen;
}

// Generation that always draws the same number, so the picture does not
// change from one run to the next.
class AzarFijo : public Aleatorio {
public:
    void sembrarReloj() override {}
    std::int32_t uniforme(std::int32_t n) override { return n > 1 ? 1 : 0; }
};

// ---- The main window ----

QImage ventanaPrincipal(const QString& datos) {
    Mesa mesa(datos);
    mesa.atacarYTirarCritico();
    return conMarco(mesa.principal());
}

QImage principalZonas(const QString& datos) {
    Mesa mesa(datos);
    mesa.atacarYTirarCritico();
    QWidget& w = mesa.principal();
    const auto letra = [&w](char l, const char* control, Lado lado) {
        return marca(w, QString(QLatin1Char(l)), control, lado);
    };
    return marcar(conMarco(w),
                  {letra('A', "MainMenu1", Lado::dentroDerecha), letra('B', "PanelEnemigo8", Lado::dentroAbajo),
                   letra('C', "BotonArma", Lado::esquina), letra('D', "LibroArmas", Lado::esquina),
                   letra('E', "GroupBox2", Lado::dentroArriba), letra('F', "Label3", Lado::derecha),
                   letra('G', "BotonTA1", Lado::izquierda), letra('H', "BarraEstado0", Lado::dentroDerecha)});
}

// A control to number, and where its badge goes.
struct Senyal {
    const char* control;
    Lado lado;
};

// The main window in the sample fight, cut around the controls of `zona`, with
// the controls of `senyales` numbered from 1 in that order (the manual's legend
// under the picture follows it).
QImage zonaNumerada(const QString& datos, std::initializer_list<const char*> zona,
                    std::initializer_list<Senyal> senyales) {
    Mesa mesa(datos);
    mesa.atacarYTirarCritico();
    QWidget& w = mesa.principal();
    QList<Marca> marcas;
    for (const Senyal& s : senyales) marcas << numero(w, static_cast<int>(marcas.size()) + 1, s.control, s.lado);
    return recorte(conMarco(w), alrededor(w, zona, 2), margenMarcas, marcas);
}

QImage zonaEnemigos(const QString& datos) {
    return zonaNumerada(datos, {"BotonEnemigo1", "PanelEnemigo8", "EditUltimoCritico"},
                        {{"BotonEnemigo2", Lado::arriba},
                         {"PanelEnemigo3", Lado::dentroAbajo},
                         {"PanelEnemigo7", Lado::dentroAbajo},
                         {"BotonArma", Lado::abajo},
                         {"BotonHemorragia", Lado::abajo},
                         {"BotonPV", Lado::abajo},
                         {"BotonAturdimiento", Lado::abajo},
                         {"BotonModificadores", Lado::abajo},
                         {"EditUltimoCritico", Lado::abajo}});
}

QImage zonaAtaque(const QString& datos) {
    return zonaNumerada(datos, {"LibroArmas", "Panel1", "BotonTA20", "BotonEndAsalto"},
                        {{"LibroArmas", Lado::izquierda},
                         {"GroupBox2", Lado::dentroArriba},
                         {"GrupoParapeto", Lado::dentroArriba},
                         {"Label4", Lado::izquierda},
                         {"BotonAtacar", Lado::derecha},
                         {"ResultadoAtaque", Lado::derecha},
                         {"EditCritico", Lado::abajo},
                         {"BotonCritico", Lado::derecha},
                         {"ResultadoCritico", Lado::dentroAbajo},
                         {"BotonS", Lado::izquierda},
                         {"BotonA", Lado::izquierda},
                         {"StaticText1", Lado::derecha},
                         {"BotonEndAsalto", Lado::derecha}});
}

QImage zonaAtacantes(const QString& datos) {
    Mesa mesa(datos);
    TInterfazPrincipal& w = mesa.principal();
    TVentanaOpciones* opciones = w.ventanaOpciones();
    control<QAbstractButton>(*opciones, "RadioDividirBD1")->setChecked(true);
    opciones->BotonAceptarClick();
    for (const char* boton : {"name1", "name1", "name2", "name5"})
        w.AtacantesxMouseDown(control<QAbstractButton>(w, boton), Qt::LeftButton);
    return recorte(conMarco(w), alrededor(w, {"BotonEnemigo1", "BotonEnemigo6", "name6"}, 2).adjusted(0, 0, 0, 40),
                   margenMarcas, {numero(w, 1, "name1", Lado::arriba), numero(w, 2, "BotonEnemigo1", Lado::arriba)});
}

QImage pistaAtaque(const QString& datos) {
    Mesa mesa(datos);
    mesa.atacarYTirarCritico();
    QWidget& w = mesa.principal();
    const QImage imagen = conPista(w, control<QWidget>(w, "ResultadoAtaque"));
    return recorte(imagen, alrededor(w, {"Label1", "Label5", "ResultadoCritico", "BotonS", "BotonE"}, 4));
}

QImage pistaAsalto(const QString& datos) {
    Mesa mesa(datos);
    mesa.atacarYTirarCritico();
    QWidget& w = mesa.principal();
    const QImage imagen = conPista(w, control<QWidget>(w, "BotonEndAsalto"), true);
    const int arriba = sitioDe(w, QStringLiteral("LibroArmas")).top() - 2;
    return recorte(imagen, QRect(0, arriba, imagen.width(), imagen.height() - arriba));
}

QImage menuEnemigo(const QString& datos) {
    Mesa mesa(datos);
    QWidget& w = mesa.principal();
    QMenu* menu = control<QMenu>(w, "Menu_Enemigo");
    QMenuBar* barra = control<QMenuBar>(w, "MainMenu1");
    barra->setActiveAction(menu->menuAction());
    Mesa::procesar();
    QImage imagen = conMarco(w);
    QPainter p(&imagen);
    const QPoint origen = menu->pos() - w.mapToGlobal(QPoint(0, 0)) + QPoint(bordeMarco, bordeMarco + altoTitulo);
    p.drawImage(origen, menu->grab().toImage());
    p.end();
    const QRect zona(0, 0, imagen.width(), origen.y() + menu->height() + 8);
    menu->hide();
    return recorte(imagen, zona);
}

// ---- "Tu primer combate" ----

// The start of the first fight: a console with no group, and "Generar Grupo"
// with "Orcos", a leader and "Medio", as the manual tells.
void generarOrcos(Mesa& mesa) {
    TVentanaGeneracion* generacion = mesa.ventanas().ventanaGeneracion;
    AzarFijo azar;
    generacion->setAleatorio(&azar);
    control<QAbstractButton>(*generacion, "RadioRaza2")->setChecked(true);  // "Orcos"
    generacion->BotonAceptarClick();
    generacion->setAleatorio(nullptr);
    Mesa::procesar();
}

QImage paraEmpezar(const QString& datos) {
    Mesa mesa(datos, false);
    TInterfazPrincipal& w = mesa.principal();
    w.ofrecerBienvenida();
    Mesa::procesar();
    return recorte(conMarco(w), alrededor(w, {"BotonEnemigo1", "PanelEnemigo8"}, 2));
}

QImage primerGrupo(const QString& datos) {
    Mesa mesa(datos, false);
    generarOrcos(mesa);
    QWidget& w = mesa.principal();
    return recorte(conMarco(w), alrededor(w, {"BotonEnemigo1", "PanelEnemigo8"}, 2));
}

QImage primerAtaque(const QString& datos) {
    Mesa mesa(datos, false);
    generarOrcos(mesa);
    mesa.atacar();
    QWidget& w = mesa.principal();
    return recorte(conMarco(w), alrededor(w, {"LibroArmas", "Panel1"}, 2));
}

QImage primerCritico(const QString& datos) {
    Mesa mesa(datos, false);
    generarOrcos(mesa);
    mesa.atacarYTirarCritico();
    return conMarco(mesa.principal());
}

// ---- The other windows ----

QImage ventanaGeneracion(const QString& datos) {
    Mesa mesa(datos);
    TVentanaGeneracion* generacion = mesa.ventanas().ventanaGeneracion;
    control<QAbstractButton>(*generacion, "RadioRaza2")->setChecked(true);  // "Orcos"
    generacion->show();
    return conMarco(*generacion);
}

QImage dialogoGrupo(const QString& datos) {
    Mesa mesa(datos);
    TDialogoGrupo* dialogo = mesa.ventanas().dialogoGrupo;
    dialogo->show();
    valor(*dialogo, "NoPNJS", 4);
    return conMarco(*dialogo);
}

QImage asistenteGrupo(const QString& datos) {
    Mesa mesa(datos);
    TVentanaGrupo* asistente = mesa.ventanas().ventanaGrupo;
    asistente->setNumPNJs(4);
    asistente->show();
    escribir(*asistente, "Raza", QStringLiteral("Orco"));
    elegir(*asistente, "ComboArmaPrinc", QStringLiteral("Espada Corta"));
    elegir(*asistente, "ComboArmaSec", QStringLiteral("Daga"));
    valores(*asistente, {{"EditNivel", 3}, {"EditPV", 45}, {"EditTA", 9}, {"EditBOprinc", 55}, {"EditBOsec", 35},
                         {"EditBD", 25}, {"EditBDFija", 10}});
    marcarCasilla(*asistente, "BoxEscudo", true);
    return conMarco(*asistente);
}

QImage ventanaPatrones(const QString& datos) {
    Mesa mesa(datos);
    TVentanaPatrones* patrones = mesa.ventanas().ventanaPatrones;
    patrones->show();
    escribir(*patrones, "Raza", QStringLiteral("Huargo"));
    valores(*patrones, {{"EditlimInfAp", 2}, {"EditlimSupAp", 6}, {"EditNivel", 4}, {"EditPV", 60}, {"EditTA", 3},
                        {"EditBOprinc", 60}, {"EditBD", 30}});
    return conMarco(*patrones);
}

QImage dialogoCantidad(const QString& datos) {
    Mesa mesa(datos);
    TDiagPrompt* prompt = mesa.ventanas().diagPrompt;
    prompt->setCampo(QStringLiteral("PV"));
    prompt->setPregunta(QStringLiteral("Introduce los PV del Enemigo :"));
    prompt->show();
    valor(*prompt, "EditCantidad", 30);
    return conMarco(*prompt);
}

QImage opcionesBD(const QString& datos) {
    Mesa mesa(datos);
    TVentanaOpciones* opciones = mesa.ventanas().ventanaOpciones;
    opciones->show();
    control<QAbstractButton>(*opciones, "RadioDividirBD1")->setChecked(true);
    return conMarco(*opciones);
}

QImage acercaDe(const QString& datos) {
    Mesa mesa(datos);
    TAboutBox* acerca = mesa.ventanas().aboutBox;
    acerca->show();
    return conMarco(*acerca);
}

QImage preguntaSalir(const QString& datos) {
    Mesa mesa(datos);
    TDiagSalir* salir = mesa.principal().diagSalir();
    salir->show();
    return conMarco(*salir);
}

QImage vistaJugadores(const QString& datos) {
    Mesa mesa(datos);
    mesa.atacarYTirarCritico();
    mesa.jugarOtroAsalto();
    TInterfazPrincipal& w = mesa.principal();
    w.Ver_VistaJugadoresClick();
    TVistaJugadores* vista = w.vistaJugadores();
    vista->resize(960, 540);
    return conMarco(*vista);
}

// "Vista de jugadores en la red…" as a game master sees it at home: the
// server listens on the loopback address only (a picture opens nothing on
// the machine's network), and the window shows a home network's address with
// a fixed token instead of the ones of this run, which would change every
// picture.
QImage vistaRed(const QString& datos) {
    Mesa mesa(datos);
    TInterfazPrincipal& w = mesa.principal();
    w.ventanaVistaRed()->setConfiguracion(ConfiguracionVistaRed::soloBucleLocal());
    w.Ver_VistaRedClick();
    TVentanaVistaRed* ventana = w.ventanaVistaRed();
    if (!ventana->escuchando()) qFatal("La vista de jugadores en la red no se ha abierto");
    ventana->mostrarDirecciones({QStringLiteral("http://192.168.1.34:8622/3f9c2a7e5b1d4086a2c4e6f8091b3d5e/")});
    Mesa::procesar();
    const QImage imagen = conMarco(*ventana);
    ventana->close();
    return imagen;
}

// ---- Own tables ----


// A table file as a spreadsheet shows it: rows of cells.
using Hoja = std::vector<std::vector<std::string>>;

// The built-in table `indice` as "Crear tablas editables" writes it, read as
// a spreadsheet opens it.
Hoja hojaIntegrada(int indice) {
    const std::string texto = tablas::archivoIntegrado(indice);
    csv::Documento documento;
    if (csv::analizar(texto, documento)) qFatal("No se puede leer la tabla integrada %d", indice);
    Hoja hoja;
    for (const csv::Fila& f : documento.filas) {
        std::vector<std::string> fila;
        for (const csv::Campo& c : f.campos) fila.emplace_back(c.valor);
        hoja.push_back(std::move(fila));
    }
    return hoja;
}

// The row of a critical table for severity `gravedad` that begins at roll `desde`.
std::vector<std::string>& filaCritico(Hoja& hoja, const char* gravedad, const char* desde) {
    for (std::vector<std::string>& fila : hoja)
        if (fila.size() > 3 && fila[0] == gravedad && fila[1] == desde) return fila;
    qFatal("Falta la fila %s %s", gravedad, desde);
}

// What a spreadsheet in a Spanish setup saves as CSV when nothing is changed
// in its dialog: ";" between cells, quotes only where a cell needs them, and
// Windows-1252.
void guardarComoHoja(const Hoja& hoja, const QString& ruta) {
    std::string utf8;
    for (const std::vector<std::string>& fila : hoja) csv::escribirFila(utf8, fila, ';', "\r\n");
    std::string texto;
    QFile f(ruta);
    if (!win1252DesdeUtf8(utf8, texto) || !f.open(QIODevice::WriteOnly) ||
        f.write(texto.data(), static_cast<qint64>(texto.size())) != static_cast<qint64>(texto.size()))
        qFatal("No se puede escribir %s", qPrintable(ruta));
}

// The tables folder of the working folder as a game master leaves it after an
// evening with a spreadsheet: criticos-corte.csv with the critical the sample
// fight rolls (B, 64) rewritten, which the console uses; and
// criticos-aplastamiento.csv, where a text got a line break and a number was
// typed with a word, which it refuses. Every other table has no file.
void tablasEditadas() {
    if (!QDir().mkpath(QStringLiteral("tablas"))) qFatal("No se puede crear la carpeta de tablas");
    Hoja corte = hojaIntegrada(tablas::tablaCorte);
    std::vector<std::string>& b64 = filaCritico(corte, "B", "64");
    b64[3] = "Tajo de revés en los dedos de la mano del arma: el arma se le escurre y la recoge por los pelos. "
             "+13 PV; sangra 3; debe parar 2; -10 a la BO.";
    b64[7] = std::string(1, '2');  // "Asaltos debe parar"
    guardarComoHoja(corte, QStringLiteral("tablas/criticos-corte.csv"));
    Hoja aplastamiento = hojaIntegrada(tablas::tablaAplastamiento);
    filaCritico(aplastamiento, "A", "3")[3] =
        "Porrazo torpe de refilón en el brazo:\nle sacude sin mucha fuerza. +2 PV.";  // Alt+Intro in the cell
    filaCritico(aplastamiento, "A", "9")[5] = "2 asaltos";  // "Asaltos aturdido"
    guardarComoHoja(aplastamiento, QStringLiteral("tablas/criticos-aplastamiento.csv"));
}

// The report with the tables folder an installed console has: the scratch
// folder's random name would make every picture differ from the one before.
tablas::InformeTablas comoInstalada(tablas::InformeTablas informe) {
    informe.carpeta = "/home/ana/.local/share/quelvard-console/partida/tablas";
    return informe;
}

// "Tablas en uso…" right after "Recargar tablas", with the files above.
QImage tablasEnUso(const QString& datos) {
    Mesa mesa(datos);
    TInterfazPrincipal& w = mesa.principal();
    tablasEditadas();
    QImage imagen;
    QTimer::singleShot(0, &w, [&w, &imagen] {
        auto* ventana = qobject_cast<TVentanaTablas*>(QApplication::activeModalWidget());
        if (ventana == nullptr) qFatal("La ventana Tablas en uso no se ha abierto");
        control<QPushButton>(*ventana, "BotonRecargar")->click();
        ventana->mostrarInforme(comoInstalada(w.informeTablas()));
        ventana->lista()->scrollToBottom();
        imagen = conMarco(*ventana);
        ventana->reject();
    });
    w.Ayuda_TablasEnUsoClick();
    return imagen;
}

// The message at start-up about the refused file.
QImage avisoTablas(const QString& datos) {
    Mesa mesa(datos, true, tablasEditadas);
    const std::unique_ptr<QMessageBox> caja =
        cajaTablasRechazadas(&mesa.principal(), comoInstalada(mesa.principal().informeTablas()));
    if (!caja) qFatal("La consola no avisa del archivo rechazado");
    caja->show();
    return conMarco(*caja);
}

// The hint of the critical's result: the row of the file it came from.
QImage pistaCritico(const QString& datos) {
    Mesa mesa(datos, true, tablasEditadas);
    mesa.atacarYTirarCritico();
    QWidget& w = mesa.principal();
    // The pointer near the box's left end: the hint, which Qt puts below it
    // over the severity buttons, stays within the picture.
    const QImage imagen = conPista(w, control<QWidget>(w, "ResultadoCritico"), false, 0.1);
    return recorte(imagen,
                   alrededor(w, {"Label1", "Label5", "ResultadoCritico", "BotonS", "BotonE"}, 4).adjusted(0, 0, 0, 22));
}

// ---- The combat journal ----

// The journal's times as those of a fight on a Friday evening, whatever the
// clock says when the picture is made: an entry every 41 seconds from 21:30.
void horasDeMuestra(GestorDiario& gestor) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 13;
    tm.tm_hour = 21;
    tm.tm_min = 30;
    tm.tm_isdst = -1;
    const std::int64_t inicio = static_cast<std::int64_t>(std::mktime(&tm)) * 1000;
    try {
        bd::Conexion db = bd::Conexion::abrir(QFile::encodeName(gestor.archivo()).toStdString(), false);
        db.ejecutar("PRAGMA busy_timeout=5000");
        db.ejecutar("UPDATE diario SET momento = " + std::to_string(inicio) + " + (id - 1) * 41000");
    } catch (const bd::Error& e) {
        qFatal("No se pueden poner las horas del diario: %s", e.mensaje().c_str());
    }
}

// The sample fight's first minutes in the journal window: the group opened,
// an attack and its critical, the round ended, a second attack taken back.
TVentanaDiario* diarioDeMuestra(Mesa& mesa) {
    TInterfazPrincipal& w = mesa.principal();
    mesa.gestorDiario();
    w.abrirGrupo(mesa.archivoGrupo());
    mesa.atacarYTirarCritico();
    w.BotonEndAsaltoClick();
    control<QAbstractButton>(w, "BotonEnemigo1")->click();
    valor(w, "EditResultado", 150);
    w.BotonAtacarClick();
    w.Editar_DeshacerClick();
    Mesa::procesar();
    horasDeMuestra(mesa.gestorDiario());
    w.Ver_DiarioClick();
    TVentanaDiario* ventana = w.ventanaDiario();
    // Taller than it opens, as a game master makes it beside the fight: every row in sight.
    ventana->resize(980, 720);
    ventana->recargar();
    return ventana;
}

QImage diarioCombate(const QString& datos) {
    Mesa mesa(datos, false);
    TVentanaDiario* ventana = diarioDeMuestra(mesa);
    ventana->tabla()->selectRow(1);  // the group opened: its enemies in the detail below
    return conMarco(*ventana);
}

QImage diarioResumen(const QString& datos) {
    Mesa mesa(datos, false);
    TVentanaDiario* ventana = diarioDeMuestra(mesa);
    control<QTabWidget>(*ventana, "PestanasDiario")->setCurrentIndex(1);
    const QImage imagen = conMarco(*ventana);
    // Down to a little below the last enemy: the rest of the tab is empty.
    auto* resumen = control<QTableWidget>(*ventana, "ResumenDiario");
    const int ultima = resumen->rowCount() - 1;
    const int abajo = resumen->viewport()
                          ->mapTo(ventana, QPoint(0, resumen->rowViewportPosition(ultima) + resumen->rowHeight(ultima)))
                          .y();
    return recorte(imagen, QRect(0, 0, imagen.width(), bordeMarco + altoTitulo + abajo + 12));
}

// ---- The odds of the next attack ----

// "Ver" > "Probabilidades" beside the fight of the sample: the second orc
// after its critical, the next attack with "Espada Ancha" by an attacker of
// BO 75, the orc stunned.
QImage panelProbabilidades(const QString& datos) {
    Mesa mesa(datos);
    mesa.atacarYTirarCritico();
    TInterfazPrincipal& w = mesa.principal();
    w.Ver_ProbabilidadesClick();
    valor(w, "ProbabilidadesBO", 75);
    marcarCasilla(w, "BoxAturdido", true);
    Mesa::procesar();
    const QImage imagen = conMarco(w);
    // Hidden again, so the console remembers it off for the pictures made after this one.
    w.Ver_ProbabilidadesClick();
    return imagen;
}

// ---- The round's order ----

void partidaDeMuestra(TInterfazPrincipal& w) {
    w.setPartida({{"Brena", 12, 5, 70}, {"Tork", 17, std::nullopt, 85}, {"Lis", 1, 2, std::nullopt}});
}

QImage ventanaJugadores(const QString& datos) {
    Mesa mesa(datos);
    TInterfazPrincipal& w = mesa.principal();
    partidaDeMuestra(w);
    TVentanaJugadores* v = w.ventanaJugadores();
    v->setJugadores(w.partida());
    v->show();
    Mesa::procesar();
    return conMarco(*v);
}

// The ambush's first round under way: declarations, initiatives typed for
// the party and rolled for the enemies (a fixed seed), Lis has acted, Tork's
// turn.
QImage ordenAsalto(const QString& datos) {
    Mesa mesa(datos);
    TInterfazPrincipal& w = mesa.principal();
    partidaDeMuestra(w);
    w.Ver_OrdenClick();
    TVentanaOrden* v = w.ventanaOrden();
    v->resize(760, 430);
    const OrdenDelAsalto& o = w.ordenAsalto();
    auto id = [&](const char* nombre) {
        for (const LineaAsalto& l : o.lineas)
            if (l.nombre == nombre) return l.id;
        return std::int32_t{0};
    };
    for (const LineaAsalto& l : std::vector<LineaAsalto>(o.lineas)) emit v->declarado(l.id, 3);
    emit v->declarado(id("Lis"), 0);
    emit v->declarado(id("Tork"), 1);
    emit v->iniciativaTecleada(id("Brena"), 15);
    emit v->iniciativaTecleada(id("Tork"), 8);
    emit v->iniciativaTecleada(id("Lis"), 12);
    w.tiradasOrden() = GeneradorTiradas(3);
    emit v->tirarEnemigosPedido();
    w.Orden_SiguienteClick();
    v->elegirLinea(0);
    v->tabla()->clearSelection();
    Mesa::procesar();
    return conMarco(*v);
}

}  // namespace

const std::vector<Foto>& fotos() {
    static const std::vector<Foto> lista = {
        {"ventana-principal.png", ventanaPrincipal},
        {"principal-zonas.png", principalZonas},
        {"zona-enemigos.png", zonaEnemigos},
        {"zona-ataque.png", zonaAtaque},
        {"zona-atacantes.png", zonaAtacantes},
        {"pista-ataque.png", pistaAtaque},
        {"pista-asalto.png", pistaAsalto},
        {"menu-enemigo.png", menuEnemigo},
        {"para-empezar.png", paraEmpezar},
        {"primer-grupo.png", primerGrupo},
        {"primer-ataque.png", primerAtaque},
        {"primer-critico.png", primerCritico},
        {"ventana-generacion.png", ventanaGeneracion},
        {"dialogo-grupo.png", dialogoGrupo},
        {"asistente-grupo.png", asistenteGrupo},
        {"ventana-patrones.png", ventanaPatrones},
        {"dialogo-cantidad.png", dialogoCantidad},
        {"opciones-bd.png", opcionesBD},
        {"acerca-de.png", acercaDe},
        {"pregunta-salir.png", preguntaSalir},
        {"vista-jugadores.png", vistaJugadores},
        {"vista-red.png", vistaRed},
        {"tablas-en-uso.png", tablasEnUso},
        {"aviso-tablas.png", avisoTablas},
        {"pista-critico.png", pistaCritico},
        {"registro-combate.png", diarioCombate},
        {"registro-resumen.png", diarioResumen},
        {"jugadores.png", ventanaJugadores},
        {"orden-asalto.png", ordenAsalto},
        {"probabilidades.png", panelProbabilidades},
    };
    return lista;
}

}  // namespace capturas
