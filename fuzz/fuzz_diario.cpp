// The readers of the combat store: its records (any bytes), a whole database
// file (any bytes) and the change lines of its first version (any text). The
// first byte of the input chooses which; the rest is the record, the file or
// the text.
//   records:  refused unless exactly one record whose checksum holds; an
//             accepted one encodes back to the same bytes, and a snapshot's
//             group draws on every panel.
//   database: looked at, then opened (a first-version file is migrated) or
//             refused without harm, and refused the same way by both; every
//             row, filter, summary and export of its journal is built; a
//             recovered fight restores into a console; on a file SQLite finds
//             sound, one more command is recorded and recovery then gives
//             exactly the console's state and stacks.
//   lines:    each line read as a first-version change or not, a change in
//             words with the slot on screen.
//   differences: a stack's snapshot as the third version keeps it, read
//             against a whole one given before it (two bytes of its length,
//             then it): refused unless sound and against its own base; an
//             accepted one codes again to a record that reads the same.
#include <algorithm>
#include <cstring>

#include "diario/diario.h"
#include "diario/indice.h"
#include "diario/textos.h"
#include "fuzz/comun.h"

using namespace quelvard;
using namespace quelvard::fuzz;

namespace {

void guardados(const std::uint8_t* datos, std::size_t tam) {
    const std::span<const std::uint8_t> bytes(datos, tam);
    if (const auto e = leerInstantanea(bytes)) {
        TipoGrupo g = e->enemigos;
        for (int n = 1; n <= numEnemigos; ++n) COMPROBAR(mostrarEnemigo(g, n).has_value());
        if (tam == sizeof(InstantaneaGuardada)) {
            const InstantaneaGuardada r = codificarInstantanea(*e);
            COMPROBAR(std::memcmp(&r, datos, sizeof r) == 0);
        } else {
            COMPROBAR(tam == sizeof(EstadoGuardadoV1));
            COMPROBAR(leerEstadoV1(bytes).has_value());
        }
    }
    if (const auto m = leerMesa(bytes)) {
        COMPROBAR(tam == sizeof(MesaGuardada));
        const MesaGuardada r = codificarMesa(*m);
        // The unused bits of the boxes are not kept: they are the only difference allowed.
        MesaGuardada leido;
        std::memcpy(&leido, datos, sizeof leido);
        COMPROBAR((leido.casillas & ~0x3FU) != 0 || std::memcmp(&r, datos, sizeof r) == 0);
        COMPROBAR(leerMesa(bytesDe(r)).has_value() && *leerMesa(bytesDe(r)) == *m);
    }
    if (const auto v1 = leerEstadoV1(bytes)) {
        const EstadoGuardadoV1 r = codificarEstadoV1(v1->estado, v1->mesa);
        COMPROBAR(std::memcmp(&r, datos, sizeof r) == 0);
    }
}

void diferencias(const std::uint8_t* datos, std::size_t tam) {
    if (tam < 2) return;
    const std::size_t largo = std::min<std::size_t>(datos[0] | (static_cast<std::size_t>(datos[1]) << 8), tam - 2);
    const std::span<const std::uint8_t> entera(datos + 2, largo), registro(datos + 2 + largo, tam - 2 - largo);
    const auto base = leerDiferencia(entera, nullptr);
    if (base) COMPROBAR(distanciaDiferencia(entera) == 0U);
    const auto distancia = distanciaDiferencia(registro);
    const auto e = leerDiferencia(registro, base ? &*base : nullptr);
    if (!distancia) COMPROBAR(!e);
    if (!e) return;
    COMPROBAR(*distancia == 0 || base);
    TipoGrupo g = e->enemigos;
    for (int n = 1; n <= numEnemigos; ++n) COMPROBAR(mostrarEnemigo(g, n).has_value());
    std::vector<std::uint8_t> otra;
    codificarDiferencia(*e, *distancia == 0 ? nullptr : &*base, *distancia, otra);
    COMPROBAR(distanciaDiferencia(otra) == *distancia);
    const auto vuelta = leerDiferencia(otra, base ? &*base : nullptr);
    COMPROBAR(vuelta && std::memcmp(&*vuelta, &*e, sizeof(TipoEstado)) == 0);
}

void lineas(const std::uint8_t* datos, std::size_t tam) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tam);
    std::size_t inicio = 0;
    while (inicio <= texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        if (fin == std::string_view::npos) fin = texto.size();
        std::optional<CambioDiario> c;
        if (cambioDeLineaV1(texto.substr(inicio, fin - inicio), c) && c) {
            COMPROBAR(c->ranura >= 0 && c->ranura <= numEnemigos);
            COMPROBAR(!palabrasCampo(c->campo).empty());
            COMPROBAR(!textoCambio(*c).empty());
        }
        inicio = fin + 1;
    }
}

void diario(const std::vector<EntradaDiario>& entradas) {
    const std::vector<FilaDiario> filas = filasDiario(entradas);
    COMPROBAR(filas.size() == entradas.size());
    for (const FilaDiario& f : filas) COMPROBAR(!f.detalle.empty());
    FiltroDiario filtro;
    filtro.enemigo = 1;
    filtro.asalto = 1;
    filtro.busqueda = "a";
    COMPROBAR(filasFiltradas(entradas, filtro).size() <= entradas.size());
    for (const auto& [n, nombre] : enemigosDiario(entradas)) COMPROBAR(n >= 1 && n <= numEnemigos);
    asaltosDiario(entradas);
    for (const ResumenEnemigo& r : resumenCombate(entradas)) {
        COMPROBAR(r.ranura >= 1 && r.ranura <= numEnemigos);
        COMPROBAR(r.danyo >= 0 && r.criticos >= 0 && r.asaltosAturdido >= 0);
    }
    COMPROBAR(diarioMarkdown(entradas, 0).rfind("# Diario de combate\n", 0) == 0);
    COMPROBAR(diarioCsv(entradas, 0).rfind("\xEF\xBB\xBF", 0) == 0);
}

void baseDeDatos(const std::uint8_t* datos, std::size_t tam) {
    const std::filesystem::path archivo = carpetaTemporal() / "combate.db";
    std::error_code ec;
    for (const char* sufijo : {"", "-wal", "-shm"}) std::filesystem::remove(archivo.string() + sufijo, ec);
    escribirArchivo(archivo, datos, tam);

    const InfoAlmacen info = AlmacenCombate::inspeccionar(archivo);
    OpcionesAlmacen opciones;
    opciones.sincronizarEnSegundoPlano = false;
    opciones.crear = false;
    ErrorAlmacen error;
    auto almacen = AlmacenCombate::abrir(archivo, error, opciones);
    if (!almacen) {
        COMPROBAR(error);
        // A newer file is told apart the same way by a look and by opening it.
        COMPROBAR((info.error.tipo == ErrorAlmacen::versionNueva) == (error.tipo == ErrorAlmacen::versionNueva));
        return;
    }
    COMPROBAR(info.error.tipo != ErrorAlmacen::versionNueva);
    // A damaged file is read without harm, but SQLite promises no consistent
    // answers from it: the exact properties are checked on files found sound.
    const bool sana = almacen->intacta();
    almacen->terminado();
    diario(almacen->leerDiario());
    // The copy in memory that a failing store leaves the journal to holds the
    // same journal. Only where every tree keeps its keys in order (which the
    // quick check does not look at): a copy puts them back in order.
    {
        const std::int32_t ninguna[2] = {0, 0};
        ErrorAlmacen noLeida;
        const auto sombra = almacen->sombra(ninguna, noLeida);
        if (sana) COMPROBAR(sombra != nullptr);
        bool enOrden = false;
        try {
            bd::Conexion revision = bd::Conexion::abrir(archivo, false);
            bd::Sentencia revisar = revision.preparar("PRAGMA integrity_check");
            auto uso = revisar.usar();
            enOrden = uso.fila() && uso.texto(0) == "ok";
        } catch (const bd::Error&) {
        }
        if (sana && enOrden) {
            // The journal's index, loaded by ranges of ids, gives what the whole journal gives.
            const std::vector<EntradaDiario> todas = almacen->leerDiario();
            IndiceDiario indice;
            const IndiceDiario::Lector leer = [&](std::int64_t desde, std::int64_t hasta, bool textos) {
                return almacen->leerDiario(desde, hasta, textos);
            };
            indice.cargar(leer);
            COMPROBAR(indice.tamanyo() == todas.size());
            COMPROBAR(indice.enemigos() == enemigosDiario(todas));
            COMPROBAR(indice.asaltos() == asaltosDiario(todas));
            const auto a = indice.resumen(), b = resumenCombate(todas);
            COMPROBAR(a.size() == b.size());
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
                COMPROBAR(filaResumen(a[i]) == filaResumen(b[i]));
            const std::vector<FilaDiario> filas = indice.filas(indice.posiciones({}), IndiceDiario::ninguna, leer);
            const std::vector<FilaDiario> esperadas = filasDiario(todas);
            COMPROBAR(filas.size() == esperadas.size());
            for (std::size_t i = 0; i < filas.size() && i < esperadas.size(); ++i)
                COMPROBAR(filas[i].detalle == esperadas[i].detalle && filas[i].fecha == esperadas[i].fecha);
        }
        if (sana && enOrden && sombra) {
            const std::vector<EntradaDiario> a = sombra->leerDiario(), b = almacen->leerDiario();
            COMPROBAR(a.size() == b.size());
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
                COMPROBAR(a[i].id == b[i].id && a[i].resultado == b[i].resultado && a[i].deshecha == b[i].deshecha &&
                          a[i].campos == b[i].campos);
            COMPROBAR(sombra->tamDeshacer() == almacen->tamDeshacer() && sombra->tamRehacer() == almacen->tamRehacer());
        }
    }
    // Recovery of only the newest snapshots, then every one below read back as an undo would.
    if (sana) {
        if (const auto pocas = almacen->recuperar(2)) {
            COMPROBAR(pocas->deshacer.estados.size() <= 2 && pocas->rehacer.estados.size() <= 2);
            for (int p = 0; p < 2; ++p) {
                const std::int32_t altura = p == 0 ? almacen->tamDeshacer() : almacen->tamRehacer();
                for (std::int32_t i = 0; i < altura && i < 256; ++i) almacen->leerPila(p, i);
            }
        }
    }
    auto r = almacen->recuperar();
    if (!r) return;
    for (const PilaGuardada* p : {&r->deshacer, &r->rehacer}) {
        COMPROBAR(p->estados.size() == p->marcas.size());
        COMPROBAR(p->tamanyo == static_cast<std::int32_t>(p->estados.size()));
    }
    COMPROBAR(r->perdidas >= 0);
    COMPROBAR(almacen->tamDeshacer() == r->deshacer.tamanyo);
    COMPROBAR(almacen->tamRehacer() == r->rehacer.tamanyo);

    EstadoConsola c;
    restaurarConsola(*r, c);
    for (int n = 1; n <= numEnemigos; ++n) mostrarEnemigo(c.grupo, n);
    DiarioCombate d(std::move(almacen));
    d.continuar(c, r->estado.mesa);
    quelvard::detenerHemorragia(c, 1);
    EntradaDiario e = entradaOrden("Detener hemorragia", 1);
    if (!sana) return;
    const std::int64_t mayor = d.almacen()->ultimaEntrada();
    // A database that takes no writes stops saving: the command waits in memory.
    if (d.anotar(c, r->estado.mesa, e) != DiarioCombate::Aviso::ninguno || !d.guardando()) {
        COMPROBAR(!d.guardando() && d.pendientes() == 1);
        return;
    }
    // Ids come in order unless the file already holds the largest one there is.
    if (e.id <= mayor) return;
    const auto otra = d.almacen()->recuperar();
    COMPROBAR(otra.has_value());
    COMPROBAR(std::memcmp(&otra->estado.estado.enemigos, &c.grupo, sizeof(TipoGrupo)) == 0);
    COMPROBAR(otra->estado.estado.asalto == c.asalto.getAsalto());
    COMPROBAR(otra->deshacer.tamanyo == c.pilaDeshacer.getTamanyo());
    COMPROBAR(otra->rehacer.tamanyo == 0);
    COMPROBAR(otra->perdidas == 0);
    // Recovery with few snapshots in memory reads the same top of the stack.
    const auto tope = d.almacen()->recuperar(2);
    COMPROBAR(tope.has_value() && tope->deshacer.tamanyo == otra->deshacer.tamanyo);
    COMPROBAR(tope->deshacer.estados.size() == std::min<std::size_t>(2, otra->deshacer.estados.size()));
    COMPROBAR(std::equal(tope->deshacer.estados.begin(), tope->deshacer.estados.end(),
                         otra->deshacer.estados.end() - static_cast<std::ptrdiff_t>(tope->deshacer.estados.size()),
                         [](const TipoEstado& a, const TipoEstado& b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    if (tam == 0) return 0;
    switch (datos[0] % 4) {
        case 0: guardados(datos + 1, tam - 1); break;
        case 1: baseDeDatos(datos + 1, tam - 1); break;
        case 2: lineas(datos + 1, tam - 1); break;
        default: diferencias(datos + 1, tam - 1); break;
    }
    return 0;
}
