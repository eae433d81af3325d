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
    almacen->terminado();
    const std::vector<EntradaDiario> entradas = almacen->leerDiario();
    for (const EntradaDiario& e : entradas) COMPROBAR(!lineaEntrada(e).empty());
    COMPROBAR(!diarioMarkdown(entradas, 0).empty());
    auto r = almacen->recuperar();
    if (!r) return;
    COMPROBAR(r->deshacer.estados.size() == r->deshacer.marcas.size());
    COMPROBAR(almacen->tamDeshacer() == static_cast<std::int32_t>(r->deshacer.estados.size()));
    COMPROBAR(almacen->tamRehacer() == static_cast<std::int32_t>(r->rehacer.estados.size()));

    EstadoConsola c;
    const std::int32_t seleccion = restaurarConsola(*r, c);
    for (int n = 1; n <= numEnemigos; ++n) mostrarEnemigo(c.grupo, n);
    DiarioCombate diario(*almacen);
    diario.continuar(c, seleccion);
    Button2Click(c, 1);
    EntradaDiario e = entradaOrden("Detener hemorragia", 1);
    // A damaged file is read without harm, but SQLite promises no consistent
    // answers from it: the exact properties are checked on sound files.
    if (!almacen->intacta()) return;
    const std::int64_t mayor = almacen->ultimaEntrada();
    if (!diario.anotar(c, seleccion, e)) return;  // a database that takes no writes
    // Ids come in order unless the file already holds the largest one there is.
    if (e.id <= mayor) return;
    const auto otra = almacen->recuperar();
    COMPROBAR(otra.has_value());
    COMPROBAR(std::memcmp(&otra->estado.estado.enemigos, &c.grupo, sizeof(TipoGrupo)) == 0);
    COMPROBAR(otra->estado.estado.asalto == c.asalto.getAsalto());
    COMPROBAR(static_cast<std::int32_t>(otra->deshacer.estados.size()) == c.pilaDeshacer.getTamanyo());
    COMPROBAR(otra->rehacer.estados.empty());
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
