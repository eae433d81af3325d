#pragma once
// The combat screen: the main window with the enemy panels, the selection,
// the attack and critical panel, the menus and the status bar. Handlers read
// the controls into plain values, call the engine and show what it returns.
#include <QMainWindow>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "engine/consola.h"
#include "model/importacion_tablas.h"
#include "model/tablas.h"
#include "orden/orden.h"
#include "probabilidades/probabilidades.h"
#include "tablas/uso.h"

class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QDockWidget;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QTimer;
class QToolButton;

namespace quelvard {

class CampoNumerico;
class LibroPaginas;
class PanelTexto;
class TAboutBox;
class TDiagPrompt;
class TDiagSalir;
class TDialogoGrupo;
class TVentanaGeneracion;
class TVentanaGrupo;
class TVentanaOpciones;
class TVentanaPatrones;
class TVistaJugadores;
class TVentanaVistaRed;
class TVentanaTablas;
class TVentanaDiario;
class TPanelProbabilidades;
class TVentanaJugadores;
class TVentanaOrden;
class GestorDiario;
struct GrupoTeclas;
struct PrevisionAsalto;
class TVentanaTeclado;
class TElegirPagina;
struct EntradaDiario;
struct Recuperacion;
struct EstadoMesa;

class TInterfazPrincipal : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: loads the tables from `proveedor`, builds the controls,
    // draws the empty panels and takes the start-up snapshot.
    explicit TInterfazPrincipal(const ProveedorTablas& proveedor = proveedorReal(), QWidget* parent = nullptr);
    ~TInterfazPrincipal() override;

    // ---- The other windows (created once by the start-up sequence; not owned
    // unless their parent is this window). Without the prompt, the exit
    // question, the options window or the about box, the window makes its own
    // when first needed; the group and generation windows do nothing until set.
    void setDiagSalir(TDiagSalir* ventana) { diagSalir_ = ventana; }
    void setDiagPrompt(TDiagPrompt* ventana);
    // The options window chooses; this window applies the choice (opcionBD and the attacker buttons).
    void setVentanaOpciones(TVentanaOpciones* ventana);
    void setAboutBox(TAboutBox* ventana) { aboutBox_ = ventana; }
    // Also gives the wizard its `alAbrirGrupo` (read the file, then mostrarGrupo).
    void setVentanas(TDialogoGrupo* dialogoGrupo, TVentanaGrupo* ventanaGrupo, TVentanaGeneracion* ventanaGeneracion,
                     TVentanaPatrones* ventanaPatrones);
    TDiagSalir* diagSalir();
    TDiagPrompt* diagPrompt();
    TVentanaOpciones* ventanaOpciones();
    TAboutBox* aboutBox();

    // ---- State owned by the window ----
    EstadoConsola& estado() noexcept { return estado_; }
    const EstadoConsola& estado() const noexcept { return estado_; }
    TipoGrupo& grupo() noexcept { return estado_.grupo; }
    TablasCombate& tablas() noexcept { return *tablas_; }
    int getGeneracion() const noexcept { return modoGeneracion; }
    void setOpcionBD(std::int32_t valor) {
        estado_.opcionBD = valor;
        pedirProbabilidades();
    }
    std::int32_t getOpcionBD() const noexcept { return estado_.opcionBD; }
    // The options window: shows (or hides) the attacker-count buttons and
    // narrows (or widens) the enemy buttons by the room they take.
    void mostrarBotonesAtacantes(bool visibles);

    // ---- Panels and selection ----
    int enemigoSeleccionado() const;
    void mostrarEnemigo(int n);
    void BotonEnemigoxClick();
    void mostrarAsalto();
    void BottonTipoCriticoxClick(QAbstractButton* boton);
    void LibroArmasChange(int pagina);
    // A group was just put into `grupo`: panels 1..8, round 1, round text.
    void mostrarGrupo();

    // ---- Attack ----
    void BotonAtacarClick();
    void EditResultadoKeyDown(int tecla);
    void EditResultadoEnter();
    void BoxAturdidoClick();
    void BoxDerribadoClick();
    void BoxCaidoClick();
    void BoxEspaldaClick();
    void BoxFlancoClick();
    void AtacantesxMouseDown(QAbstractButton* boton, Qt::MouseButton raton);

    // ---- Critical, round end, undo ----
    void BotonCriticoClick();
    void EditCriticoKeyDown(int tecla);
    void EditCriticoEnter();
    void BotonEndAsaltoClick();
    void Editar_DeshacerClick();
    void Editar_RehacerClick();

    // ---- Adjustments of the selected enemy ----
    void BotonHemorragiaClick();
    void BotonAturdimientoClick();
    void BotonModificadoresClick();
    void BotonPVClick();
    void VariarBDClick();
    void Enemigo_BDFijaClick();
    void Enemigo_TAClick();
    void Enemigo_BOClick();
    void aplicarValor(const QString& campo, std::int32_t valor);
    void BotonMatarClick();
    void Enemigo_ResucitarClick();
    void Button2Click();
    void BotonDesaturdirClick();
    void BotonArmaClick();
    void Enemigo_EscudoClick();

    // ---- Menu "&Archivo" ----
    void Archivo_CrearNuevoGrupoClick();
    void Archivo_AbrirGrupoClick();
    // True when the group was written.
    bool Archivo_GuardarGrupoClick();
    void CerrarGrupo1Click();
    void Archivo_SalirClick();
    void relojTimer();
    // Reads a group file into `grupo` and presents it; an error box and no
    // change when it cannot be read. True on success.
    bool abrirGrupo(const QString& ruta);
    QTimer* reloj() const noexcept { return reloj_; }
    void setIntervaloReloj(int milisegundos);
    // True once the program has been told to end (by "Salir" or the close box).
    bool terminado() const noexcept { return terminado_; }

    // ---- Generation, options, help ----
    void GenerarGrupoClick();
    void GeneraryguardarClick();
    void crearPatronClick();
    void Archivo_OpcionesClick();
    void Ayuda_SobreClick();
    void Ayuda_AyudadeQuelvardConsoleClick();
    // "Manual" (F1): the local manual in the default browser (ui/ayuda_manual.h).
    void Ayuda_ManualClick();
    // "Tablas en uso…": where each table came from, and the refused files' errors.
    void Ayuda_TablasEnUsoClick();
    // "Teclado…": every key of the window, as listaTeclas gives them.
    void Ayuda_TecladoClick();

    // ---- The whole fight from the keyboard (interfaz_teclado.cpp) ----
    // Every key of the window in groups, each with what it does: the menus'
    // shortcuts (as the menus show them) and the fields' own keys.
    QList<GrupoTeclas> listaTeclas() const;
    // "Para empezar" over the empty panels, when nothing is on the table yet
    // (no group open, no fight recovered) and the game master has not asked
    // for it to stay away. It takes no focus and blocks nothing.
    void ofrecerBienvenida();
    QWidget* bienvenida() const noexcept { return bienvenida_; }
    // The table files of the folder tablas/, read again on a second thread
    // right after cargarTablas; the first call waits for that reading to end.
    // After "Recargar tablas", what that reading found.
    const tablas::InformeTablas& informeTablas() const;
    // ---- The game master's table files (interfaz_tablas.cpp) ----
    // "Recargar tablas": the stored tables filled again from the folder read
    // at start-up (the working folder may have changed since), each from its
    // file or built in, without calling the provider; the weapon page shown is
    // activated again and the active critical table copied again. The group,
    // the round, the selection, the undo stacks and the journal stay; the
    // journal records the reload. False when memory ran out on the way (each
    // table is then whole, the new one or the one before).
    bool recargarTablas();

    // Text of status panel 0, 1 or 2.
    QString textoEstado(int panel) const;

    // ---- Menu "&Ver" and the hints that explain the fight (interfaz_vista.cpp) ----
    // "Vista de jugadores": made on first use, then shown and raised.
    void Ver_VistaJugadoresClick();
    TVistaJugadores* vistaJugadores() const noexcept { return vistaJugadores_; }
    // "Vista de jugadores en la red…": the window is made on first use (its
    // configuration may be set before), then opened with a new server.
    void Ver_VistaRedClick();
    TVentanaVistaRed* ventanaVistaRed();
    // ---- The odds of the next attack (interfaz_probabilidades.cpp) ----
    // "Ver" > "Probabilidades": the panel beside the fight shown or hidden
    // (made on first use), and remembered for the next start. The window
    // grows by the panel's width while it is shown.
    void Ver_ProbabilidadesClick();
    TPanelProbabilidades* panelProbabilidades() const noexcept { return panelProbabilidades_; }
    bool probabilidadesVisibles() const;
    // The next attack as the controls stand now (what "Atacar" would read,
    // but the roll), with the panel's BO, roll rule and large-creature column.
    probabilidades::Planteamiento planteamientoActual() const;
    // Works the panel's figures out again and shows them now. Every change
    // asks for it, and it runs once the event that changed things is done.
    void refrescarProbabilidades();
    // The BO of whoever attacks now, for the odds (the current line of the
    // round's order: an enemy's BO for its own attack, a player character's
    // from the party), and whose it is; kept until the panel is made.
    void fijarBOActor(std::int32_t bo, const QString& quien);
    // ---- Combat journal and recovery (interfaz_diario.cpp) ----
    // The store every command is recorded in (not owned; none: nothing is recorded).
    void setGestorDiario(GestorDiario* gestor);
    GestorDiario* gestorDiario() const noexcept { return gestorDiario_; }
    // Asks whether to take up the fight the store found unfinished, and does.
    void ofrecerRecuperacion();
    // Puts a recovered fight on screen (the console already holds it): panels,
    // round, and the table as it was, BD option and attacker counts included.
    void restaurarCombate(const Recuperacion& r);
    void Ver_DiarioClick();
    TVentanaDiario* ventanaDiario();
    // The table as the controls show it, and the table put back into them.
    EstadoMesa mesaActual() const;
    void aplicarMesa(const EstadoMesa& mesa);

    // ---- The party and the round's order (interfaz_orden.cpp) ----
    // "Jugadores…": the party, kept in the data folder (archivoJugadores).
    void Ver_JugadoresClick();
    // "Orden del asalto": opened beside the fight; from then on the order
    // follows every command of this fight.
    void Ver_OrdenClick();
    // "Siguiente" (F10, shown in the menu entry and the button's hint).
    void Orden_SiguienteClick();
    TVentanaOrden* ventanaOrden() const noexcept { return ventanaOrden_; }
    TVentanaJugadores* ventanaJugadores();
    const Jugadores& partida() const noexcept { return partida_; }
    // A new party: written to its file (an error box when it cannot be), and
    // the order, the armour buttons' hints and the players' views follow it.
    void setPartida(const Jugadores& partida);
    const OrdenDelAsalto& ordenAsalto() const noexcept { return orden_; }
    OrdenDelAsalto& ordenAsalto() noexcept { return orden_; }
    bool ordenEnUso() const noexcept { return ordenEnUso_; }
    // The BO of the current line's attacker (an enemy's with its weapon, a
    // character's from the party); none without an order or a current line.
    std::optional<std::int32_t> boActual() const;
    // The character a player-character attack of armour type `ta` is aimed
    // at: the one picked on its button when several share it; none when the
    // party has nobody of that type.
    std::optional<std::size_t> jugadorConTA(int ta) const;
    // Picks the character of index `i` of the party for its armour type.
    void elegirJugador(std::size_t i);
    // The rolls of the console's initiative (tests seed them).
    GeneradorTiradas& tiradasOrden() noexcept { return tiradas_; }
    // <data folder>/jugadores.qvj
    static QString archivoJugadores();

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Construction, in interfaz.cpp.
    void crearControles();
    void crearPanelAtaque();
    void crearMenu();
    void FormCreate();
    template <typename Resultado>
    QAction* accion(QMenu* menu, const char* nombre, const QString& texto,
                    Resultado (TInterfazPrincipal::*manejador)(), const QKeySequence& atajo);
    bool esAtajoDeMenu(const QKeyEvent& tecla) const;
    void crearMenuMesa(QMenu* mesa);
    // A click on a control that is not a text field leaves the cursor in
    // "Ataque" (or in the critical's field, where it was): never elsewhere.
    void devolverCursor();
    void elegirPaginaPorNombre();
    void cambiarPagina(int paso);
    void cambiarParapeto(int paso);
    void cerrarBienvenida(bool paraSiempre);
    // The status bar's line for the round end's preview: the whole preview on
    // one line when it fits the bar, else its summary; never past the bar's edge.
    QString previsionQueCabe(const QStringList& lineas, const PrevisionAsalto& prevision) const;

    // Helpers of the handlers.
    // The attack the controls describe, as "Atacar" and the odds read it.
    OrdenAtaque ordenActual() const;
    CasillasEstado leerCasillas() const;
    void escribirCasillas(const CasillasEstado& casillas);
    void clickEnCasilla(Casilla casilla);
    Gravedad gravedadPulsada() const;
    ClaseCritico tipoPulsado() const;
    int taPulsada() const;
    void actualizarDeshacer();
    void noSePuedeLeer(const QString& orden);
    void mostrarEnemigos();
    void ponerTextoPanel(int n, const QString& texto);
    // The attacker count of slot n on its button, for the eye and for screen readers.
    void mostrarAtacantes(int n);
    void abrirPrompt(const char* campo, const QString& pregunta);
    void textoEstadoGrupo(const QString& texto);
    // The group's panel as at start-up, before any group was opened.
    void estadoAunSinGrupo();
    // The group's panel says there is no group: as at start-up, or after "Cerrar Grupo".
    bool estadoSinGrupo() const;
    // Only "Cerrar Grupo" takes the group off the table for "Salir"'s question.
    bool grupoAbierto() const;
    // "Salir" and the close box: asks when there is something to lose.
    // True when the program may end.
    bool puedeTerminar();
    void terminar();
    // Every panel redraw ends here: the players' view and the preview of the
    // round end follow the group from this one place.
    void alRedibujarPanel(int n);
    void mostrarEnVista(int n);
    // `alLeerla`: the mouse has just come onto "Otro Asalto", whose hint and
    // status line are about to be read.
    void refrescarPrevision(bool alLeerla = false);
    void mostrarDetalleAtaque(const DetalleAtaque& detalle);
    // Table files (interfaz_tablas.cpp): the hints that say where a result
    // came from, and the window "Tablas en uso…" with its buttons.
    void prepararTablas();
    void mostrarOrigenAtaque(const DetalleAtaque& detalle);
    void mostrarOrigenCritico(const OrdenCritico& orden, std::int32_t tirada);
    TVentanaTablas* crearVentanaTablas();
    void prepararVistas();
    // The selection as the store keeps it: 1..8 an enemy, 8 + t armour type t.
    std::int32_t seleccionGuardada() const;
    void anotar(EntradaDiario&& entrada);
    // The journal's watch on the table, and what a failing store shows.
    void vigilarMesa();
    void alDejarDeGuardar(const QString& mensaje);
    void alNoHaberDiario(const QString& mensaje);
    void alVolverAGuardar(const QString& mensaje);
    // The order (interfaz_orden.cpp).
    void prepararOrden();
    void conectarVentanaOrden();
    // After a command, an undo or a redo: the order follows the group.
    // `mostrar` false: the caller changes it again before it is shown.
    void ordenTrasOrden(MovimientoPila movimiento, bool mostrar = true);
    // A change of the order alone: the journal's note, the window, the views.
    void ordenCambiado(const std::string& titulo, std::vector<std::string> lineas);
    void mostrarOrden();
    void mostrarOrdenEnVistas();
    void actualizarPistasTA();
    std::string nombreObjetivoPJ(int ta) const;
    void alUsarArma();
    void guardarOpcionesOrden();
    void aplicarOrdenGuardado(const std::vector<std::uint8_t>& anexo);
    Jugadores partida_;
    OrdenDelAsalto orden_ = ordenNuevo();
    bool ordenEnUso_ = false;
    bool iniciativasAJugadores_ = false;  // the players' views show the initiatives
    // The order's options as the settings have them, whether or not its window was ever opened.
    ReglaIniciativa reglaOrden_ = ReglaIniciativa::D10;
    IniciativaSiguiente siguienteOrden_ = IniciativaSiguiente::Mantener;
    GeneradorTiradas tiradas_{0};
    std::array<std::size_t, 20> elegidoPorTA_{};  // index in the party, by armour type
    TVentanaOrden* ventanaOrden_ = nullptr;
    TVentanaJugadores* ventanaJugadores_ = nullptr;
    QAction* Orden_Siguiente = nullptr;
    QLabel* indicadorDiario_ = nullptr;
    QString origenGrupo_;  // what put the next presented group in place
    // The odds (interfaz_probabilidades.cpp): what changes the next attack
    // asks for its figures, which are worked out once per event.
    void prepararProbabilidades();
    void pedirProbabilidades();
    void mostrarPanelProbabilidades(bool visible);
    // The current line of the round's order gives the panel its attacker's
    // BO when that line, or its BO, is another than the one given last.
    void boDelOrdenEnProbabilidades();
    QDockWidget* dockProbabilidades_ = nullptr;
    TPanelProbabilidades* panelProbabilidades_ = nullptr;
    bool probabilidadesPedidas_ = false;
    // What the core keeps between two workings-out, and what the panel shows
    // now with what its texts were made of: the same figures for the same
    // attack are not written again.
    probabilidades::Memoria memoriaProbabilidades_;
    struct ProbabilidadesMostradas {
        probabilidades::Probabilidades cifras;
        probabilidades::Planteamiento planteamiento;
        TextoW1252 descripcion;
        std::int32_t opcionBD = 0;
    };
    std::optional<ProbabilidadesMostradas> probabilidadesMostradas_;
    int anchoSinPanel_ = 0;
    std::optional<std::pair<std::int32_t, QString>> boActor_;

    std::unique_ptr<TablasCombate> tablas_;
    // Declared after tablas_: the reading, which compares the files with the
    // tables, ends (or is waited for) before they go.
    mutable std::future<tablas::InformeTablas> revisionTablas_;
    mutable std::optional<tablas::InformeTablas> informeTablas_;
    std::int32_t modoGeneracion = 0;
    EstadoConsola estado_;
    bool terminado_ = false;

    // Other windows.
    TDiagSalir* diagSalir_ = nullptr;
    TDiagPrompt* diagPrompt_ = nullptr;
    TVentanaOpciones* ventanaOpciones_ = nullptr;
    TAboutBox* aboutBox_ = nullptr;
    TDialogoGrupo* dialogoGrupo_ = nullptr;
    TVentanaGrupo* ventanaGrupo_ = nullptr;
    TVentanaGeneracion* ventanaGeneracion_ = nullptr;
    TVentanaPatrones* ventanaPatrones_ = nullptr;
    TVistaJugadores* vistaJugadores_ = nullptr;  // a window of its own, deleted with this one
    TVentanaVistaRed* ventanaVistaRed_ = nullptr;  // a child window
    TVentanaTablas* ventanaTablas_ = nullptr;
    GestorDiario* gestorDiario_ = nullptr;
    TVentanaDiario* ventanaDiario_ = nullptr;
    TVentanaTeclado* ventanaTeclado_ = nullptr;
    TElegirPagina* elegirPagina_ = nullptr;

    // Created controls, slot i at index i-1 (armour type t at t-1).
    std::array<PanelTexto*, numEnemigos> panelesEnemigo{};
    std::array<QToolButton*, numEnemigos> botonesEnemigo{};
    std::array<QToolButton*, numEnemigos> botonesAtacantes{};
    std::array<QToolButton*, 20> botonesTAPJ{};
    std::array<QString, 20> teclasTAPJ;  // each armour button's key, as its hint names it
    QButtonGroup* seleccion = nullptr;
    QObject* filtroAtacantes = nullptr;

    // Designed controls.
    QWidget* central = nullptr;
    QPushButton* BotonArma = nullptr;
    QPushButton* BotonHemorragia = nullptr;
    QPushButton* BotonPV = nullptr;
    QPushButton* BotonAturdimiento = nullptr;
    QPushButton* BotonModificadores = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QTextEdit* EditUltimoCritico = nullptr;
    LibroPaginas* LibroArmas = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText2 = nullptr;
    QFrame* Panel1 = nullptr;
    QToolButton* BotonEndAsalto = nullptr;
    std::array<QLabel*, 3> panelesEstado{};

    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* BoxAturdido = nullptr;
    QCheckBox* BoxDerribado = nullptr;
    QCheckBox* BoxCaido = nullptr;
    QCheckBox* BoxSorprendido = nullptr;
    QCheckBox* BoxFlanco = nullptr;
    QCheckBox* BoxEspalda = nullptr;
    QGroupBox* GrupoParapeto = nullptr;
    QButtonGroup* itemsParapeto = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    CampoNumerico* EditResultado = nullptr;
    QPushButton* BotonAtacar = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* ResultadoAtaque = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label10 = nullptr;
    CampoNumerico* EditCritico = nullptr;
    QPushButton* BotonCritico = nullptr;
    QLabel* Label11 = nullptr;
    QTextEdit* ResultadoCritico = nullptr;
    QToolButton* BotonS = nullptr;
    QToolButton* BotonK = nullptr;
    QToolButton* BotonP = nullptr;
    QToolButton* BotonGC = nullptr;
    QButtonGroup* tiposCritico = nullptr;
    std::array<QToolButton*, 5> botonesGravedad{};  // BotonA .. BotonE
    QButtonGroup* gravedades = nullptr;

    // Menu items.
    QAction* Archivo_CrearNuevoGrupo = nullptr;
    QAction* Archivo_AbrirGrupo = nullptr;
    QAction* Archivo_GuardarGrupo = nullptr;
    QAction* CerrarGrupo1 = nullptr;
    QAction* Archivo_Opciones = nullptr;
    QAction* Archivo_Salir = nullptr;
    QAction* Editar_Deshacer = nullptr;
    QAction* Editar_Rehacer = nullptr;
    QMenu* MenuMesa = nullptr;  // "&Mesa": the table's keys
    QMenu* MenuVer = nullptr;  // "&Ver"
    QWidget* bienvenida_ = nullptr;  // "Para empezar", while it is offered
    bool combateRecuperado_ = false;
    QAction* Ver_Diario = nullptr;
    QAction* Ver_Probabilidades = nullptr;
    QList<QAction*> accionesConAtajo;

    QTimer* reloj_ = nullptr;
};

}  // namespace quelvard
