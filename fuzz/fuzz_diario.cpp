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
#include <algorithm>
#include <cstring>

#include "diario/diario.h"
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
        if (sana && enOrden && sombra) {
            const std::vector<EntradaDiario> a = sombra->leerDiario(), b = almacen->leerDiario();
            COMPROBAR(a.size() == b.size());
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
                COMPROBAR(a[i].id == b[i].id && a[i].resultado == b[i].resultado && a[i].deshecha == b[i].deshecha &&
                          a[i].campos == b[i].campos);
            COMPROBAR(sombra->tamDeshacer() == almacen->tamDeshacer() && sombra->tamRehacer() == almacen->tamRehacer());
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
    switch (datos[0] % 3) {
        case 0: guardados(datos + 1, tam - 1); break;
        case 1: baseDeDatos(datos + 1, tam - 1); break;
        default: lineas(datos + 1, tam - 1); break;
    }
    return 0;
}
