/*
 * Reads and writes separated text in one pass, without building the whole file in memory unless
 * asked to. A caller can take the separator from separadorDe and pass it to recorrer, which hands
 * over each non-empty row through a callback while the row's cells sit in storage reused for the
 * next. analizar sits on top of recorrer and copies the rows so that they outlive the call.
 * escribirCelda is the reverse way, quoting a cell so that the reader gives the same text back.
 * Faults in the input come back as a Fallo, with rows before it already delivered.
 */
#include "model/csv.h"

#include <array>
#include <cstring>

#include "model/win1252.h"


namespace quelvard::csv {

namespace {

// Whether any byte of the eight in `w` is `b`.
constexpr bool tieneByte(std::uint64_t w, unsigned char b) noexcept {
    // The XOR turns each byte equal to b into 0. Taking 1 from 0x00 sets its high bit, and ~x
    // drops bytes whose high bit was set already. With b = 0x22, a byte 0x22 becomes 0 and is
    // flagged, while 0x23 becomes 1, then 0, and is not. A borrow can only disturb bytes above a
    // real match, so the yes or no stays exact.
    const std::uint64_t x = w ^ (0x0101010101010101ull * b);
    return ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) != 0;
}

// Skips the plain bytes of a quoted text eight at a time: ASCII without a
// quote or a line break, which is most of every critical text.
std::size_t saltarLlanos(std::string_view c, std::size_t i) noexcept {
    // Fewer than eight bytes at the end are left to the caller's byte loop, which keeps the load
    // inside the text. A block with a special byte is not skipped at all, so the caller steps
    // through it.
    while (i + 8 <= c.size()) {
        std::uint64_t w;
        // Copied because the position need not be aligned for a 64-bit read.
        std::memcpy(&w, c.data() + i, 8);
        if ((w & 0x8080808080808080ull) != 0 || tieneByte(w, '"') || tieneByte(w, '\n') || tieneByte(w, '\r')) break;
        i += 8;
    }
    return i;
}

}  // namespace

char separadorDe(std::string_view c) noexcept {
    std::size_t i = c.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // Each turn counts one line; lines of only separators and spaces are passed over.
    while (i < c.size()) {
        std::size_t cuenta[3] = {0, 0, 0};
        bool contenido = false, comillas = false;
        for (; i < c.size(); ++i) {
            const char ch = c[i];
            if (ch == '"') {
                // A doubled quote toggles twice and so leaves the state unchanged. Separators and
                // line breaks inside quotes do not count, so a header cell may span lines.
                comillas = !comillas;
                contenido = true;
                continue;
            }
            if (comillas) continue;
            if (ch == '\n' || ch == '\r') break;
            const std::size_t k = separadores.find(ch);
            if (k != std::string_view::npos)
                ++cuenta[k];
            else if (ch != ' ')
                contenido = true;
        }
        if (contenido) {
            std::size_t mejor = 0;
            // The strict comparison keeps the earlier separator on a tie: "a;b,c;d" counts one
            // comma and two semicolons and gives the semicolon, while "a;b,c" gives the comma.
            for (std::size_t k = 1; k < 3; ++k)
                if (cuenta[k] > cuenta[mejor]) mejor = k;
            return separadores[mejor];
        }
        // Of a CRLF this passes only the CR; the LF then reads as an empty line and is skipped
        // too.
        ++i;  // the line break
    }
    return separadores[0];
}

std::string nombreSeparador(char separador) {
    if (separador == '\t') return "tabulador";
    return std::string("«") + separador + "»";
}

std::optional<Fallo> recorrer(std::string_view c, const std::function<void(const Fila&)>& alFila,
                             int* lineaFinal, char separador) {
    std::size_t i = 0;
    const std::size_t n = c.size();
    const bool marca = c.substr(0, 3) == "\xEF\xBB\xBF";
    if (marca) i = 3;
    if (c.substr(0, 2) == "\xFF\xFE" || c.substr(0, 2) == "\xFE\xFF")
        return Fallo{1, 1, "el archivo está en UTF-16; guárdelo como CSV en UTF-8 o en Windows-1252", 1};
    int linea = 1;
    int fila = 0;
    // Stamps the row being read at the moment of the fault, since fila is captured by reference.
    const auto conFila = [&fila](Fallo f) {
        f.fila = fila;
        return f;
    };
    auto noUtf8 = [&](int columna) {
        return conFila(Fallo{linea, columna,
                     marca ? "el archivo empieza con la marca de UTF-8 pero aquí hay bytes que no son UTF-8; "
                             "guárdelo de nuevo como CSV en UTF-8"
                           : "el archivo no está en UTF-8; guárdelo como CSV en UTF-8"});
    };
    // One record at a time: the cells and the undoubled texts of the record.
    std::array<Campo, maximoCampos + 1> celdas;
    std::size_t cuantas = 0;
    // A deque, because adding a text must not move the earlier ones: cells of the same row already
    // view them.
    std::deque<std::string> textos;
    std::size_t dadas = 0;  // rows handed to alFila

    while (i < n) {
        const int lineaFila = linea;
        // Counted before the row is known to be empty, so the numbers match those of a
        // spreadsheet.
        ++fila;
        cuantas = 0;
        textos.clear();
        bool finFila = false;
        while (!finFila) {
            Campo campo;
            campo.linea = linea;
            const int columna = static_cast<int>(cuantas) + 1;
            if (i < n && c[i] == '"') {
                campo.comillas = true;
                const std::size_t desde = ++i;
                bool dobles = false;
                for (;;) {
                    // May stop on a plain byte near the end or in a mixed block; the branches
                    // below then advance one character and try again.
                    i = saltarLlanos(c, i);
                    if (i >= n) return conFila(Fallo{campo.linea, columna, "falta la comilla que cierra el texto que empieza aquí"});
                    const auto b = static_cast<unsigned char>(c[i]);
                    if (b == '"') {
                        if (i + 1 < n && c[i + 1] == '"') {
                            dobles = true;
                            i += 2;
                            continue;
                        }
                        break;
                    }
                    if (b < 0x80) {
                        // A CR followed by LF is not counted here, since the LF counts on the next
                        // turn; a lone CR is.
                        if (b == '\n' || (b == '\r' && !(i + 1 < n && c[i + 1] == '\n'))) ++linea;
                        ++i;
                        continue;
                    }
                    const std::size_t largo = largoUtf8(c, i);
                    if (largo == 0) return noUtf8(columna);
                    i += largo;
                }
                campo.valor = c.substr(desde, i - desde);
                ++i;  // the closing quote
                // Only a cell with doubled quotes needs a copy; the others stay views of the
                // input.
                if (dobles) {
                    std::string& texto = textos.emplace_back();
                    texto.reserve(campo.valor.size());
                    for (std::size_t k = 0; k < campo.valor.size(); ++k) {
                        texto.push_back(campo.valor[k]);
                        // Each quote left in the value starts a pair, as a single one would have
                        // closed the cell: a""b becomes a"b.
                        if (campo.valor[k] == '"') ++k;  // the second of a pair
                    }
                    campo.valor = texto;
                }
                if (i < n && c[i] != separador && c[i] != '\n' && c[i] != '\r') {
                    if (separadores.find(c[i]) != std::string_view::npos)
                        return conFila(Fallo{linea, columna,
                                     "tras la comilla que cierra la celda viene " + nombreSeparador(c[i]) +
                                         ", pero el separador de este archivo, tomado de la fila de cabecera, es " +
                                         nombreSeparador(separador) + "; use el mismo en todas las filas"});
                    return conFila(Fallo{linea, columna, "hay algo más tras la comilla que cierra la celda; "
                                                 "una comilla dentro de un texto se escribe doble (\"\")"});
                }
            } else {
                // Only a quote as the first byte opens a quoted cell; in ab"c it is ordinary text.
                const std::size_t desde = i;
                while (i < n) {
                    const auto b = static_cast<unsigned char>(c[i]);
                    if (b == static_cast<unsigned char>(separador) || b == '\n' || b == '\r') break;
                    if (b < 0x80) {
                        ++i;
                        continue;
                    }
                    const std::size_t largo = largoUtf8(c, i);
                    if (largo == 0) return noUtf8(columna);
                    i += largo;
                }
                campo.valor = c.substr(desde, i - desde);
            }
            // Checked before storing, which keeps the index inside celdas.
            if (cuantas == maximoCampos)
                return conFila(Fallo{campo.linea, columna,
                             "la fila tiene más de " + std::to_string(maximoCampos) + " celdas; ninguna tabla tiene tantas"});
            celdas[cuantas++] = campo;
            if (i >= n) {
                finFila = true;
            } else if (c[i] == separador) {
                ++i;
                // A comma at the very end still opens one (empty) cell.
                if (i >= n) {
                    celdas[cuantas++] = Campo{{}, linea, false};
                    finFila = true;
                }
            } else {
                if (c[i] == '\r' && i + 1 < n && c[i + 1] == '\n') ++i;
                ++i;
                ++linea;
                finFila = true;
            }
        }
        bool vacio = true;
        // A quoted empty cell counts as content, so a row holding just "" is delivered while ";;"
        // is not.
        for (std::size_t k = 0; k < cuantas && vacio; ++k)
            vacio = !celdas[k].comillas && recortar(celdas[k].valor).empty();
        if (vacio) continue;
        // Skipped rows do not use up the limit. The first 4096 rows have already been handed over
        // when the next one fails.
        if (dadas == maximoFilas)
            return conFila(Fallo{lineaFila, 0,
                         "el archivo tiene más de " + std::to_string(maximoFilas) +
                             " filas; ninguna tabla tiene tantas"});
        ++dadas;
        // The cells are overwritten by the next row, so alFila must copy whatever it keeps.
        alFila(Fila{lineaFila, fila, std::span<const Campo>(celdas.data(), cuantas)});
    }
    if (lineaFinal != nullptr) {
        // The line after the last one: the one a last line break opens, or the next.
        const bool terminaEnSalto = n > 0 && (c[n - 1] == '\n' || c[n - 1] == '\r');
        *lineaFinal = terminaEnSalto ? linea : linea + 1;
    }
    return std::nullopt;
}

std::optional<Fallo> analizar(std::string_view contenido, Documento& d, char separador) {
    d.filas.clear();
    d.celdas.clear();
    d.textos.clear();
    // Holds an index, not a pointer, because d.celdas may reallocate while rows are still
    // arriving.
    struct Inicio {
        int linea, fila;
        std::size_t celda;  // first cell of the row
    };
    std::vector<Inicio> inicios;
    auto fallo = recorrer(
        contenido,
        [&](const Fila& f) {
            inicios.push_back({f.linea, f.numero, d.celdas.size()});
            for (Campo campo : f.campos) {
                // Points the copied cell at text owned by d, whose deque does not move it as more
                // is added.
                campo.valor = d.textos.emplace_back(campo.valor);
                d.celdas.push_back(campo);
            }
        },
        nullptr, separador);
    // The spans are built once d.celdas has stopped growing, also after a fault, so d then holds
    // the rows before it.
    for (std::size_t k = 0; k < inicios.size(); ++k) {
        const std::size_t fin = k + 1 < inicios.size() ? inicios[k + 1].celda : d.celdas.size();
        d.filas.push_back(Fila{inicios[k].linea, inicios[k].fila,
                               std::span<const Campo>(d.celdas.data() + inicios[k].celda, fin - inicios[k].celda)});
    }
    return fallo;
}

void escribirCelda(std::string& salida, std::string_view valor, char separador, Comillas comillas) {
    bool entre = comillas == Comillas::siempre || valor.find_first_of("\"\r\n") != std::string_view::npos ||
                 valor.find(separador) != std::string_view::npos;
    if (!entre && comillas == Comillas::paraCualquierSeparador)
        // A byte order mark at the start of a file would be skipped: quoted, it stays text.
        entre = valor.find_first_of(separadores) != std::string_view::npos || valor.substr(0, 3) == "\xEF\xBB\xBF" ||
                (!valor.empty() && (valor.front() == ' ' || valor.back() == ' ' || valor.front() == '\t' ||
                                    valor.back() == '\t'));
    if (!entre) {
        salida.append(valor);
        return;
    }
    salida.push_back('"');
    for (const char ch : valor) {
        // Doubles inner quotes, so a"b is written as "a""b".
        if (ch == '"') salida.push_back('"');
        salida.push_back(ch);
    }
    salida.push_back('"');
}

}  // namespace quelvard::csv
