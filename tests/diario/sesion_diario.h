/*
 * Plays a session that can be repeated from its seed: tables and enemies follow simple formulas,
 * and paso() draws one command, applies it to the console c and hands back its journal entry. All
 * draws come from one generator, so their order decides everything that follows. The comparison
 * functions at the end set two runs side by side, by group bytes, by snapshot stacks and by
 * journal entries. Comparing stacks consumes them, so that check belongs after whatever still
 * needs undo or redo.
 */
#pragma once
// A game master's random session on the core, the same for a given seed: the
// commands of the combat screen, undo and redo, and the group changes that
// take no snapshot (open, save, close, kill, attacker counts). Each command
// returns the journal entry the window would write for it.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "diario/diario.h"
#include "files/archivo_grupo.h"
#include "tests/comun/carpeta_temporal.h"

namespace quelvard::prueba {

// Tables with a known content: every attack cell takes total/20 hits, every
// fourth row announces a critical; every critical entry has a text.
inline std::unique_ptr<TablasCombate> tablasSesion() {
    auto t = std::make_unique<TablasCombate>();
    for (int total = totalMinimo; total <= totalMaximo; ++total)
        for (int ta = 1; ta <= columnasAtaque; ++ta) {
            TipoResultadoAtaque& c = t->tablaActiva.celdas[indiceAtaque(total, ta)];
            c = {};
            c.puntosVida = total > 0 ? total / 20 : 0;
            // Totals of 60 or less get no critical. Total 64, for example, gives 64 / 20 = 3 hits,
            // type 1 + 64 % 3 = 2 and severity 1 + 64 % 5 = 5.
            if (total > 60 && total % 4 == 0) {
                c.tipoCritico = static_cast<std::uint8_t>(1 + total % 3);
                c.gravedadCritico = static_cast<std::uint8_t>(1 + total % 5);
            }
        }
    auto llenar = [](TipoContenidoCritico& e, const std::string& texto, int r) {
        // Freed before the reset, which would overwrite the pointer and leak the text. The new
        // text comes from strdup, so free stays its match if the entry is filled again.
        std::free(e.texto);
        e = {};
        e.texto = strdup(texto.c_str());
        // Effects depend on the roll alone, so results can be worked out by hand: roll 99 gives 99
        // % 7 = 1 hit, bleeding 3, modifier -10 and muereEn 3, while roll 90 gives 6 hits, stun 2,
        // asaltosSinParar 1 and bleeding 3.
        e.puntosVida = r % 7;
        e.asaltosAturdido = r % 10 == 0 ? 2 : 0;
        e.asaltosSinParar = r % 15 == 0 ? 1 : 0;
        e.hemorragia = r % 9 == 0 ? 3 : 0;
        e.modificador = r % 11 == 0 ? -10 : 0;
        e.muereEn = r == 99 ? 3 : -1;
    };
    for (TipoTablaCritico* tabla : {&t->criticosCorte, &t->criticosAplastamiento, &t->criticosPerforacion})
        for (int g = 1; g <= gravedades; ++g)
            for (int r = 1; r <= tiradasCritico; ++r)
                llenar(tabla->entradas[indiceCritico(g, r)], "Cr\xEDtico " + std::to_string(g) + "/" + std::to_string(r), r);
    for (int c = 1; c <= columnasGC; ++c)
        for (int r = 1; r <= tiradasGC; ++r)
            llenar(t->criticosGCriaturas.entradas[indiceCriticoGC(c, r)], "GC " + std::to_string(r), r);
    return t;
}

// Takes six draws, one per statement so that their order is fixed; adding or moving one changes
// every later command of the session. Hit points fall in 20..99, and bdFija is half of bd rounded
// down, so 49 gives 24.
inline TipoEnemigo enemigoSesion(std::mt19937& rng, int n) {
    TipoEnemigo e{};
    e.pv = e.pvMax = static_cast<std::int32_t>(20 + rng() % 80);
    e.bo = e.boPrinc = static_cast<std::int32_t>(rng() % 90);
    e.boSec = 30;
    e.ta = static_cast<std::int32_t>(1 + rng() % 20);
    e.muereEn = -1;
    e.bd = static_cast<std::int32_t>(rng() % 50);
    e.bdFija = e.bd / 2;
    e.bdAtaque = e.bd;
    e.armaPrinc = e.armaActual = static_cast<std::uint8_t>(1 + rng() % 19);
    e.armaSec = 14;
    e.vivo = 1;
    e.aturdible = 1;
    e.sufreHemorragias = 1;
    e.criticosGC = static_cast<std::uint8_t>(rng() % 6 == 0);
    // The number is appended as a separate string because digits written right after \xF1 would be
    // read as part of the escape.
    e.descripcion.asignar("Orco \xF1" + std::to_string(n));
    return e;
}

class SesionAleatoria {
public:
    SesionAleatoria(std::uint32_t semilla, TablasCombate& tablas) : rng_(semilla), tablas_(tablas) {
        iniciarConsola(c);
    }

    EstadoConsola c;
    // Follows the target drawn by the latest paso(), even when the command ignores it; 0 until the
    // first one.
    std::int32_t seleccion = 0;
    // The table as the window would show it (the selection; the console keeps the rest).
    EstadoMesa mesa() const {
        EstadoMesa m;
        m.seleccion = seleccion;
        return m;
    }

    // One random command; its journal entry.
    EntradaDiario paso() {
        // Ranges over 0..8, so about one command in nine is aimed at 0, which is no enemy.
        const int enemigo = static_cast<int>(rng_() % 9);
        seleccion = enemigo;
        // Repeated labels are weights: attacks and undo take 3 of the 16 values each, criticals
        // and redo 2 each.
        switch (rng_() % 16) {
            case 0: case 1: case 2: {
                OrdenAtaque o;
                // Gives -40..219, so negative rolls are covered too.
                o.tirada = static_cast<std::int64_t>(rng_() % 260) - 40;
                o.enemigo = enemigo;
                o.taPJ = static_cast<int>(1 + rng_() % 20);
                o.flanco = rng_() % 3 == 0;
                o.parapeto = parapetoDeItem(static_cast<int>(rng_() % 5));
                o.pagina = static_cast<int>(rng_() % 19);
                return entradaAtaque(o, quelvard::atacar(c, tablas_.tablaActiva, o));
            }
            case 3: case 4: {
                OrdenCritico o;
                o.tirada = static_cast<std::int64_t>(rng_() % 110);
                // Both results are dereferenced unchecked, so claseCritico must accept 1..4 and
                // gravedadCritico 1..5.
                o.tipo = *claseCritico(static_cast<int>(1 + rng_() % 4));
                o.gravedad = *gravedadCritico(static_cast<int>(1 + rng_() % 5));
                o.enemigo = enemigo;
                return entradaCritico(o, quelvard::tirarCritico(c, tablas_, o));
            }
            case 5:
                quelvard::otroAsalto(c);
                return entradaOrden("Otro Asalto", 0);
            case 6: {
                static const char* const campos[] = {"hemorragia", "aturdimiento", "modificadores", "PV",
                                                     "BD", "BDFija", "TA", "BO"};
                // Field and value are drawn in separate statements; as arguments of one call their
                // order would be unspecified. The modulus must match the length of campos.
                const char* campo = campos[rng_() % 8];
                const auto valor = static_cast<std::int32_t>(rng_() % 60) - 10;
                aplicarValor(c, enemigo, campo, valor);
                return entradaAjuste(campo, valor, enemigo);
            }
            case 7: case 8: case 9:
                // With nothing to undo, the fallback is a command that pushes a snapshot, so a
                // later undo has something to take.
                if (puedeDeshacer(c)) {
                    quelvard::deshacer(c);
                    return entradaDeshacer();
                }
                quelvard::detenerHemorragia(c, enemigo);
                return entradaOrden("Detener hemorragia", enemigo);
            case 10: case 11:
                // Redo needs an earlier undo with no snapshot since, because a new snapshot
                // empties the redo stack.
                if (puedeRehacer(c)) {
                    quelvard::rehacer(c);
                    return entradaRehacer();
                }
                quelvard::cambiarArma(c, enemigo);
                return entradaOrden("Arma", enemigo);
            case 12:
                if (rng_() % 2 == 0) {
                    quelvard::matar(c, enemigo);
                    return entradaOrden("Matar enemigo", enemigo);
                }
                quelvard::alternarEscudo(c, enemigo);
                return entradaOrden("Variar Escudo", enemigo);
            case 13: {
                const int tam = static_cast<int>(1 + rng_() % numEnemigos);
                // Slots after the drawn size are marked empty, so no enemy of the previous group
                // survives. The undo and redo stacks are left as they were.
                for (int n = 1; n <= numRanuras; ++n) {
                    if (n <= tam) c.grupo[n] = enemigoSesion(rng_, n);
                    else marcarVacioInicio(c.grupo[n]);
                }
                mostrarGrupo(c.grupo, c.asalto);
                for (int n = 1; n <= numEnemigos; ++n) mostrarEnemigo(c.grupo, n);
                // The path is only text for the entry; the group was made in memory above.
                return entradaGrupo("Abrir Grupo", "/home/dj/grupo.pnj", c.grupo);
            }
            case 14:
                if (rng_() % 3 == 0) {
                    cerrarGrupo(c.grupo, c.asalto);
                    return entradaGrupo("Cerrar Grupo", {}, c.grupo);
                }
                limpiarEfectosAlGuardar(c.grupo);
                return entradaOrden("Guardar Grupo", 0, "grupo.pnj");
            default: {
                // The slot has its own draw and may differ from seleccion. One time in three an
                // attacker is removed, otherwise one is added.
                const int slot = static_cast<int>(1 + rng_() % numEnemigos);
                quelvard::cambiarAtacantes(c, slot, rng_() % 3 == 0 ? -1 : 1);
                return entradaOrden("Atacantes", slot);
            }
        }
    }

private:
    // The standard fixes the output of mt19937, and reducing it with % avoids the distributions,
    // whose results may differ between libraries.
    std::mt19937 rng_;
    // Held by reference: the tables must outlive the session.
    TablasCombate& tablas_;
};

using CarpetaTemporal = quelvard::prueba::CarpetaTemporal;

inline bool mismoEstado(const TipoEstado& a, const TipoEstado& b) {
    // Compares raw bytes, so unused slots and leftover bytes count as well as the visible fields.
    return a.asalto == b.asalto && std::memcmp(&a.enemigos, &b.enemigos, sizeof(TipoGrupo)) == 0;
}

// Pops both consoles' stacks to the bottom, comparing each snapshot; empty when they agree.
inline std::string diferenciaPilas(CPila& a, CPila& b, const char* nombre) {
    // Equal sizes let the loop below test only a for emptiness. On a mismatch nothing has been
    // popped yet.
    if (a.getTamanyo() != b.getTamanyo())
        return std::string(nombre) + ": " + std::to_string(a.getTamanyo()) + " instantáneas en lugar de " +
               std::to_string(b.getTamanyo());
    for (int i = 0; !a.estaVacia(); ++i) {
        const auto x = a.sacar();
        const auto y = b.sacar();
        if (!x || !y) return std::string(nombre) + ": no se puede leer la " + std::to_string(i) + "ª desde arriba";
        if (!mismoEstado(*x, *y)) return std::string(nombre) + ": distinta la " + std::to_string(i) + "ª desde arriba";
    }
    return {};
}

// Where two journals differ in what a game master reads of them (the command,
// its target, what was typed, the result, the changes and whether it stands),
// times and the "sin guardar" mark aside; empty when they agree.
inline std::string diferenciaDiarios(const std::vector<EntradaDiario>& a, const std::vector<EntradaDiario>& b) {
    if (a.size() != b.size())
        return std::to_string(a.size()) + " entradas en lugar de " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const EntradaDiario& x = a[i];
        const EntradaDiario& y = b[i];
        // The message shows only command, result and undone mark, so a difference in asalto or
        // cambios alone prints two equal halves; the entry number tells where to look.
        if (x.orden != y.orden || x.enemigo != y.enemigo || x.enemigoTexto != y.enemigoTexto ||
            x.tecleado != y.tecleado || x.resultado != y.resultado || x.cambios != y.cambios ||
            !(x.campos == y.campos) || x.clase != y.clase || x.deshecha != y.deshecha || x.asalto != y.asalto)
            return "entrada " + std::to_string(i) + ": " + x.orden + " [" + x.resultado + "]" +
                   (x.deshecha ? " deshecha" : "") + " en lugar de " + y.orden + " [" + y.resultado + "]" +
                   (y.deshecha ? " deshecha" : "");
    }
    return {};
}

// The store of a test, recording in the calling thread (no background sync)
// unless asked; aborts when it cannot be opened.
inline std::unique_ptr<AlmacenCombate> almacenPrueba(const std::filesystem::path& archivo, bool segundoPlano = false,
                                                     const char* vfs = nullptr) {
    OpcionesAlmacen o;
    o.sincronizarEnSegundoPlano = segundoPlano;
    o.vfs = vfs;
    ErrorAlmacen error;
    auto a = AlmacenCombate::abrir(archivo, error, o);
    // Unlike assert, this also stops the test when NDEBUG is defined.
    if (!a) std::abort();
    return a;
}

}  // namespace quelvard::prueba
