/*
 * Runs the command line of the combat table tool: ejecutar finds the command named by the first
 * word in ordenes(), hands it the remaining words and returns its exit code. exportar and
 * comprobar work on a folder and report what they found there. simular and probabilidades first go
 * through tablasDeLaOrden, which takes out --carpeta and loads the tables, and then pass on the
 * words left over. The loading procedures get their folder from the global carpetaSimulada, so it
 * has to be set before cargarTablas runs. Folder names are used as typed for file access, but
 * printed only through textoVisible.
 */
#include "herramienta_tablas/ordenes.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "herramienta_tablas/probabilidades.h"
#include "herramienta_tablas/simular.h"
#include "model/tablas.h"
#include "model/visible.h"
#include "tablas/carpeta.h"
#include "tablas/exportacion.h"
#include "tablas/lectura.h"
#include "tablas/llenado.h"

namespace quelvard::herramienta {

namespace fs = std::filesystem;

namespace {

// A path as the terminal is to show it: what the user typed or the folder
// holds may carry control characters (model/visible.h). Both parts must
// already be visible: `carpeta` as textoVisible gives it, `archivo` a name of
// the table list or one the folder's reading has written out.
std::string unir(const std::string& carpeta, std::string_view archivo) {
    std::string ruta = carpeta;
    // "datos" and "datos/" both give "datos/x". An empty folder gives just "x", since a slash in
    // front would turn it into a path from the root.
    if (!ruta.empty() && ruta.back() != '/') ruta.push_back('/');
    ruta.append(archivo);
    return ruta;
}

// Prints one message as path:line:column: text, with "aviso: " before the text of a warning. The
// sheet row is added only when fila is above 0.
void imprimir(std::ostream& salida, const std::string& ruta, const tablas::Mensaje& m, bool aviso) {
    salida << ruta << ':' << m.linea << ':' << m.columna << ": " << (aviso ? "aviso: " : "");
    if (m.fila > 0) salida << "fila " << m.fila << " de la hoja: ";
    salida << m.texto << '\n';
}

void lista(std::ostream& salida, const std::vector<std::string>& nombres) {
    for (std::size_t i = 0; i < nombres.size(); ++i) salida << (i == 0 ? "" : ", ") << nombres[i];
}

}  // namespace

int exportar(const std::string& carpeta, bool sobrescribir, std::ostream& salida, std::ostream& errores) {
    const tablas::Exportacion x = tablas::exportarTablas(carpeta, sobrescribir);
    const std::string visible = textoVisible(carpeta);
    for (const std::string& error : x.errores) {
        // Each entry has the form "name: text" and is split at the first ": ". For "a.txt: falla"
        // the name is "a.txt" and the rest, ": falla", keeps its colon. An empty name stands for
        // the folder itself. The separator must be present: with npos the second substr would
        // throw std::out_of_range.
        const auto dosPuntos = error.find(": ");
        const std::string nombre = error.substr(0, dosPuntos);
        errores << (nombre.empty() ? visible : unir(visible, nombre)) << error.substr(dosPuntos) << '\n';
    }
    // Files left alone are listed by name on the error stream, while the normal output further
    // down gives only their number.
    for (const std::string& nombre : x.dejados)
        errores << unir(visible, nombre)
                << ": ya existe y es distinto del que se escribiría; no se ha tocado (--sobrescribir lo sustituye)\n";
    if (!x.escritos.empty()) {
        salida << (sobrescribir ? "Escritos en " : "Escritos (nuevos) en ") << visible << ": ";
        lista(salida, x.escritos);
        salida << '\n';
    }
    if (!x.iguales.empty()) {
        salida << "Ya estaban, iguales: ";
        lista(salida, x.iguales);
        salida << '\n';
    }
    if (!x.dejados.empty()) salida << "Sin tocar, porque ya existían: " << x.dejados.size() << '\n';
    return x.completa() ? bien : conErrores;
}

int comprobar(const std::string& carpeta, std::ostream& salida, std::ostream& errores) {
    const tablas::EstadoCarpeta estado = tablas::revisarCarpeta(carpeta);
    const std::string visible = textoVisible(carpeta);
    // A folder that is absent or is no folder counts as misuse, not as tables with errors, and
    // ends the command before any table is read.
    if (estado.tipo == tablas::EstadoCarpeta::Tipo::ausente) {
        errores << visible << ": no existe esa carpeta\n";
        return malUso;
    }
    if (estado.tipo == tablas::EstadoCarpeta::Tipo::noCarpeta) {
        errores << visible << ": no es una carpeta\n";
        return malUso;
    }
    int deArchivo = 0, integradas = 0, rechazadas = 0;
    std::size_t avisos = 0;
    bool erroresCarpeta = false;
    // Messages about the folder have no position, so they print 0:0 to keep the form that imprimir
    // uses. Errors among them only set erroresCarpeta, which affects the exit code; the others add
    // to the same total as the warnings of the tables.
    for (const tablas::AvisoCarpeta& aviso : estado.avisos) {
        salida << (aviso.ruta.empty() ? visible : unir(visible, aviso.ruta)) << ":0:0: "
               << (aviso.error ? "" : "aviso: ") << aviso.texto << '\n';
        erroresCarpeta = erroresCarpeta || aviso.error;
        if (!aviso.error) ++avisos;
    }
    // Each table read ends in exactly one of the three counts: no file, valid file or refused
    // file. When seLee() is false the loop does not run at all.
    for (int i = 0; i < tablas::numTablas && estado.seLee(); ++i) {
        const std::string ruta = unir(visible, tablas::listaTablas[static_cast<std::size_t>(i)].archivo);
        const tablas::TablaLeida leida = tablas::leerTabla(carpeta, i);
        if (leida.ausente) {
            ++integradas;
            continue;
        }
        const tablas::Resultado& r = leida.resultado;
        for (const tablas::Mensaje& m : r.errores) imprimir(salida, ruta, m, false);
        for (const tablas::Mensaje& m : r.avisos) imprimir(salida, ruta, m, true);
        avisos += r.avisos.size();
        if (r.valido())
            ++deArchivo;
        else
            ++rechazadas;
    }
    // Nothing was counted in the loop in this case, so all tables are entered as built-in and the
    // three counts still add up to numTablas.
    if (!estado.seLee()) integradas = tablas::numTablas;
    // Worded as the console's "Tablas en uso…" words it.
    salida << deArchivo << (deArchivo == 1 ? " tabla" : " tablas") << " de archivo, " << rechazadas
           << " con errores (en su lugar, la integrada) y " << integradas << " integradas sin archivo; " << avisos
           << (avisos == 1 ? " aviso\n" : " avisos\n");
    // Warnings alone still give bien; a refused table or an error about the folder itself gives
    // conErrores.
    return rechazadas > 0 || erroresCarpeta ? conErrores : bien;
}

namespace {

int ordenExportar(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores) {
    std::vector<std::string> resto;
    bool sobrescribir = false;
    for (const std::string& argumento : argumentos) {
        // Only the first --sobrescribir is taken as the option, before or after the folder. A
        // repeated one falls into resto and makes the check below fail.
        if (argumento == "--sobrescribir" && !sobrescribir)
            sobrescribir = true;
        else
            resto.push_back(argumento);
    }
    // rfind with position 0 tests only the start of the word, so an unknown option is not taken
    // for a folder name. A folder whose name does begin with "--" can be given as "./--x".
    if (resto.size() != 1 || resto[0].empty() || resto[0].rfind("--", 0) == 0) {
        errores << "uso: quelvard-tablas exportar [--sobrescribir] CARPETA\n";
        return malUso;
    }
    return exportar(resto[0], sobrescribir, salida, errores);
}

int ordenComprobar(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores) {
    if (argumentos.size() != 1) {
        errores << "uso: quelvard-tablas comprobar CARPETA\n";
        return malUso;
    }
    return comprobar(argumentos[0], salida, errores);
}

// The folder the procedures below read; only simular sets it, before loading.
std::string carpetaSimulada;

// The provider's procedures receive nothing but the table to fill. The table's number therefore
// comes in as a template argument, and the folder through carpetaSimulada.
template <int indice>
void ataqueDeCarpeta(TipoTablaAtaque* tabla) {
    tablas::llenarAtaque(carpetaSimulada, indice, tabla);
}
template <int indice>
void criticosDeCarpeta(TipoTablaCritico* tabla) {
    tablas::llenarCriticos(carpetaSimulada, indice, tabla);
}
void criticosGCDeCarpeta(TipoTablaCriticoGC* tabla) { tablas::llenarCriticosGC(carpetaSimulada, tabla); }

// The provider's rule applied to another folder, with the console's own loading.
std::unique_ptr<TablasCombate> tablasDeCarpeta(const std::string& carpeta) {
    carpetaSimulada = carpeta;
    // Position alone ties a procedure to its table: attack tables 0 to 18, the three critical
    // tables, then criticosGC. The attack instances share one type, so two swapped entries would
    // compile and fill each other's table.
    const ProveedorTablas proveedor{
        &ataqueDeCarpeta<0>,  &ataqueDeCarpeta<1>,  &ataqueDeCarpeta<2>,  &ataqueDeCarpeta<3>,  &ataqueDeCarpeta<4>,
        &ataqueDeCarpeta<5>,  &ataqueDeCarpeta<6>,  &ataqueDeCarpeta<7>,  &ataqueDeCarpeta<8>,  &ataqueDeCarpeta<9>,
        &ataqueDeCarpeta<10>, &ataqueDeCarpeta<11>, &ataqueDeCarpeta<12>, &ataqueDeCarpeta<13>, &ataqueDeCarpeta<14>,
        &ataqueDeCarpeta<15>, &ataqueDeCarpeta<16>, &ataqueDeCarpeta<17>, &ataqueDeCarpeta<18>,
        &criticosDeCarpeta<tablas::tablaCorte>, &criticosDeCarpeta<tablas::tablaAplastamiento>,
        &criticosDeCarpeta<tablas::tablaPerforacion>, &criticosGCDeCarpeta};
    return cargarTablas(proveedor);
}

// "--carpeta CARPETA" among the words of `orden`: without it, the built-in
// tables; with it, each table from its file there, or the built-in one where
// the file is missing or refused (said on the error stream, as the console
// would say it at start-up). The other words are left in `resto`; misuse
// gives nullptr.
std::unique_ptr<TablasCombate> tablasDeLaOrden(std::string_view orden, const std::vector<std::string>& argumentos,
                                               std::vector<std::string>& resto, std::ostream& errores) {
    std::string carpeta;
    // Kept apart from carpeta so that an empty name given with --carpeta is refused below instead
    // of passing for "no folder", which would quietly use the built-in tables.
    bool conCarpeta = false;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] == "--carpeta") {
            // The word after --carpeta is taken as the folder whatever it looks like; a missing
            // value or a second --carpeta is misuse. "--carpeta mias --ayuda" gives the folder
            // "mias" and leaves "--ayuda" in resto.
            if (i + 1 >= argumentos.size() || conCarpeta) {
                errores << "uso: quelvard-tablas " << orden << " [--carpeta CARPETA] [opciones]\n";
                return nullptr;
            }
            // Advancing i here keeps the folder name itself from landing in resto on the next
            // round.
            carpeta = argumentos[++i];
            conCarpeta = true;
        } else {
            resto.push_back(argumentos[i]);
        }
    }
    if (conCarpeta) {
        const std::string visible = textoVisible(carpeta);
        std::error_code ec;
        // The overload with an error_code does not throw: a path that cannot be examined gives
        // false and is reported as not being a folder.
        if (carpeta.empty() || !fs::is_directory(carpeta, ec)) {
            errores << visible << ": no es una carpeta\n";
            return nullptr;
        }
        // This pass only reports. What it reads is dropped, and tablasDeCarpeta is given the
        // folder again to do the loading. A refused table does not stop the command, and a missing
        // file is passed over in silence.
        for (int i = 0; i < tablas::numTablas; ++i) {
            const tablas::TablaLeida leida = tablas::leerTabla(carpeta, i);
            if (!leida.ausente && !leida.usable())
                errores << unir(visible, tablas::listaTablas[static_cast<std::size_t>(i)].archivo)
                        << (orden == "simular" ? ": tiene errores; se juega con la tabla integrada"
                                               : ": tiene errores; se usa la tabla integrada")
                        << " (quelvard-tablas comprobar los muestra)\n";
        }
    }
    return tablasDeCarpeta(conCarpeta ? carpeta : std::string());
}

int ordenSimular(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores) {
    std::vector<std::string> resto;
    const auto tablas = tablasDeLaOrden("simular", argumentos, resto, errores);
    // A null pointer means tablasDeLaOrden has already written the reason, so only the exit code
    // is left to give. --ayuda is not handled before this point: it stays in resto and reaches
    // simular after the tables are loaded.
    return tablas ? simular(resto, *tablas, salida, errores) : malUso;
}

// Takes the same path as ordenSimular; the name passed on appears in the usage line and also
// selects the wording about refused tables.
int ordenProbabilidades(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores) {
    std::vector<std::string> resto;
    const auto tablas = tablasDeLaOrden("probabilidades", argumentos, resto, errores);
    return tablas ? mostrarProbabilidades(resto, *tablas, salida, errores) : malUso;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Its order is the order of the help text, which prints only uso; that is why each uso
// repeats the command's name.
const std::vector<Orden>& ordenes() {
    static const std::vector<Orden> lista = {
        {"exportar",
         "exportar [--sobrescribir] CARPETA   escribe en CARPETA las tablas integradas y LEEME.txt que falten "
         "(--sobrescribir: también sustituye los que ya haya)",
         &ordenExportar},
        {"comprobar", "comprobar CARPETA    revisa los archivos de tablas de CARPETA", &ordenComprobar},
        {"simular", "simular [--carpeta CARPETA] [opciones]   juega muchos ataques con las tablas (--ayuda: opciones)",
         &ordenSimular},
        {"probabilidades",
         "probabilidades [--carpeta CARPETA] [opciones]   probabilidades exactas de un ataque antes de tirar "
         "(--ayuda: opciones)",
         &ordenProbabilidades},
    };
    return lista;
}

int ejecutar(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores) {
    // The stream is a parameter because help that was asked for goes to the normal output with
    // bien, while the same text after a mistake goes to the error stream with malUso.
    const auto uso = [](std::ostream& destino) {
        destino << "uso: quelvard-tablas ORDEN ARGUMENTOS\n"
                   "Tablas de combate propias de Quelvard Console (la carpeta «tablas» junto a pstandar.ini).\n";
        for (const Orden& orden : ordenes()) destino << "  " << orden.uso << '\n';
    };
    if (argumentos.empty()) {
        uso(errores);
        return malUso;
    }
    // The check for an empty list above makes begin() + 1 valid; a command given alone receives an
    // empty list. Commands are searched before the help words, so an entry with one of those names
    // would take precedence.
    for (const Orden& orden : ordenes())
        if (orden.nombre == argumentos[0]) return orden.ejecutar({argumentos.begin() + 1, argumentos.end()}, salida, errores);
    if (argumentos[0] == "ayuda" || argumentos[0] == "--help" || argumentos[0] == "-h") {
        uso(salida);
        return bien;
    }
    errores << "quelvard-tablas: orden desconocida «" << textoVisible(argumentos[0]) << "»\n";
    uso(errores);
    return malUso;
}

}  // namespace quelvard::herramienta
