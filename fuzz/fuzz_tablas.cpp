// A table file: any bytes read as an attack table, a critical table and the
// large-creature table. Whatever is accepted is written back and read again
// to the same table; whatever is refused says where, within the file.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/comun.h"
#include "tablas/archivos_tablas.h"
#include "tablas/csv.h"

using namespace quelvard;
namespace a = quelvard::archivos_tablas;

namespace {

// Every message points inside the file: line 0 (the whole file) up to one
// past its last line, and a cell no further than the widest row could hold.
void comprobarMensajes(const a::Resultado& r, std::string_view texto) {
    int lineas = 1;
    for (const char c : texto) lineas += c == '\n' || c == '\r';
    for (const auto* lista : {&r.errores, &r.avisos})
        for (const a::Mensaje& m : *lista) {
            COMPROBAR(m.linea >= 0 && m.linea <= lineas + 1);
            COMPROBAR(m.columna >= 0 && static_cast<std::size_t>(m.columna) <= texto.size() + 22);
            COMPROBAR(!m.texto.empty());
        }
    COMPROBAR(r.errores.size() <= a::maximoErrores && r.avisos.size() <= a::maximoAvisos);
    COMPROBAR(r.valido() == (r.errores.empty() && r.erroresOmitidos == 0));
}

void ataque(std::string_view texto) {
    auto tabla = std::make_unique<TipoTablaAtaque>();
    const a::Resultado r = a::leerAtaque(texto, *tabla);
    comprobarMensajes(r, texto);
    if (!r.valido()) return;
    for (const TipoResultadoAtaque& c : tabla->celdas) {
        COMPROBAR(c.hueco[0] == 0 && c.hueco[1] == 0);
        COMPROBAR((c.tipoCritico == 0) == (c.gravedadCritico == 0));
        COMPROBAR(c.tipoCritico <= 3 && c.gravedadCritico <= 5);
    }
    std::string escrito;
    COMPROBAR(a::escribirAtaque(*tabla, escrito));
    auto otra = std::make_unique<TipoTablaAtaque>();
    COMPROBAR(a::leerAtaque(escrito, *otra).valido());
    COMPROBAR(std::memcmp(tabla.get(), otra.get(), sizeof(TipoTablaAtaque)) == 0);
}

void criticos(std::string_view texto, a::Clase clase) {
    std::vector<a::EntradaLeida> entradas;
    const a::Resultado r = a::leerCriticos(texto, clase, entradas);
    comprobarMensajes(r, texto);
    if (!r.valido()) {
        COMPROBAR(entradas.empty());
        return;
    }
    COMPROBAR(entradas.size() == (clase == a::Clase::criticoGC ? 1255u : 500u));
    std::vector<TipoContenidoCritico> buffer(entradas.size());
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        a::EntradaLeida& e = entradas[i];
        COMPROBAR(e.texto.size() <= a::maximoTexto && e.texto.find('\0') == std::string::npos);
        COMPROBAR(e.muereEn >= -1);
        buffer[i] = {e.texto.data(), e.puntosVida, e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar,
                     e.hemorragia,   e.modificador, e.muereEn,        e.efectoAdicional};
    }
    std::string escrito;
    a::escribirCriticos(buffer.data(), clase, escrito);
    std::vector<a::EntradaLeida> otra;
    COMPROBAR(a::leerCriticos(escrito, clase, otra).valido());
    COMPROBAR(otra == entradas);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tam);
    a::csv::Documento documento;
    // The first cells are enough for the writer's property; all of them would
    // make a whole table cost thousands of readings.
    std::size_t revisadas = 0;
    if (!a::csv::analizar(texto, documento))
        for (const auto& registro : documento.registros)
            for (const auto& campo : registro.campos) {
                if (++revisadas > 64) break;
                COMPROBAR(campo.valor.data() != nullptr || campo.valor.empty());
                std::string otra;
                a::csv::escribirCampo(otra, campo.valor);
                a::csv::Documento leido;
                COMPROBAR(!a::csv::analizar(otra, leido));
                const auto& r = leido.registros;
                COMPROBAR(campo.valor.empty() ||
                          (r.size() == 1 && r[0].campos.size() == 1 && r[0].campos[0].valor == campo.valor));
            }
    ataque(texto);
    criticos(texto, a::Clase::critico);
    criticos(texto, a::Clase::criticoGC);
    return 0;
}
