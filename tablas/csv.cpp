/*
 * Turns comma-separated UTF-8 text into records and quotes single cells for the way back. The
 * reader is one forward pass: a shared byte index and line counter move through the text while
 * cells gather into a record and finished records go to the caller's vector. Text is validated one
 * character at a time as it is copied, so a bad byte stops the reading at the cell that holds it.
 * Failures come back as a value with line, column and message; an empty optional means the whole
 * text was read.
 */
#include "tablas/csv.h"

#include <algorithm>

namespace quelvard::archivos_tablas::csv {

namespace {
bool continuacion(unsigned char c) noexcept { return (c & 0xC0u) == 0x80u; }
}  // namespace

// Gives the byte length (1 to 4) of the character starting at `i`, or 0 at the end of the text or
// when the bytes are malformed. The lead byte fixes the length and, for a few values, narrows the
// second byte. A Windows-1252 "é" (E9) before a comma shows it: E9 asks for three bytes, but 2C is
// below 80, so the result is 0.
std::size_t largoUtf8(std::string_view t, std::size_t i) noexcept {
    if (i >= t.size()) return 0;
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[i + k]); };
    const unsigned char c = b(0);
    if (c < 0x80) return 1;
    std::size_t largo = 0;
    unsigned char minimo = 0x80, maximo = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        largo = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        largo = 3;
        if (c == 0xE0) minimo = 0xA0;  // no overlong forms
        if (c == 0xED) maximo = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        largo = 4;
        if (c == 0xF0) minimo = 0x90;
        if (c == 0xF4) maximo = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Cannot wrap, since `i` is below the size here; it also keeps the reads of b(1) and beyond
    // inside the text.
    if (t.size() - i < largo) return 0;
    if (b(1) < minimo || b(1) > maximo) return 0;
    for (std::size_t k = 2; k < largo; ++k)
        if (!continuacion(b(k))) return 0;
    return largo;
}

std::string_view recortar(std::string_view t) noexcept {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// Empties `registros` first; after a fault it still holds the records completed before it, so
// callers must look at the result before using them.
std::optional<Fallo> analizar(std::string_view c, std::vector<Registro>& registros) {
    registros.clear();
    std::size_t i = 0;
    const std::size_t n = c.size();
    if (c.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    if (c.substr(0, 2) == "\xFF\xFE" || c.substr(0, 2) == "\xFE\xFF")
        return Fallo{1, 1, "el archivo está en UTF-16; guárdelo como CSV en UTF-8"};
    int linea = 1;

    // Copies one character (validated) into `destino`; false when the bytes are not UTF-8.
    auto copiar = [&](std::string& destino) {
        // On failure neither `i` nor `destino` has changed. On success `i` moves past the whole
        // character, so the loops never test the middle of one for a comma or quote.
        const std::size_t largo = largoUtf8(c, i);
        if (largo == 0) return false;
        destino.append(c.substr(i, largo));
        i += largo;
        return true;
    };
    auto noUtf8 = [&](int columna) {
        return Fallo{linea, columna,
                     "el archivo no está en UTF-8 (¿guardado en Windows-1252 o Latin-1?); guárdelo como CSV en UTF-8"};
    };

    while (i < n) {
        Registro registro;
        // Taken before any cell is read, because a quoted cell can move `linea` on while the
        // record is still open.
        registro.linea = linea;
        bool finRegistro = false;
        while (!finRegistro) {
            Campo campo;
            campo.linea = linea;
            const int columna = static_cast<int>(registro.campos.size()) + 1;
            if (i < n && c[i] == '"') {
                campo.comillas = true;
                ++i;
                for (;;) {
                    // Reports the line where the cell opened: by now `linea` has run on to the end
                    // of the text, far from the quote to mend.
                    if (i >= n) return Fallo{campo.linea, columna, "falta la comilla que cierra el texto que empieza aquí"};
                    const char ch = c[i];
                    if (ch == '"') {
                        if (i + 1 < n && c[i + 1] == '"') {
                            campo.valor.push_back('"');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    // A CR followed by LF is not counted here; the LF counts on the next turn, so
                    // CRLF adds one line and not two. The break itself stays in the cell's text.
                    if (ch == '\n' || (ch == '\r' && !(i + 1 < n && c[i + 1] == '\n'))) ++linea;
                    if (!copiar(campo.valor)) return noUtf8(columna);
                }
                if (i < n && c[i] != ',' && c[i] != '\n' && c[i] != '\r')
                    return Fallo{linea, columna, "hay algo más tras la comilla que cierra la celda; "
                                                 "una comilla dentro de un texto se escribe doble (\"\")"};
            } else {
                while (i < n && c[i] != ',' && c[i] != '\n' && c[i] != '\r')
                    if (!copiar(campo.valor)) return noUtf8(columna);
            }
            if (registro.campos.size() == maximoCampos)
                return Fallo{campo.linea, columna,
                             "la fila tiene más de " + std::to_string(maximoCampos) + " celdas; ninguna tabla tiene tantas"};
            registro.campos.push_back(std::move(campo));
            if (i >= n) {
                finRegistro = true;
            } else if (c[i] == ',') {
                ++i;
                // A comma at the very end still opens one (empty) cell.
                if (i >= n) registro.campos.push_back(Campo{{}, linea, false});
                if (i >= n) finRegistro = true;
            } else {
                // Steps over the CR of a CRLF so that the pair ends one record. Text ending in a
                // line break leaves `i` at `n`, and no extra record is opened.
                if (c[i] == '\r' && i + 1 < n && c[i + 1] == '\n') ++i;
                ++i;
                ++linea;
                finRegistro = true;
            }
        }
        // A quoted cell counts as content even when empty: a line holding just "" is kept, while
        // one of commas and blanks is dropped. Its lines have been counted already, so later
        // messages still point to the right place.
        const bool vacio = std::all_of(registro.campos.begin(), registro.campos.end(),
                                       [](const Campo& k) { return !k.comillas && recortar(k.valor).empty(); });
        if (vacio) continue;
        if (registros.size() == maximoRegistros)
            return Fallo{registro.linea, 0,
                         "el archivo tiene más de " + std::to_string(maximoRegistros) +
                             " filas; ninguna tabla tiene tantas"};
        registros.push_back(std::move(registro));
    }
    return std::nullopt;
}

// Appends to `salida` without a separator or line end. Each inner quote is doubled, so a"b becomes
// "a""b", which `analizar` reads back as a"b. Blanks at the ends force quotes too, which marks
// them as part of the value.
void escribirCampo(std::string& salida, std::string_view valor, bool siempre) {
    const bool comillas = siempre || valor.find_first_of(",\"\r\n") != std::string_view::npos ||
                          (!valor.empty() && (valor.front() == ' ' || valor.back() == ' ' || valor.front() == '\t' ||
                                              valor.back() == '\t'));
    if (!comillas) {
        salida.append(valor);
        return;
    }
    salida.push_back('"');
    for (const char ch : valor) {
        if (ch == '"') salida.push_back('"');
        salida.push_back(ch);
    }
    salida.push_back('"');
}

}  // namespace quelvard::archivos_tablas::csv
