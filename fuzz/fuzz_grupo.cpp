// Group files: any bytes as a group file, read back as the console reads it,
// then every combat command on that group against every target, undone and
// redone, saved and read again.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

#include "engine/consola.h"
#include "engine/estado_visible.h"
#include "engine/prevision.h"
#include "files/archivo_grupo.h"
#include "fuzz/comun.h"
#include "model/importacion_tablas.h"
#include "model/tablas.h"

using namespace quelvard;
using quelvard::fuzz::mismoGrupo;

namespace {

// Loaded once per process and handed out as a mutable reference, so a weapon page chosen for one
// input is still active when the next begins. atacar therefore picks its page before it attacks.
TablasCombate& tablas() {
    static const std::unique_ptr<TablasCombate> cargadas = cargarTablas(proveedorReal());
    return *cargadas;
}

// Rolls near the table's rows most of the time, and any 64-bit value now and then.
std::int64_t tirada(FuzzedDataProvider& fdp) {
    // When the input runs out, the provider gives the lowest value of each range, so the choice is
    // 0 and the roll -200. Short inputs still play every command to the end.
    switch (fdp.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return fdp.ConsumeIntegralInRange<std::int64_t>(-200, 350);
        case 1: return fdp.ConsumeIntegral<std::int64_t>();
        case 2: return fdp.ConsumeBool() ? INT64_MAX : INT64_MIN;
        default: return fdp.ConsumeIntegralInRange<std::int64_t>(-1, 252);
    }
}

// Same mix as tirada, for 32-bit settings. The last range, -1 to 21, steps just past both ends of
// the 1..20 that the "TA" check in ajustes expects.
std::int32_t valor(FuzzedDataProvider& fdp) {
    switch (fdp.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return fdp.ConsumeIntegralInRange<std::int32_t>(-100, 300);
        case 1: return fdp.ConsumeIntegral<std::int32_t>();
        case 2: return fdp.ConsumeBool() ? INT32_MAX : INT32_MIN;
        default: return fdp.ConsumeIntegralInRange<std::int32_t>(-1, 21);
    }
}

// The part of the console that undo and redo must give back, compared byte for byte for the group
// and by value for the round.
struct Estado {
    TipoGrupo grupo;
    std::int32_t asalto;
};

// The console plus what undoing everything must give back: the state the
// bottom snapshot above the start-up one recorded.
struct Sesion {
    EstadoConsola c;
    Estado base{};

    Estado actual() const { return {c.grupo, c.asalto.getAsalto()}; }
    // Call before every command that takes a snapshot.
    void antesDeInstantanea() {
        // While something can be undone the bottom snapshot is unchanged, so base must stay. Once
        // nothing can, the next snapshot becomes the new bottom and base has to follow it.
        // Skipping this call before a command would leave deshacerYRehacerTodo comparing with an
        // outdated state.
        if (!puedeDeshacer(c)) base = actual();
    }
};

void comprobarPanel(Sesion& s, int n) {
    // The slot is copied before drawing, and only when n is a real slot, so that an n of 0 never
    // indexes the group.
    const TipoEnemigo antes = (n >= 1 && n <= numRanuras) ? s.c.grupo[n] : TipoEnemigo{};
    const auto lineas = mostrarEnemigo(s.c.grupo, n);
    if (n < 1 || n > numEnemigos) {
        COMPROBAR(!lineas.has_value());
        // A slot beyond the enemies exists in the group but has no panel, and asking for it must
        // not alter a byte of it.
        if (n >= 1 && n <= numRanuras) COMPROBAR(fuzz::mismoEnemigo(antes, s.c.grupo[n]));
        return;
    }
    COMPROBAR(lineas.has_value());
    COMPROBAR(lineas->size() >= 2 && lineas->size() <= 12);
    COMPROBAR((*lineas)[0] == s.c.grupo[n].descripcion.ver());
    // Runs one way only: fewer than 1 pv requires vivo to be 0 after the draw, while an enemy with
    // pv left may also be dead.
    if (s.c.grupo[n].pv < 1) COMPROBAR(s.c.grupo[n].vivo == 0);
}

void atacar(Sesion& s, FuzzedDataProvider& fdp, int n) {
    // A page per target, and two that are no page (ignored).
    quelvard::activarPaginaArma(tablas(), (n * 3) % numPaginasArma);
    quelvard::activarPaginaArma(tablas(), n % 2 == 0 ? -1 : numPaginasArma);
    // Against a player character every armour column of the table; against
    // an enemy its own armour type decides, whatever the file put there.
    const int ataques = n == 0 ? columnasAtaque : 2;
    for (int i = 0; i < ataques; ++i) {
        const int ta = n == 0 ? i + 1 : fdp.ConsumeIntegralInRange<int>(1, columnasAtaque);
        OrdenAtaque o;
        o.tirada = tirada(fdp);
        // One byte sets the six boxes and its top two bits are ignored: 37 is 1 + 4 + 32, so
        // aturdido, caido and espalda. Mixtures that ajustarCasillas would not leave standing,
        // such as espalda without flanco, reach the attack here.
        const auto casillas = fdp.ConsumeIntegral<std::uint8_t>();
        o.aturdido = casillas & 1;
        o.sorprendido = casillas & 2;
        o.caido = casillas & 4;
        o.derribado = casillas & 8;
        o.flanco = casillas & 16;
        o.espalda = casillas & 32;
        o.parapeto = static_cast<Parapeto>(ta % 7 - 1);  // -1..5: every cover and two that are none
        o.enemigo = n;
        o.taPJ = ta;
        s.antesDeInstantanea();
        const ResultadoAtaqueOrden r = quelvard::atacar(s.c, tablas().tablaActiva, o);
        COMPROBAR(r.totalAtaque >= totalMinimo && r.totalAtaque <= totalMaximo);
        COMPROBAR(r.columna >= 1 && r.columna <= columnasAtaque);
        if (n == 0) COMPROBAR(r.columna == ta);
        // Both buttons are optional. One that is present must carry a number the critical lookups
        // accept, and neither may appear without a critical.
        COMPROBAR(!r.botonGravedad || gravedadCritico(numero(*r.botonGravedad)));
        COMPROBAR(!r.botonTipo || claseCritico(numero(*r.botonTipo)));
        COMPROBAR(r.critico || (!r.botonGravedad && !r.botonTipo));
    }
}

void criticos(Sesion& s, FuzzedDataProvider& fdp, int n) {
    // Over the nine targets every kind (S, K, P, GC) with every severity or
    // column once, and kinds and severities that no button gives.
    for (int tipo = 0; tipo <= 5; ++tipo) {
        for (int gravedad = 0; gravedad <= 6; ++gravedad) {
            // Spreads the 42 pairs over the targets so that each pair is rolled exactly once per
            // input: tipo 2 with gravedad 3 gives 17, and 17 % 9 is 8, so target 8 takes it.
            if ((tipo * 7 + gravedad) % (numEnemigos + 1) != n) continue;
            OrdenCritico o;
            o.tirada = tirada(fdp);
            o.gravedad = static_cast<Gravedad>(gravedad);
            o.tipo = static_cast<ClaseCritico>(tipo);
            o.enemigo = n;
            s.antesDeInstantanea();
            const ResultadoCriticoOrden r = quelvard::tirarCritico(s.c, tablas(), o);
            // Kind 4 has its own number of rows; the other kinds, 0 and 5 included, must stay
            // within tiradasCritico. The roll given may be any 64-bit value, so this also checks
            // that it is brought into the table.
            const std::int32_t limite = tipo == 4 ? tiradasGC : tiradasCritico;
            COMPROBAR(r.tirada >= 1 && r.tirada <= limite);
            COMPROBAR(r.ranura == (n >= 1 && n <= numEnemigos ? n : ranuraCriticoSinEnemigo));
            COMPROBAR(r.ultimoCritico.size() <= 250);
            // The stored text must be the full text cut at 250 characters, so a text of 300 loses
            // its last 50 and a shorter one is whole.
            COMPROBAR(r.ultimoCritico == std::string_view(r.texto).substr(0, 250));
        }
    }
}

void ajustes(Sesion& s, FuzzedDataProvider& fdp, int n) {
    static constexpr std::string_view campos[] = {"hemorragia", "aturdimiento", "modificadores", "PV", "BD",
                                                  "BDFija",     "TA",           "BO",            "pv", ""};
    // Each selector on three of the nine targets.
    for (std::size_t i = n % 3; i < std::size(campos); i += 3) {
        const std::string_view campo = campos[i];
        const std::int32_t v = valor(fdp);
        const bool conocido = campo != "pv" && !campo.empty();
        // A known name takes a snapshot even when n is no enemy and the group stays as it was; an
        // unknown one, such as "pv" in lower case, takes none. The stack check below counts on
        // this difference.
        if (conocido) s.antesDeInstantanea();
        const std::int32_t instantaneas = s.c.pilaDeshacer.getTamanyo();
        const Estado antes = s.actual();
        const auto aturdido = aplicarValor(s.c, n, campo, v);
        COMPROBAR(s.c.pilaDeshacer.getTamanyo() == instantaneas + (conocido ? 1 : 0));
        if (!conocido) COMPROBAR(mismoGrupo(antes.grupo, s.c.grupo));
        const bool enemigo = n >= 1 && n <= numEnemigos;
        COMPROBAR(aturdido.has_value() == (enemigo && campo == "aturdimiento"));
        if (aturdido) COMPROBAR(*aturdido == (v > 0));
        if (!enemigo) COMPROBAR(mismoGrupo(antes.grupo, s.c.grupo));
        // Out-of-range values are clamped, not refused: -100 must end as 1 and 300 as 20.
        if (enemigo && campo == "TA") COMPROBAR(s.c.grupo[n].ta == std::clamp(v, 1, 20));
    }
    enemigoSeleccionadoVivo(s.c.grupo, n);
}

// The first four commands take snapshots, so antesDeInstantanea comes before each. matar and
// resucitar take none, which is why the stack is measured after those four and must be the same at
// the end.
void directas(Sesion& s, int n) {
    const bool enemigo = n >= 1 && n <= numEnemigos;
    s.antesDeInstantanea();
    quelvard::detenerHemorragia(s.c, n);
    s.antesDeInstantanea();
    quelvard::quitarAturdimiento(s.c, n);
    s.antesDeInstantanea();
    quelvard::cambiarArma(s.c, n);
    if (enemigo) {
        const TipoEnemigo& e = s.c.grupo[n];
        COMPROBAR(e.armaActual == e.armaPrinc || e.armaActual == e.armaSec);
    }
    s.antesDeInstantanea();
    quelvard::alternarEscudo(s.c, n);

    const std::int32_t instantaneas = s.c.pilaDeshacer.getTamanyo();
    quelvard::matar(s.c, n);
    if (enemigo) COMPROBAR(s.c.grupo[n].vivo == 0);
    quelvard::resucitar(s.c, n);
    if (enemigo) {
        const TipoEnemigo& e = s.c.grupo[n];
        // Holds whatever pv the enemy had before matar: resucitar must lift it to at least 1 and
        // clear the pending death.
        COMPROBAR(e.vivo == 1 && e.muereEn == -1 && e.pv >= 1);
    }
    COMPROBAR(s.c.pilaDeshacer.getTamanyo() == instantaneas);
}

void atacantes(Sesion& s, FuzzedDataProvider& fdp, int n) {
    const std::int32_t instantaneas = s.c.pilaDeshacer.getTamanyo();
    // The values add up to -4, and the check after the calls wants no count below zero however
    // many are taken away.
    static constexpr int botones[] = {1, 1, -1, 0, 2, -5, -1, -1};
    for (const int b : botones) quelvard::cambiarAtacantes(s.c, n, b);
    // Slot 9 and slot -1 are no enemies; these calls must leave every count non-negative and take
    // no snapshot, as the valid ones do.
    quelvard::cambiarAtacantes(s.c, 9, fdp.ConsumeIntegralInRange<int>(-1, 1));
    quelvard::cambiarAtacantes(s.c, -1, 1);
    for (const std::int32_t cuenta : s.c.atacantes) COMPROBAR(cuenta >= 0);
    COMPROBAR(s.c.pilaDeshacer.getTamanyo() == instantaneas);
}

// Flips eight boxes in one running state, calling ajustarCasillas after each flip with the box
// just changed. If derribado is on and aturdido is flipped on, both are set for a moment, and the
// call must leave at most one of the three.
void casillas(FuzzedDataProvider& fdp) {
    CasillasEstado k;
    for (int i = 0; i < 8; ++i) {
        const auto bits = fdp.ConsumeIntegral<std::uint8_t>();
        const auto casilla = static_cast<Casilla>(bits % 5);
        bool* b = casilla == Casilla::Aturdido ? &k.aturdido
                  : casilla == Casilla::Derribado ? &k.derribado
                  : casilla == Casilla::Caido     ? &k.caido
                  : casilla == Casilla::Flanco    ? &k.flanco
                                                  : &k.espalda;
        *b = !*b;
        ajustarCasillas(k, casilla);
        COMPROBAR(int{k.aturdido} + int{k.caido} + int{k.derribado} <= 1);
        COMPROBAR(!k.espalda || k.flanco);
    }
}

// Undo everything, then redo everything: each end must come back byte for byte.
void deshacerYRehacerTodo(Sesion& s) {
    const Estado final = s.actual();
    // Earlier undos may have left entries to redo that lie beyond the current state. With 3
    // waiting and 10 undone the stack holds 13, and exactly 10 redos must leave 3; redoing until
    // empty would run past final.
    const std::int32_t rehacerAntes = s.c.pilaRehacer.getTamanyo();
    int pasos = 0;
    while (puedeDeshacer(s.c)) {
        COMPROBAR(quelvard::deshacer(s.c));
        ++pasos;
    }
    // The start-up snapshot is never undone, so one entry remains at the bottom.
    COMPROBAR(s.c.pilaDeshacer.getTamanyo() == 1);
    COMPROBAR(mismoGrupo(s.c.grupo, s.base.grupo) && s.c.asalto.getAsalto() == s.base.asalto);
    for (int i = 0; i < pasos; ++i) COMPROBAR(quelvard::rehacer(s.c));
    COMPROBAR(s.c.pilaRehacer.getTamanyo() == rehacerAntes);
    COMPROBAR(mismoGrupo(s.c.grupo, final.grupo) && s.c.asalto.getAsalto() == final.asalto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    const std::filesystem::path archivo = fuzz::carpetaTemporal() / "grupo.pnj";
    fuzz::escribirArchivo(archivo, datos, tam);

    // The reader takes the first 3640 bytes and ignores the rest; a shorter
    // file is an error that leaves the destination alone.
    TipoGrupo leido;
    // Fills the destination with a recognisable pattern, so that a read that fails halfway and
    // writes even part of it shows up in the comparison with intacto.
    std::memset(&leido, 0xA5, sizeof leido);
    const TipoGrupo intacto = leido;
    const ErrorES error = leerArchivoGrupo(archivo, leido);
    // Zeroed first, so a short input still decodes into a full group, with zeros for the missing
    // bytes. Thus the combat below runs even when the reader refuses the file.
    ImagenGrupo imagen{};
    std::memcpy(imagen.data(), datos, std::min(tam, imagen.size()));
    const TipoGrupo decodificado = decodificarGrupo(imagen.data());
    if (tam < tamanyoArchivoGrupo) {
        COMPROBAR(error.tipo == ErrorES::Tipo::corto);
        COMPROBAR(mismoGrupo(leido, intacto));
    } else {
        COMPROBAR(!error);
        COMPROBAR(mismoGrupo(leido, decodificado));
    }
    // Nothing of a record is lost or invented on the way in and out.
    COMPROBAR(codificarGrupo(decodificado) == imagen);

    // The same bytes serve as group file and as source of choices. The provider takes numbers from
    // the end of the data, so bytes past the group record steer the first commands without
    // altering the group.
    FuzzedDataProvider fdp(datos, tam);
    Sesion s;
    iniciarConsola(s.c);
    s.c.grupo = decodificado;
    mostrarGrupo(s.c.grupo, s.c.asalto);
    COMPROBAR(s.c.asalto.getAsalto() == 1);
    s.c.opcionBD = fdp.ConsumeBool() ? 1 : 0;

    // State carries over from one target to the next, with no reset, so later targets meet enemies
    // already hurt, stunned or dead. Target 0 stands for the player character.
    for (int n = 0; n <= numEnemigos; ++n) {
        atacar(s, fdp, n);
        criticos(s, fdp, n);
        ajustes(s, fdp, n);
        directas(s, n);
        atacantes(s, fdp, n);
        casillas(fdp);
        // Every panel is drawn before antesDelAsalto is copied, so a change made by drawing is not
        // mistaken for one made by the round end.
        for (int m = 0; m <= numRanuras; ++m) comprobarPanel(s, m);
        detalleSeleccion(s.c.grupo, n);

        const std::int32_t asalto = s.c.asalto.getAsalto();
        const TipoGrupo antesDelAsalto = s.c.grupo;
        // The preview must be taken before otroAsalto, from the same group and round that it will
        // change; the copies above keep the old values for the comparison.
        const PrevisionAsalto prevision = preverFinDeAsalto(s.c.grupo, s.c.asalto);
        COMPROBAR(textoPrevision(prevision).size() >= 2);
        for (int m = 1; m <= numEnemigos; ++m) estadoVisible(s.c.grupo[m], {fdp.ConsumeBool(), fdp.ConsumeBool()});
        s.antesDeInstantanea();
        quelvard::otroAsalto(s.c);
        // The preview said what the round end did.
        COMPROBAR(prevision.asaltoSiguiente == s.c.asalto.getAsalto());
        for (const PrevisionEnemigo& e : prevision.enemigos) {
            COMPROBAR(e.ranura >= 1 && e.ranura <= numEnemigos);
            COMPROBAR(e.antes == valoresAsalto(antesDelAsalto[e.ranura]));
            COMPROBAR(e.despues == valoresAsalto(s.c.grupo[e.ranura]));
        }
        // Adding as unsigned lets the round wrap: after INT32_MAX the expected value is INT32_MIN,
        // where a signed addition would be undefined.
        COMPROBAR(s.c.asalto.getAsalto() == static_cast<std::int32_t>(static_cast<std::uint32_t>(asalto) + 1u));
        for (int m = 1; m <= numRanuras; ++m) {
            COMPROBAR(s.c.grupo[m].efectoNuevo == 0);
            COMPROBAR(s.c.grupo[m].bdAtaque == s.c.grupo[m].bd);
        }
        if (s.c.opcionBD == 1)
            for (const std::int32_t cuenta : s.c.atacantes) COMPROBAR(cuenta == 0);

        // Some undos and redos in between, as the game master gives them.
        const int deshacer = fdp.ConsumeIntegralInRange<int>(0, 6);
        // Stops early when nothing is left to undo. Fewer redos than undos leave entries waiting,
        // so the next target's commands also run with a redo stack that is not empty.
        for (int i = 0; i < deshacer && puedeDeshacer(s.c); ++i) COMPROBAR(quelvard::deshacer(s.c));
        const int rehacer = fdp.ConsumeIntegralInRange<int>(0, 6);
        for (int i = 0; i < rehacer && puedeRehacer(s.c); ++i) COMPROBAR(quelvard::rehacer(s.c));
        // Flips the option after target 4, so that each input ends rounds both before and after a
        // change of opcionBD.
        if (n == 4) s.c.opcionBD = 1 - s.c.opcionBD;
    }
    deshacerYRehacerTodo(s);

    // "Guardar Grupo": the four fields cleared, then written over the input
    // file, which keeps whatever followed its first 3640 bytes.
    limpiarEfectosAlGuardar(s.c.grupo);
    for (int m = 1; m <= numRanuras; ++m) {
        const TipoEnemigo& e = s.c.grupo[m];
        COMPROBAR(e.asaltosAturdido == 0 && e.asaltosSinParar == 0 && e.asaltosDebeParar == 0 &&
                  e.efectoAdicional == 0);
    }
    COMPROBAR(!escribirArchivoGrupo(archivo, s.c.grupo));
    const std::vector<std::uint8_t> escrito = fuzz::leerArchivo(archivo);
    // A short input grows to a full record and a longer one keeps its size: 100 bytes become 3640,
    // and 5000 stay 5000.
    COMPROBAR(escrito.size() == std::max(tam, tamanyoArchivoGrupo));
    const ImagenGrupo esperado = codificarGrupo(s.c.grupo);
    COMPROBAR(std::equal(esperado.begin(), esperado.end(), escrito.begin()));
    if (tam > tamanyoArchivoGrupo)
        COMPROBAR(std::equal(escrito.begin() + tamanyoArchivoGrupo, escrito.end(), datos + tamanyoArchivoGrupo));
    TipoGrupo releido{};
    COMPROBAR(!leerArchivoGrupo(archivo, releido));
    // Must come before cerrarGrupo, which empties the group in memory that the file is compared
    // with.
    COMPROBAR(mismoGrupo(releido, s.c.grupo));

    cerrarGrupo(s.c.grupo, s.c.asalto);
    COMPROBAR(s.c.asalto.getAsalto() == 1);
    // Closing has to reset every slot, those beyond the enemies included, whatever the file or the
    // combat left in it.
    for (int m = 1; m <= numRanuras; ++m)
        COMPROBAR(s.c.grupo[m].descripcion == marcaVacio && s.c.grupo[m].vivo == 0 && s.c.grupo[m].ta == 1);
    return 0;
}
