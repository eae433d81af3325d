#include "capturas/fotos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolTip>

#include "capturas/mesa.h"
#include "generation/generacion.h"
#include "ui/about.h"
#include "ui/arranque.h"
#include "ui/campo_numerico.h"
#include "ui/diag_prompt.h"
#include "ui/diag_salir.h"
#include "ui/dialogo_grupo.h"
#include "ui/interfaz.h"
#include "ui/ventana_generacion.h"
#include "ui/ventana_grupo.h"
#include "ui/ventana_opciones.h"
#include "ui/ventana_patrones.h"
#include "ui/vista_jugadores.h"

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

// The hint the window shows when the mouse rests on `sobre`, drawn over the
// window's picture: where Qt puts it (below the pointer), or, with `encima`,
// above the control and ending at its right edge, where a hint that Qt would
// push past the picture's bottom edge stays in sight.
QImage conPista(QWidget& ventana, QWidget* sobre, bool encima = false) {
    const QPoint donde = sobre->mapToGlobal(QPoint(sobre->width() / 3, sobre->height() - 2));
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
    };
    return lista;
}

}  // namespace capturas
