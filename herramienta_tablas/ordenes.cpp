#include "herramienta_tablas/ordenes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <system_error>

#include "model/tablas.h"
#include "simulacion/simulacion.h"
#include "tablas/archivos_tablas.h"
#include "tablas/llenado.h"
#include "tablas/reglas.h"

namespace quelvard::herramienta {

namespace a = archivos_tablas;
namespace fs = std::filesystem;

namespace {

std::string unir(const std::string& carpeta, std::string_view archivo) {
    std::string ruta = carpeta;
    if (!ruta.empty() && ruta.back() != '/') ruta.push_back('/');
    ruta.append(archivo);
    return ruta;
}

bool escribir(const std::string& ruta, const std::string& contenido, std::ostream& errores) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(contenido.data(), static_cast<std::streamsize>(contenido.size()));
    f.close();
    if (!f) {
        errores << ruta << ": no se puede escribir\n";
        return false;
    }
    return true;
}

// A built-in critical table, its malloc'd texts freed with it.
template <typename Tabla>
struct Criticos {
    std::unique_ptr<Tabla> tabla = std::make_unique<Tabla>();
    Criticos() { std::fill(std::begin(tabla->entradas), std::end(tabla->entradas), TipoContenidoCritico{}); }
    ~Criticos() {
        for (auto& e : tabla->entradas) std::free(e.texto);
    }
    Criticos(const Criticos&) = delete;
    Criticos& operator=(const Criticos&) = delete;
};

void imprimir(std::ostream& salida, const std::string& ruta, const a::Mensaje& m, bool aviso) {
    salida << ruta << ':' << m.linea << ':' << m.columna << ": " << (aviso ? "aviso: " : "") << m.texto << '\n';
}

}  // namespace

int exportar(const std::string& carpeta, std::ostream& salida, std::ostream& errores) {
    std::error_code ec;
    fs::create_directories(carpeta, ec);
    if (ec || !fs::is_directory(carpeta, ec)) {
        errores << carpeta << ": no se puede crear la carpeta\n";
        return conErrores;
    }
    bool todo = true;
    for (int i = 0; i < a::numTablas; ++i) {
        const a::DescripcionTabla& d = a::tablas[static_cast<std::size_t>(i)];
        std::string texto;
        if (d.clase == a::Clase::ataque) {
            auto tabla = std::make_unique<TipoTablaAtaque>();
            tablas::generarTablaAtaque(static_cast<tablas::Arma>(i), *tabla);
            if (!a::escribirAtaque(*tabla, texto)) {
                errores << unir(carpeta, d.archivo) << ": la tabla integrada tiene celdas que el formato no admite\n";
                todo = false;
            }
        } else if (d.clase == a::Clase::critico) {
            Criticos<TipoTablaCritico> c;
            tablas::generarCriticos(i == a::tablaCorte ? corte : i == a::tablaAplastamiento ? aplastamiento : perforacion,
                                    *c.tabla);
            a::escribirCriticos(c.tabla->entradas, d.clase, texto);
        } else {
            Criticos<TipoTablaCriticoGC> c;
            tablas::generarCriticosGC(*c.tabla);
            a::escribirCriticos(c.tabla->entradas, d.clase, texto);
        }
        todo = escribir(unir(carpeta, d.archivo), texto, errores) && todo;
    }
    todo = escribir(unir(carpeta, "LEEME.txt"), a::leeme(), errores) && todo;
    if (!todo) return conErrores;
    salida << "Escritas las " << a::numTablas << " tablas integradas y LEEME.txt en " << carpeta << '\n';
    return bien;
}

int comprobar(const std::string& carpeta, std::ostream& salida, std::ostream& errores) {
    std::error_code ec;
    if (!fs::is_directory(carpeta, ec)) {
        errores << carpeta << ": no es una carpeta\n";
        return conErrores;
    }
    int deArchivo = 0, integradas = 0, rechazadas = 0;
    std::size_t avisos = 0;
    for (int i = 0; i < a::numTablas; ++i) {
        const std::string ruta = unir(carpeta, a::tablas[static_cast<std::size_t>(i)].archivo);
        const a::TablaLeida leida = a::leerTabla(carpeta, i);
        if (leida.ausente) {
            ++integradas;
            continue;
        }
        const a::Resultado& r = leida.resultado;
        for (const a::Mensaje& m : r.errores) imprimir(salida, ruta, m, false);
        if (r.erroresOmitidos > 0) salida << ruta << ": y " << r.erroresOmitidos << " errores más\n";
        for (const a::Mensaje& m : r.avisos) imprimir(salida, ruta, m, true);
        if (r.avisosOmitidos > 0) salida << ruta << ": y " << r.avisosOmitidos << " avisos más\n";
        avisos += r.avisos.size() + r.avisosOmitidos;
        if (r.valido())
            ++deArchivo;
        else
            ++rechazadas;
    }
    // A misspelt name would silently leave the built-in table in use.
    std::vector<std::string> desconocidos;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string nombre = it->path().filename().string();
        if (it->path().extension() == ".csv" && a::indiceTabla(nombre) < 0) desconocidos.push_back(nombre);
    }
    std::sort(desconocidos.begin(), desconocidos.end());
    for (const std::string& nombre : desconocidos) {
        salida << unir(carpeta, nombre) << ":0:0: aviso: no es el nombre de ninguna tabla; la consola no lo lee\n";
        ++avisos;
    }
    salida << deArchivo << " tablas de archivo, " << rechazadas << " con errores y " << integradas
           << " sin archivo (en su lugar, la integrada); " << avisos << (avisos == 1 ? " aviso\n" : " avisos\n");
    return rechazadas > 0 ? conErrores : bien;
}

namespace {

int ordenExportar(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores) {
    if (argumentos.size() != 1) {
        errores << "uso: quelvard-tablas exportar CARPETA\n";
        return malUso;
    }
    return exportar(argumentos[0], salida, errores);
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

template <int indice>
void ataqueDeCarpeta(TipoTablaAtaque* tabla) {
    a::llenarAtaque(carpetaSimulada, indice, tabla);
}
template <int indice>
void criticosDeCarpeta(TipoTablaCritico* tabla) {
    a::llenarCriticos(carpetaSimulada, indice, tabla);
}
void criticosGCDeCarpeta(TipoTablaCriticoGC* tabla) { a::llenarCriticosGC(carpetaSimulada, tabla); }

// The provider's rule applied to another folder, with the console's own loading.
std::unique_ptr<TablasCombate> tablasDeCarpeta(const std::string& carpeta) {
    carpetaSimulada = carpeta;
    const ProveedorTablas proveedor{
        &ataqueDeCarpeta<0>,  &ataqueDeCarpeta<1>,  &ataqueDeCarpeta<2>,  &ataqueDeCarpeta<3>,  &ataqueDeCarpeta<4>,
        &ataqueDeCarpeta<5>,  &ataqueDeCarpeta<6>,  &ataqueDeCarpeta<7>,  &ataqueDeCarpeta<8>,  &ataqueDeCarpeta<9>,
        &ataqueDeCarpeta<10>, &ataqueDeCarpeta<11>, &ataqueDeCarpeta<12>, &ataqueDeCarpeta<13>, &ataqueDeCarpeta<14>,
        &ataqueDeCarpeta<15>, &ataqueDeCarpeta<16>, &ataqueDeCarpeta<17>, &ataqueDeCarpeta<18>,
        &criticosDeCarpeta<a::tablaCorte>, &criticosDeCarpeta<a::tablaAplastamiento>,
        &criticosDeCarpeta<a::tablaPerforacion>, &criticosGCDeCarpeta};
    return cargarTablas(proveedor);
}

// "simular [--carpeta CARPETA] [opciones]": without a folder, the built-in
// tables; with one, each table from its file there, or the built-in one where
// the file is missing or refused (said on the error stream, as the console
// would say it at start-up).
int ordenSimular(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores) {
    std::vector<std::string> resto;
    std::string carpeta;
    bool conCarpeta = false;
    for (std::size_t i = 0; i < argumentos.size(); ++i) {
        if (argumentos[i] == "--carpeta") {
            if (i + 1 >= argumentos.size() || conCarpeta) {
                errores << "uso: quelvard-tablas simular [--carpeta CARPETA] [opciones]\n";
                return malUso;
            }
            carpeta = argumentos[++i];
            conCarpeta = true;
        } else {
            resto.push_back(argumentos[i]);
        }
    }
    if (conCarpeta) {
        std::error_code ec;
        if (carpeta.empty() || !fs::is_directory(carpeta, ec)) {
            errores << carpeta << ": no es una carpeta\n";
            return malUso;
        }
        for (int i = 0; i < a::numTablas; ++i) {
            const a::TablaLeida leida = a::leerTabla(carpeta, i);
            if (!leida.ausente && !leida.usable())
                errores << unir(carpeta, a::tablas[static_cast<std::size_t>(i)].archivo)
                        << ": tiene errores; se juega con la tabla integrada (quelvard-tablas comprobar los muestra)\n";
        }
    }
    const auto tablas = tablasDeCarpeta(conCarpeta ? carpeta : std::string());
    return simulacion::simular(resto, *tablas, salida, errores);
}

}  // namespace

const std::vector<Orden>& ordenes() {
    static const std::vector<Orden> lista = {
        {"exportar", "exportar CARPETA     escribe las 23 tablas integradas y LEEME.txt en CARPETA", &ordenExportar},
        {"comprobar", "comprobar CARPETA    revisa los archivos de tablas de CARPETA", &ordenComprobar},
        {"simular", "simular [--carpeta CARPETA] [opciones]   juega muchos ataques con las tablas (--ayuda: opciones)",
         &ordenSimular},
    };
    return lista;
}

int ejecutar(const std::vector<std::string>& argumentos, std::ostream& salida, std::ostream& errores) {
    const auto uso = [](std::ostream& destino) {
        destino << "uso: quelvard-tablas ORDEN ARGUMENTOS\n"
                   "Tablas de combate propias de Quelvard Console (la carpeta «tablas» junto a pstandar.ini).\n";
        for (const Orden& orden : ordenes()) destino << "  " << orden.uso << '\n';
    };
    if (argumentos.empty()) {
        uso(errores);
        return malUso;
    }
    for (const Orden& orden : ordenes())
        if (orden.nombre == argumentos[0]) return orden.ejecutar({argumentos.begin() + 1, argumentos.end()}, salida, errores);
    if (argumentos[0] == "ayuda" || argumentos[0] == "--help" || argumentos[0] == "-h") {
        uso(salida);
        return bien;
    }
    errores << "quelvard-tablas: orden desconocida «" << argumentos[0] << "»\n";
    uso(errores);
    return malUso;
}

}  // namespace quelvard::herramienta
