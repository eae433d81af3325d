// Long random sessions on the whole core: thousands of commands as a game
// master gives them (attacks, criticals, round ends, adjustments, saves,
// opens, generations, closes) interleaved with undo and redo. The undo
// stacks are modelled beside the console: every undo must give back exactly
// the state recorded before the snapshotting command it takes back, and every
// redo the state it replaced; a saved group must read back as it is in memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/consola.h"
#include "tests/comun/carpeta_temporal.h"
#include "files/archivo_grupo.h"
#include "generation/generacion.h"
#include "generation/patrones.h"
#include "model/importacion_tablas.h"
#include "model/tablas.h"

using namespace quelvard;

namespace {

struct Estado {
    TipoGrupo grupo;
    std::int32_t asalto;
};

// Compares the whole group byte for byte, so a field added later is covered without touching this
// test. Padding bytes, if there are any, count as well.
bool igual(const Estado& a, const Estado& b) {
    return a.asalto == b.asalto && std::memcmp(&a.grupo, &b.grupo, sizeof a.grupo) == 0;
}

// Where two states first differ, for the failure message.
std::string diferencia(const Estado& esperado, const Estado& obtenido) {
    std::ostringstream s;
    if (esperado.asalto != obtenido.asalto)
        s << "asalto " << obtenido.asalto << " en lugar de " << esperado.asalto << "; ";
    const auto* a = reinterpret_cast<const unsigned char*>(&esperado.grupo);
    const auto* b = reinterpret_cast<const unsigned char*>(&obtenido.grupo);
    // Stops at the first differing byte. The quotient numbers slots from 1 and the remainder is
    // the offset inside the slot: byte sizeof(TipoEnemigo) + 4 reads as slot 2, offset 4.
    for (std::size_t i = 0; i < sizeof(TipoGrupo); ++i) {
        if (a[i] != b[i]) {
            s << "primer byte distinto: ranura " << i / sizeof(TipoEnemigo) + 1 << ", desplazamiento "
              << i % sizeof(TipoEnemigo);
            break;
        }
    }
    return s.str();
}

// The one draw of a generation comes from the session's seed, not the clock.
class AleatorioSesion : public Aleatorio {
public:
    explicit AleatorioSesion(std::uint32_t valor) : valor_(valor) {}
    void sembrarReloj() override {}
    // Repeated calls do not advance anything: with a value of 7, uniforme(5) returns 2 each time.
    // The guard on n avoids a modulo by zero and keeps a negative n from turning into a huge
    // unsigned divisor.
    std::int32_t uniforme(std::int32_t n) override {
        return n <= 0 ? 0 : static_cast<std::int32_t>(valor_ % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t valor_;
};

// A folder of the test, on tmpfs when there is one: saves fsync every file.
struct Carpeta : prueba::CarpetaTemporal {
    Carpeta() : CarpetaTemporal(Lugar::memoria, "quelvard-sesion") {}
};

// The tables, templates and folder are built once for the suite and held through raw static
// pointers, which TearDownTestSuite deletes. Sessions borrow them, so they must stay alive until
// the last session has ended.
class Sesiones : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tablas_ = cargarTablas(proveedorReal()).release();
        // The folder has to exist before estandar() is called, because that function dereferences
        // carpeta_.
        carpeta_ = new Carpeta;
        std::filesystem::copy_file(std::filesystem::path(QUELVARD_DATOS) / "pstandar.ini", estandar());
        // A few templates as the editor saves them, one with an empty range.
        const std::filesystem::path archivo = carpeta_->ruta() / "Patrones.qvl";
        // One object is reused for the three templates, so fields not assigned again carry over:
        // the second keeps weapon 8, and the third keeps the BD of 40 and criticosGC.
        DatosPatron d;
        d.raza = "Lobo";
        d.nivel = 2;
        d.pv = 25;
        d.limInfAp = 2;
        d.limSupAp = 12;
        d.armaPrinc = 8;
        ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(d)));
        // The literal is split because a hexadecimal escape takes in every hex digit that follows
        // it, and the letter a is one. Joined together, the escape would swallow the a.
        d.raza = "Gran Ara\xF1" "a";
        d.nivel = 9;
        d.pv = 140;
        d.ta = 17;
        d.bd = 40;
        d.bdFija = 10;
        d.criticosGC = true;
        d.limInfAp = 1;
        d.limSupAp = 1;
        ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(d)));
        d.raza = "Espectro de la colina que no acaba nunca";
        d.nivel = 123;
        d.limInfAp = 10000;
        d.limSupAp = 1;
        ASSERT_FALSE(guardarPatron(archivo, patronDesdeEditor(d)));
        patrones_ = new TablaPatrones;
        ASSERT_FALSE(leerPatrones(archivo, *patrones_));
        // All three saves went to the same path, so this count also shows that a later save keeps
        // the templates already there.
        ASSERT_EQ(numPatrones(*patrones_), 3);
    }
    static void TearDownTestSuite() {
        delete tablas_;
        delete patrones_;
        delete carpeta_;
    }
    static std::filesystem::path estandar() { return carpeta_->ruta() / "pstandar.ini"; }

    static TablasCombate* tablas_;
    static TablaPatrones* patrones_;
    static Carpeta* carpeta_;
};

TablasCombate* Sesiones::tablas_ = nullptr;
TablaPatrones* Sesiones::patrones_ = nullptr;
Carpeta* Sesiones::carpeta_ = nullptr;

// One session: the console, the modelled stacks and the random commands.
class Sesion {
public:
    Sesion(std::uint32_t semilla, TablasCombate& tablas, const TablaPatrones& patrones,
           std::filesystem::path carpeta, std::filesystem::path estandar)
        : azar_(semilla), tablas_(tablas), patrones_(patrones), carpeta_(std::move(carpeta)),
          estandar_(std::move(estandar)) {
        iniciarConsola(c_);
        // This entry mirrors the snapshot the console holds after iniciarConsola. It is never
        // popped: deshacer() asks for at least two entries, so the model does not shrink below
        // one.
        modeloDeshacer_.push_back(actual());
        // The weapon page is window state shared by the sessions: start each alike.
        quelvard::activarPaginaArma(tablas_, paginaArcoLargo);
    }

    // Runs `ordenes` random commands; stops at the first broken property.
    void ejecutar(int ordenes) {
        // A failed ASSERT only returns from the function it stands in, so the loop has to ask for
        // fatal failures itself. The counter is a member so that the failure traces can name the
        // command.
        for (orden_ = 0; orden_ < ordenes && !::testing::Test::HasFatalFailure(); ++orden_) {
            unaOrden();
            comprobarMenus();
        }
    }

    // Undo everything, each step giving back the state recorded before the
    // command it takes back; then redo everything back to where it was.
    void deshacerYRehacerTodo() {
        const Estado final = actual();
        int pasos = 0;
        while (puedeDeshacer(c_)) {
            deshacer();
            if (::testing::Test::HasFatalFailure()) return;
            ++pasos;
        }
        // The loop ended on the console's word that nothing is left to undo; the model must agree
        // by being down to its start-up entry.
        ASSERT_EQ(modeloDeshacer_.size(), 1u);
        // Counts the steps instead of redoing while possible. If the random commands ended with
        // undos, the redo stack already held entries below these, and redoing those too would go
        // past the state in `final`.
        for (int i = 0; i < pasos; ++i) {
            rehacer();
            if (::testing::Test::HasFatalFailure()) return;
        }
        ASSERT_TRUE(igual(final, actual())) << diferencia(final, actual());
    }

    int instantaneas() const { return static_cast<int>(modeloDeshacer_.size()); }

private:
    Estado actual() const { return {c_.grupo, c_.asalto.getAsalto()}; }

    // Both ends are included. Each draw advances the session's one generator, so adding, removing
    // or reordering draws changes every later command of a given seed.
    int entre(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }
    bool moneda() { return entre(0, 1) == 1; }
    // Zero is drawn too, although the slots given to cambiarAtacantes start at 1, so commands are
    // also tried with 0.
    int enemigo() { return entre(0, numEnemigos); }

    // Eight rolls in ten are drawn from -60 to 330, one from -1000 to 1000, and one from the full
    // 64-bit range, where careless arithmetic in an attack would overflow.
    std::int64_t tirada() {
        switch (entre(0, 9)) {
            case 0: return std::uniform_int_distribution<std::int64_t>(INT64_MIN, INT64_MAX)(azar_);
            case 1: return entre(-1000, 1000);
            default: return entre(-60, 330);
        }
    }
    // The two extremes have a case of their own because a uniform draw over the 32-bit range would
    // hardly ever land on them.
    std::int32_t valor() {
        switch (entre(0, 9)) {
            case 0: return moneda() ? INT32_MAX : INT32_MIN;
            case 1: return std::uniform_int_distribution<std::int32_t>(INT32_MIN, INT32_MAX)(azar_);
            default: return entre(-30, 150);
        }
    }

    // Every snapshotting command goes through here: the model records the
    // state it must snapshot, and the redo stack empties.
    template <typename Orden>
    void conInstantanea(const char* nombre, Orden orden) {
        nombre_ = nombre;
        // The state is recorded before the command runs. Starting at A, two commands leading to B
        // and then C leave the model as A, A, B; one undo pops B and gives it back, a second pops
        // A, and the start-up A remains.
        modeloDeshacer_.push_back(actual());
        modeloRehacer_.clear();
        orden();
    }
    template <typename Orden>
    void sinInstantanea(const char* nombre, Orden orden) {
        nombre_ = nombre;
        // The command may still change the group. That change gets no undo step of its own: the
        // next undo drops it together with the last snapshotting command, and redo brings it back,
        // since the replaced state is recorded whole.
        const std::int32_t antes = c_.pilaDeshacer.getTamanyo();
        orden();
        ASSERT_EQ(c_.pilaDeshacer.getTamanyo(), antes) << nombre << " no debe tomar instantánea";
    }

    void deshacer() {
        nombre_ = "Deshacer";
        ASSERT_GE(modeloDeshacer_.size(), 2u);
        const Estado esperado = modeloDeshacer_.back();
        modeloDeshacer_.pop_back();
        // The current state must be taken before the console undoes, as afterwards it is gone; it
        // is what the matching redo has to return. rehacer() does the same with the stacks
        // exchanged.
        modeloRehacer_.push_back(actual());
        ASSERT_TRUE(quelvard::deshacer(c_));
        ASSERT_TRUE(igual(esperado, actual())) << diferencia(esperado, actual());
    }
    void rehacer() {
        nombre_ = "Rehacer";
        ASSERT_FALSE(modeloRehacer_.empty());
        const Estado esperado = modeloRehacer_.back();
        modeloRehacer_.pop_back();
        modeloDeshacer_.push_back(actual());
        ASSERT_TRUE(quelvard::rehacer(c_));
        ASSERT_TRUE(igual(esperado, actual())) << diferencia(esperado, actual());
    }

    void comprobarMenus() {
        SCOPED_TRACE(::testing::Message() << "tras la orden " << orden_ << " (" << nombre_ << ")");
        ASSERT_EQ(c_.pilaDeshacer.getTamanyo(), instantaneas());
        ASSERT_EQ(c_.pilaRehacer.getTamanyo(), static_cast<std::int32_t>(modeloRehacer_.size()));
        // Two entries are needed for an undo because the bottom one is the start-up state, not a
        // command to take back.
        ASSERT_EQ(puedeDeshacer(c_), modeloDeshacer_.size() >= 2);
        ASSERT_EQ(puedeRehacer(c_), !modeloRehacer_.empty());
    }

    void unaOrden() {
        SCOPED_TRACE(::testing::Message() << "orden " << orden_);
        // The bounds below are running totals out of 100: 22 attacks, 12 criticals, 6 round ends,
        // and so on to 13 undos and 11 redos. Inserting a command means shifting the bounds after
        // it.
        const int dado = entre(0, 99);
        if (dado < 22) return atacar();
        if (dado < 34) return critico();
        if (dado < 40) return conInstantanea("Otro Asalto", [&] { quelvard::otroAsalto(c_); });
        if (dado < 52) return ajuste();
        if (dado < 60) return directa();
        if (dado < 64) {
            const int slot = entre(1, numEnemigos);
            const int boton = entre(-1, 1);
            return sinInstantanea("Atacantes", [&] { quelvard::cambiarAtacantes(c_, slot, boton); });
        }
        // Neither this option nor the weapon page is part of Estado, so the comparisons after undo
        // and redo do not cover them.
        if (dado < 66) return sinInstantanea("Opciones de BD", [&] { c_.opcionBD = 1 - c_.opcionBD; });
        if (dado < 68) return sinInstantanea("Página de arma", [&] { quelvard::activarPaginaArma(tablas_, entre(0, 18)); });
        if (dado < 71) return guardar();
        if (dado < 73) return abrir();
        if (dado < 75) return generar();
        if (dado < 76) return sinInstantanea("Cerrar Grupo", [&] { cerrarGrupo(c_.grupo, c_.asalto); });
        if (dado < 89) {
            // With nothing to undo the turn passes without effect, yet still counts as one of the
            // session's commands.
            if (puedeDeshacer(c_)) deshacer();
            return;
        }
        if (puedeRehacer(c_)) rehacer();
    }

    void atacar() {
        OrdenAtaque o;
        o.tirada = tirada();
        o.aturdido = entre(0, 3) == 0;
        o.sorprendido = entre(0, 3) == 0;
        o.caido = entre(0, 5) == 0;
        o.derribado = entre(0, 5) == 0;
        o.flanco = entre(0, 3) == 0;
        // The back is only ticked together with the flank. The coin is tossed only when the flank
        // is set, so the number of draws varies, though identically for the same seed.
        o.espalda = o.flanco && moneda();
        o.parapeto = parapetoDeItem(entre(0, 4));
        o.enemigo = enemigo();
        o.taPJ = entre(1, 20);
        conInstantanea("Atacar", [&] {
            const ResultadoAtaqueOrden r = quelvard::atacar(c_, tablas_.tablaActiva, o);
            // With rolls as far out as the 64-bit limits, the total must still come out within
            // these bounds.
            ASSERT_GE(r.totalAtaque, totalMinimo);
            ASSERT_LE(r.totalAtaque, totalMaximo);
        });
    }

    void critico() {
        OrdenCritico o;
        // The results are dereferenced unchecked, so the ranges 1 to 4 and 1 to 5 must stay within
        // what the two lookups accept.
        o.tipo = *claseCritico(entre(1, 4));
        o.gravedad = *gravedadCritico(entre(1, 5));
        o.tirada = entre(0, 19) == 0 ? tirada() : entre(1, 251);
        o.enemigo = enemigo();
        conInstantanea("Tirar Crítico", [&] { quelvard::tirarCritico(c_, tablas_, o); });
    }

    void ajuste() {
        static constexpr std::string_view campos[] = {"hemorragia", "aturdimiento", "modificadores", "PV",
                                                      "BD",         "BDFija",       "TA",            "BO"};
        const int n = enemigo();
        const std::int32_t v = valor();
        // The lower-case "bd" differs from the valid "BD" only in case, so this also requires the
        // selector match to be case-sensitive.
        if (entre(0, 19) == 0)  // a selector that matches none does nothing, not even the snapshot
            return sinInstantanea("aplicarValor desconocido", [&] { aplicarValor(c_, n, "bd", v); });
        const std::string_view campo = campos[entre(0, 7)];
        conInstantanea("aplicarValor", [&] { aplicarValor(c_, n, campo, v); });
    }

    void directa() {
        const int n = enemigo();
        switch (entre(0, 5)) {
            case 0: return conInstantanea("Detener hemorragia", [&] { quelvard::detenerHemorragia(c_, n); });
            case 1: return conInstantanea("Quitar aturdimiento", [&] { quelvard::quitarAturdimiento(c_, n); });
            case 2: return conInstantanea("Arma", [&] { quelvard::cambiarArma(c_, n); });
            case 3: return conInstantanea("Variar Escudo", [&] { quelvard::alternarEscudo(c_, n); });
            case 4: return sinInstantanea("Matar enemigo", [&] { quelvard::matar(c_, n); });
            default: return sinInstantanea("Resucitar Enemigo", [&] { quelvard::resucitar(c_, n); });
        }
    }

    std::filesystem::path archivo(int k) const { return carpeta_ / ("grupo" + std::to_string(k) + ".pnj"); }

    // "Guardar Grupo": the four fields cleared in memory, the file read back equal.
    void guardar() {
        const int k = entre(0, 2);
        sinInstantanea("Guardar Grupo", [&] {
            // The expected group is cleared by hand on a copy, so limpiarEfectosAlGuardar is
            // checked against an independent result and any other field it altered would show.
            TipoGrupo esperado = c_.grupo;
            for (TipoEnemigo& e : esperado.ranuras) {
                e.asaltosAturdido = 0;
                e.asaltosSinParar = 0;
                e.asaltosDebeParar = 0;
                e.efectoAdicional = 0;
            }
            limpiarEfectosAlGuardar(c_.grupo);
            ASSERT_EQ(std::memcmp(&esperado, &c_.grupo, sizeof esperado), 0) << "guardar cambió otros campos";
            ASSERT_FALSE(escribirArchivoGrupo(archivo(k), c_.grupo));
            TipoGrupo leido{};
            ASSERT_FALSE(leerArchivoGrupo(archivo(k), leido));
            ASSERT_EQ(std::memcmp(&leido, &c_.grupo, sizeof leido), 0) << "el archivo no devuelve el grupo guardado";
            // Reached only when the checks above have passed, since a failed ASSERT leaves the
            // lambda. abrir() later compares the file with this copy, by which time the group in
            // memory may have moved on.
            guardados_[static_cast<std::size_t>(k)] = leido;
        });
    }

    void abrir() {
        const int k = entre(0, 2);
        const std::optional<TipoGrupo>& guardado = guardados_[static_cast<std::size_t>(k)];
        // Nothing has been saved under this number in the session, so there is no known content to
        // compare with.
        if (!guardado) return;
        sinInstantanea("Abrir Grupo", [&] {
            ASSERT_FALSE(leerArchivoGrupo(archivo(k), c_.grupo));
            ASSERT_EQ(std::memcmp(&*guardado, &c_.grupo, sizeof c_.grupo), 0);
            mostrarGrupo(c_.grupo, c_.asalto);
            ASSERT_EQ(c_.asalto.getAsalto(), 1);
        });
    }

    void generar() {
        OpcionesGeneracion o;
        o.radioRaza = entre(0, razaOtros);
        // With the three templates of the suite this gives -1 to 3, so the index also runs below
        // zero and up to the count itself.
        o.comboIndice = entre(-1, numPatrones(patrones_));
        o.lider = moneda();
        o.tamanyo = entre(0, 3);
        o.spinTamanyo = entre(1, 50);
        AleatorioSesion aleatorio(static_cast<std::uint32_t>(azar_()));
        sinInstantanea("Generar Grupo", [&] {
            const ResultadoGeneracion r = quelvard::generar(c_.grupo, o, patrones_, estandar_, aleatorio);
            ASSERT_FALSE(r.error);
            // A generation may produce no group without that being an error, so the member count
            // is checked only when one was made.
            if (r.generado) {
                ASSERT_GE(r.miembros, 1);
                ASSERT_LE(r.miembros, numEnemigos);
            }
            mostrarGrupo(c_.grupo, c_.asalto);
        });
    }

    EstadoConsola c_;
    std::mt19937 azar_;
    TablasCombate& tablas_;
    const TablaPatrones& patrones_;
    std::filesystem::path carpeta_;
    std::filesystem::path estandar_;
    std::vector<Estado> modeloDeshacer_;  // the start-up snapshot at the bottom
    std::vector<Estado> modeloRehacer_;
    std::optional<TipoGrupo> guardados_[3];
    int orden_ = 0;
    const char* nombre_ = "";
};

TEST_F(Sesiones, DeshacerYRehacerDevuelvenCadaEstadoExacto) {
    constexpr int semillas = 20;
    constexpr int ordenes = 3000;
    for (std::uint32_t semilla = 1; semilla <= semillas; ++semilla) {
        SCOPED_TRACE(::testing::Message() << "semilla " << semilla);
        // Each seed starts with a fresh console and empty saved copies, so group files left in the
        // shared folder by an earlier session are not opened before this one has written them
        // again.
        Sesion sesion(semilla, *tablas_, *patrones_, carpeta_->ruta(), estandar());
        sesion.ejecutar(ordenes);
        if (HasFatalFailure()) return;
        // Long enough to mean something: most commands snapshot.
        EXPECT_GT(sesion.instantaneas(), 100);
        sesion.deshacerYRehacerTodo();
        if (HasFatalFailure()) return;
    }
}

}  // namespace
