#pragma once
// Shared by the suites of the table files: the built-in tables straight from
// their rules, small files written by hand, and the working folder of a test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/importacion_tablas.h"
#include "tablas/escritura.h"
#include "tablas/formato.h"
#include "tablas/integradas.h"
#include "tests/comun/carpeta_temporal.h"
#include "tests/comun/tablas_a_mano.h"
#include "prueba_tablas.h"

namespace quelvard::prueba_archivos {

using prueba::CarpetaTemporal;
using prueba::conPatron;
using prueba::escribirTexto;

// The working folder for one test, put back afterwards.
class EnCarpeta {
public:
    explicit EnCarpeta(const std::filesystem::path& ruta) : anterior_(std::filesystem::current_path()) {
        std::filesystem::current_path(ruta);
    }
    ~EnCarpeta() { std::filesystem::current_path(anterior_); }
    EnCarpeta(const EnCarpeta&) = delete;
    EnCarpeta& operator=(const EnCarpeta&) = delete;

private:
    std::filesystem::path anterior_;
};

inline const ProcTablaAtaque procedimientosAtaque[tablas::numTablasAtaque] = {
#define QUELVARD_REFERENCIA(nombre) &::nombre,
    QUELVARD_PROCEDIMIENTOS_ATAQUE(QUELVARD_REFERENCIA)
#undef QUELVARD_REFERENCIA
};

// ---- The built-in tables, straight from their rules ----

inline std::unique_ptr<TipoTablaAtaque> ataqueIntegrado(int i) {
    auto t = conPatron<TipoTablaAtaque>();
    tablas::generarTablaAtaque(static_cast<tablas::Arma>(i), *t);
    return t;
}

template <typename Tabla>
struct Integrados {
    std::unique_ptr<Tabla> tabla = conPatron<Tabla>();
    ~Integrados() {
        for (auto& e : tabla->entradas) std::free(e.texto);
    }
};

inline void generar(int i, Integrados<TipoTablaCritico>& c) {
    tablas::generarCriticos(i == tablas::tablaCorte ? corte : i == tablas::tablaAplastamiento ? aplastamiento : perforacion,
                            *c.tabla);
}

inline std::string exportarAtaque(const TipoTablaAtaque& t) {
    std::string s;
    EXPECT_TRUE(tablas::escribirAtaque(t, s));
    return s;
}

// The header row of an attack file, and a row of 20 equal cells.
using prueba::cabeceraAtaque;
using prueba::filaAtaque;

inline const char* const cabeceraCriticos =
    "Gravedad,Desde,Hasta,Texto,PV extra,Asaltos aturdido,Asaltos sin parar,Asaltos debe parar,Hemorragia,"
    "Modificador,Muere en,Efecto adicional\n";

// A critical file: one row per severity, `filas` added before them; severity
// A starts at roll `desde`, the others at 1.
inline std::string criticosCompletos(const std::string& filas = "", int desde = 1) {
    std::string s = cabeceraCriticos + filas;
    for (const char g : std::string("ABCDE"))
        s += std::string(1, g) + "," + std::to_string(g == 'A' ? desde : 1) + ",100,\"Golpe " + g +
             "\",1,0,0,0,0,0,-1,0\n";
    return s;
}

}  // namespace quelvard::prueba_archivos
