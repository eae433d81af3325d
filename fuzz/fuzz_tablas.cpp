// A table file: any bytes read as an attack table, a critical table and the
// large-creature table, whichever separator its header row uses and whether
// it is UTF-8 or Windows-1252. Whatever is accepted is written back with each
// separator, in UTF-8 with and without the byte order mark and in
// Windows-1252, and read again to the same table; whatever is refused says
// where, within the file.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/comun.h"
#include "model/csv.h"
#include "model/visible.h"
#include "model/win1252.h"
#include "tablas/escritura.h"
#include "tablas/lectura.h"

using namespace quelvard;

namespace {

// Every message points inside the file: line 0 (the whole file) up to one
// past its last line, and a cell no further than the widest row could hold.
void comprobarMensajes(const tablas::Resultado& r, std::string_view texto) {
    int lineas = 1;
    for (const char c : texto) lineas += c == '\n' || c == '\r';
    for (const auto* lista : {&r.errores, &r.avisos})
        for (const tablas::Mensaje& m : *lista) {
            COMPROBAR(m.linea >= 0 && m.linea <= lineas + 1);
            COMPROBAR(m.columna >= 0 && static_cast<std::size_t>(m.columna) <= texto.size() + 22);
            // A row is never below its line, and is named only where it is not the line.
            COMPROBAR(m.fila == 0 || (m.fila >= 1 && m.fila < m.linea));
            COMPROBAR(!m.texto.empty());
            // Whatever the cells hold, no message carries a raw control character.
            COMPROBAR(sinControles(m.texto));
        }
    COMPROBAR(r.valido() == r.errores.empty());
    COMPROBAR(csv::separadores.find(r.separador) != std::string_view::npos);
}

// The same table written in every way a spreadsheet may save it: `escribir`
// writes it with a separator; `leer` reads a text and says whether it gave
// the same table.
template <typename Escribir, typename Leer>
void enCadaForma(Escribir escribir, Leer leer) {
    for (const char separador : csv::separadores) {
        std::string escrito;
        escribir(escrito, separador);
        COMPROBAR(leer(escrito, separador, tablas::Codificacion::utf8));
        COMPROBAR(leer(std::string(tablas::marcaUtf8) + escrito, separador, tablas::Codificacion::utf8ConMarca));
        std::string win1252;
        COMPROBAR(win1252DesdeUtf8(escrito, win1252));
        // Windows-1252 bytes that happen to be UTF-8 too are read as UTF-8, as they must.
        if (!esUtf8(win1252)) COMPROBAR(leer(win1252, separador, tablas::Codificacion::windows1252));
    }
}

// Rows by their first value, within one severity, none over another.
void comprobarFilas(const std::vector<tablas::RangoFila>& filas) {
    for (std::size_t i = 0; i < filas.size(); ++i) {
        COMPROBAR(filas[i].desde <= filas[i].hasta && filas[i].fila >= 2);
        if (i > 0 && filas[i].gravedad == filas[i - 1].gravedad) COMPROBAR(filas[i].desde > filas[i - 1].hasta);
        if (i > 0) COMPROBAR(filas[i].gravedad >= filas[i - 1].gravedad);
    }
}

void ataque(std::string_view texto) {
    auto tabla = std::make_unique<TipoTablaAtaque>();
    std::vector<tablas::RangoFila> filas;
    const tablas::Resultado r = tablas::leerAtaque(texto, *tabla, &filas);
    comprobarMensajes(r, texto);
    if (!r.valido()) return;
    comprobarFilas(filas);
    COMPROBAR(!filas.empty() && filas.front().gravedad == 0);
    for (const TipoResultadoAtaque& c : tabla->celdas) {
        COMPROBAR(c.hueco[0] == 0 && c.hueco[1] == 0);
        COMPROBAR((c.tipoCritico == 0) == (c.gravedadCritico == 0));
        COMPROBAR(c.tipoCritico <= 3 && c.gravedadCritico <= 5);
    }
    auto otra = std::make_unique<TipoTablaAtaque>();
    enCadaForma([&](std::string& escrito, char separador) { COMPROBAR(tablas::escribirAtaque(*tabla, escrito, separador)); },
                [&](const std::string& escrito, char separador, tablas::Codificacion codificacion) {
                    const tablas::Resultado leido = tablas::leerAtaque(escrito, *otra);
                    return leido.valido() && leido.separador == separador && leido.codificacion == codificacion &&
                           std::memcmp(tabla.get(), otra.get(), sizeof(TipoTablaAtaque)) == 0;
                });
}

void criticos(std::string_view texto, tablas::Clase clase) {
    std::vector<tablas::EntradaLeida> entradas;
    std::vector<tablas::RangoFila> filas;
    const tablas::Resultado r = tablas::leerCriticos(texto, clase, entradas, &filas);
    comprobarMensajes(r, texto);
    if (!r.valido()) {
        COMPROBAR(entradas.empty());
        return;
    }
    comprobarFilas(filas);
    COMPROBAR(entradas.size() == (clase == tablas::Clase::criticoGC ? 1255u : 500u));
    std::vector<TipoContenidoCritico> buffer(entradas.size());
    for (std::size_t i = 0; i < entradas.size(); ++i) {
        tablas::EntradaLeida& e = entradas[i];
        COMPROBAR(e.texto.size() <= tablas::maximoTexto && e.texto.find('\0') == std::string::npos);
        COMPROBAR(e.muereEn >= -1);
        buffer[i] = {e.texto.data(), e.puntosVida, e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar,
                     e.hemorragia,   e.modificador, e.muereEn,        e.efectoAdicional};
    }
    std::vector<tablas::EntradaLeida> otra;
    enCadaForma([&](std::string& escrito, char separador) { tablas::escribirCriticos(buffer.data(), clase, escrito, separador); },
                [&](const std::string& escrito, char separador, tablas::Codificacion codificacion) {
                    const tablas::Resultado leido = tablas::leerCriticos(escrito, clase, otra);
                    return leido.valido() && leido.separador == separador && leido.codificacion == codificacion &&
                           otra == entradas;
                });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), tam);
    csv::Documento documento;
    // The first cells are enough for the writer's property; all of them would
    // make a whole table cost thousands of readings.
    std::size_t revisadas = 0;
    if (!csv::analizar(texto, documento, csv::separadorDe(texto)))
        for (const auto& fila : documento.filas)
            for (const auto& campo : fila.campos) {
                if (++revisadas > 64) break;
                COMPROBAR(fila.numero >= 1 && fila.numero <= fila.linea);
                COMPROBAR(campo.valor.data() != nullptr || campo.valor.empty());
                std::string otra;
                csv::escribirCelda(otra, campo.valor, ',', csv::Comillas::paraCualquierSeparador);
                csv::Documento leido;
                COMPROBAR(!csv::analizar(otra, leido, csv::separadorDe(otra)));
                const auto& r = leido.filas;
                COMPROBAR(campo.valor.empty() ||
                          (r.size() == 1 && r[0].campos.size() == 1 && r[0].campos[0].valor == campo.valor));
            }
    ataque(texto);
    criticos(texto, tablas::Clase::critico);
    criticos(texto, tablas::Clase::criticoGC);
    return 0;
}
