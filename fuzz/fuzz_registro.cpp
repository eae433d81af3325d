// The readers of the combat store: a recovery record (any bytes) and a whole
// database file (any bytes). The first byte of the input chooses which; the
// rest is the record or the file.
//   record:   refused unless it is exactly one record whose checksum holds;
//             an accepted one encodes back to the same bytes and its group
//             draws on every panel.
//   database: opened or refused without harm; a recovered fight restores into
//             a console, every journal line and the Markdown export are built;
//             on a file SQLite finds sound, one more command is recorded and
//             recovery then gives exactly the console's state and stacks.
#include <algorithm>
#include <cstring>

#include "diario/diario.h"
#include "fuzz/comun.h"

using namespace quelvard;
using namespace quelvard::fuzz;

namespace {

void registro(const std::uint8_t* datos, std::size_t tam) {
    const auto e = leerEstado({datos, tam});
    if (!e) return;
    COMPROBAR(tam == sizeof(RegistroEstado));
    const RegistroEstado r = codificarEstado(*e);
    COMPROBAR(std::memcmp(&r, datos, sizeof r) == 0);
    TipoGrupo g = e->estado.enemigos;
    for (int n = 1; n <= numEnemigos; ++n) COMPROBAR(mostrarEnemigo(g, n).has_value());
}

void baseDeDatos(const std::uint8_t* datos, std::size_t tam) {
    const std::filesystem::path archivo = carpetaTemporal() / "combate.db";
    std::error_code ec;
    for (const char* sufijo : {"", "-wal", "-shm"}) std::filesystem::remove(archivo.string() + sufijo, ec);
    escribirArchivo(archivo, datos, tam);

    ErrorAlmacen error;
    auto almacen = AlmacenCombate::abrir(archivo, error, false);
    if (!almacen) {
        COMPROBAR(error);
        return;
    }
    // A damaged file is read without harm, but SQLite promises no consistent
    // answers from it: the exact properties are checked on files found sound.
    const bool sana = almacen->intacta();
    almacen->terminado();
    const std::vector<EntradaDiario> entradas = almacen->leerDiario();
    for (const EntradaDiario& e : entradas) COMPROBAR(!lineaEntrada(e).empty());
    COMPROBAR(!diarioMarkdown(entradas, 0).empty());
    auto r = almacen->recuperar();
    if (!r) return;
    for (const PilaGuardada* p : {&r->deshacer, &r->rehacer}) {
        COMPROBAR(p->estados.size() == p->marcas.size());
        COMPROBAR(p->tamanyo == static_cast<std::int32_t>(p->estados.size()));
    }
    COMPROBAR(almacen->tamDeshacer() == r->deshacer.tamanyo);
    COMPROBAR(almacen->tamRehacer() == r->rehacer.tamanyo);

    EstadoConsola c;
    const std::int32_t seleccion = restaurarConsola(*r, c);
    for (int n = 1; n <= numEnemigos; ++n) mostrarEnemigo(c.grupo, n);
    DiarioCombate diario(*almacen);
    diario.continuar(c, seleccion);
    Button2Click(c, 1);
    EntradaDiario e = entradaOrden("Detener hemorragia", 1);
    if (!sana) return;
    const std::int64_t mayor = almacen->ultimaEntrada();
    if (!diario.anotar(c, seleccion, e)) return;  // a database that takes no writes
    // Ids come in order unless the file already holds the largest one there is.
    if (e.id <= mayor) return;
    const auto otra = almacen->recuperar();
    COMPROBAR(otra.has_value());
    COMPROBAR(std::memcmp(&otra->estado.estado.enemigos, &c.grupo, sizeof(TipoGrupo)) == 0);
    COMPROBAR(otra->estado.estado.asalto == c.asalto.getAsalto());
    COMPROBAR(otra->deshacer.tamanyo == c.pilaDeshacer.getTamanyo());
    COMPROBAR(otra->rehacer.tamanyo == 0);
    // Recovery with few snapshots in memory reads the same top of the stack.
    const auto tope = almacen->recuperar(2);
    COMPROBAR(tope.has_value() && tope->deshacer.tamanyo == otra->deshacer.tamanyo);
    COMPROBAR(tope->deshacer.estados.size() == std::min<std::size_t>(2, otra->deshacer.estados.size()));
    COMPROBAR(std::equal(tope->deshacer.estados.begin(), tope->deshacer.estados.end(),
                         otra->deshacer.estados.end() - static_cast<std::ptrdiff_t>(tope->deshacer.estados.size()),
                         [](const TipoEstado& a, const TipoEstado& b) { return std::memcmp(&a, &b, sizeof a) == 0; }));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    if (tam == 0) return 0;
    if ((datos[0] & 1) == 0)
        registro(datos + 1, tam - 1);
    else
        baseDeDatos(datos + 1, tam - 1);
    return 0;
}
