// Reading a critical table: a row per severity (or large-creature column)
// and range of rolls, each with its text and its eight effects.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/tablas_tipos.h"
#include "model/win1252.h"
#include "tablas/lectura.h"
#include "tablas/lectura_filas.h"

namespace quelvard::tablas {

using namespace detalle;

namespace {

// Widens the number by a nibble while higher bits remain, so U+1F600 starts at bit 16 and prints
// five digits. The upper limit of 28 covers the 32 bits of a char32_t, eight digits at most, well
// within the buffer.
std::string hexadecimal(char32_t c) {
    char buf[16];
    const char* cifras = "0123456789ABCDEF";
    int n = 0;
    int desde = 12;  // at least four digits, as U+00E1
    while (desde < 28 && (c >> (desde + 4)) != 0) desde += 4;
    for (int desplazamiento = desde; desplazamiento >= 0; desplazamiento -= 4)
        buf[n++] = cifras[(c >> desplazamiento) & 0xF];
    return "U+" + std::string(buf, static_cast<std::size_t>(n));
}

// A double conversion: UTF-8 bytes read as Windows-1252 and written again as
// UTF-8, so that "ó" (C3 B3) became "Ã³". Only the lead bytes of the Latin-1
// letters and signs (C2, C3) and of the typographic punctuation (E2) are
// looked for: in Spanish text "Ã" or "Â" before a sign, or "â€", have no
// other reading. Gives the bytes of the mark (offset and length in `utf8`)
// and what it stood for.
struct Huella {
    std::size_t desde = 0, largo = 0;
    std::string era;
};
// Works in three passes: a cheap byte search, a split into characters with their Windows-1252
// bytes, and a search for a run of those bytes that forms one UTF-8 character. For "Ã³" the
// characters map to C3 and B3, which together read as "ó". The first mark found is returned.
std::optional<Huella> dobleConversion(std::string_view utf8) {
    // Â, Ã and â in UTF-8: without one of them there is no mark.
    bool lider = false;
    for (std::size_t i = 0; i + 1 < utf8.size() && !lider; ++i)
        lider = utf8[i] == '\xC3' && (utf8[i + 1] == '\x82' || utf8[i + 1] == '\x83' || utf8[i + 1] == '\xA2');
    if (!lider) return std::nullopt;
    // Each character with its Windows-1252 byte, -1 when it has none.
    struct Letra {
        std::size_t desde, largo;
        int byte;
    };
    std::vector<Letra> letras;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t largo = largoUtf8(utf8, i);
        // Malformed UTF-8 gives no mark, which leaves textoCritico to report the bad encoding with
        // its own message.
        if (largo == 0) return std::nullopt;
        letras.push_back({i, largo, byteWin1252(caracterUtf8(utf8, i, largo))});
        i += largo;
    }
    for (std::size_t k = 0; k < letras.size(); ++k) {
        const int primero = letras[k].byte;
        // A lead byte C2 or C3 announces one continuation byte and E2 two; any other character
        // gives 0 and is passed over, as is a lead too near the end to have its followers.
        const std::size_t siguen = primero == 0xC2 || primero == 0xC3 ? 1 : primero == 0xE2 ? 2 : 0;
        if (siguen == 0 || k + siguen >= letras.size()) continue;
        std::string bytes(1, static_cast<char>(primero));
        for (std::size_t j = 1; j <= siguen; ++j) {
            const int b = letras[k + j].byte;
            // Continuation bytes run from 0x80 to 0xBF. A character without a Windows-1252 byte is
            // -1 and fails here too; the short `bytes` it leaves is what the size test after the
            // loop rejects.
            if (b < 0x80 || b > 0xBF) break;
            bytes.push_back(static_cast<char>(b));
        }
        if (bytes.size() != siguen + 1 || largoUtf8(bytes, 0) != bytes.size()) continue;
        const Letra& ultima = letras[k + siguen];
        // The length is counted in the doubled text, not in the restored one: "â€œ" takes 2 + 3 +
        // 2 = 7 bytes there, while `era` holds the 3 bytes E2 80 9C.
        return Huella{letras[k].desde, ultima.desde + ultima.largo - letras[k].desde, bytes};
    }
    return std::nullopt;
}

// The whole explanation goes with the first mark of a file; the others say
// where it is (`primera`: line and row of the first, 0 before it).
std::string motivoDobleConversion(std::string_view utf8, const Huella& h, std::pair<int, int> primera) {
    const std::string aqui =
        "aquí hay «" + std::string(utf8.substr(h.desde, h.largo)) + "» donde debía decir «" + h.era + "»";
    if (primera.first > 0) return aqui + ", la misma doble conversión que en la " + enLinea(primera.first, primera.second);
    return aqui + ": el archivo estaba en UTF-8, se abrió como Windows-1252 y se guardó otra vez. Ábralo de nuevo "
                  "eligiendo el juego de caracteres «Unicode (UTF-8)», o vuelva a crear las tablas, y guárdelo";
}

// A critical text: UTF-8 in, Windows-1252 out, or the reason why not (a
// double conversion is left in `doble` for the caller to tell).
bool textoCritico(std::string_view utf8, std::string& salida, std::string& motivo, std::optional<Huella>& doble) {
    salida.clear();
    // A text longer than the limit in bytes skips the quick path even if it is plain ASCII,
    // because the limit is checked further down on the converted text, where each character takes
    // one byte.
    bool ascii = utf8.size() <= maximoTexto;
    for (std::size_t i = 0; i < utf8.size() && ascii; ++i)
        ascii = utf8[i] != '\0' && static_cast<unsigned char>(utf8[i]) < 0x80;
    if (ascii) {
        // The common case: the bytes are the same in both encodings.
        salida.assign(utf8);
        return true;
    }
    if (utf8.find('\0') != std::string_view::npos) {
        motivo = "el texto contiene un carácter nulo";
        return false;
    }
    // This must come before the conversion: the characters of a doubled text, such as "Ã" and "³",
    // exist in Windows-1252, so the text would convert without complaint and be stored garbled.
    if ((doble = dobleConversion(utf8))) return false;
    // The result is the offset where conversion stopped, equal to the size when everything was
    // converted. If it stopped early, a character length of 0 there means broken UTF-8; otherwise
    // the character is well formed but has no Windows-1252 byte.
    const std::size_t i = anyadirWin1252(utf8, salida);
    const std::size_t largo = i < utf8.size() ? largoUtf8(utf8, i) : 0;
    if (i < utf8.size() && largo == 0) {
        motivo = "el texto no es UTF-8 válido";
        return false;
    }
    if (i < utf8.size()) {
        motivo = "el carácter «" + std::string(utf8.substr(i, largo)) + "» (" +
                 hexadecimal(caracterUtf8(utf8, i, largo)) +
                 ") no existe en Windows-1252, la codificación de los textos de la consola";
        return false;
    }
    if (salida.size() > maximoTexto) {
        motivo = "el texto tiene " + std::to_string(salida.size()) + " caracteres; el máximo es " +
                 std::to_string(maximoTexto);
        return false;
    }
    return true;
}

// Gives a severity or column number from 1, and 0 when the cell names none, which the caller
// reports.
int leerGravedad(std::string_view t, Clase clase) {
    t = recortar(t);
    if (clase != Clase::criticoGC) return t.size() == 1 ? gravedadDe(t[0]) : 0;
    for (int c = 0; c < columnasGC; ++c)
        if (cabeceraIgual(t, nombreGravedad(c + 1, Clase::criticoGC))) return c + 1;
    // cabeceraIgual folds the case of ASCII letters but does not drop accents, so the spelling
    // without the accent needs its own comparison.
    if (cabeceraIgual(t, "Magica")) return 2;
    if (cabeceraIgual(t, "Exterm")) return 5;
    return 0;
}

// Fills a flat table with one entry per severity and roll, at index (g - 1) * tiradas + (roll -
// 1). Everything is gathered in local vectors and handed to the caller at the end, once the whole
// table has proved valid, so a faulty file leaves no half-filled result.
void leerCriticosEn(std::string_view contenido, Clase clase, std::vector<EntradaLeida>& entradas,
                    std::vector<RangoFila>* rangos, Lectura& lectura, Resultado& r) {
    const FormaCriticos f = forma(clase);
    const std::size_t total = static_cast<std::size_t>(f.gravedades * f.tiradas);
    std::vector<EntradaLeida> leidas(total);
    std::vector<int> lineaDe(total, 0);  // the line that gave each entry, 0: none yet
    std::vector<int> filaDe(total, 0);   // and its row
    std::vector<RangoFila> leidos;
    std::pair<int, int> primeraDoble{0, 0};  // line and row of the first double conversion
    const bool leido = lectura.recorrer(contenido, [&](const csv::Fila& fila) {
        // A fault clears this flag but does not leave the row, so one reading reports the problems
        // of all its cells.
        bool bien = true;
        const int g = leerGravedad(celda(fila, 1), clase);
        if (g == 0) {
            const std::string_view nombre = recortar(celda(fila, 1));
            const auto huella = dobleConversion(nombre);
            r.error(lineaCelda(fila, 1), 1,
                    huella ? motivoDobleConversion(nombre, *huella, primeraDoble)
                           : entreComillas(nombre) + (clase == Clase::criticoGC
                                                          ? " no es una columna: Normal, Mágica, Mithril, Sagrada o Exterm."
                                                          : " no es una gravedad: una letra de A a E"));
            bien = false;
        }
        int limites[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            std::int64_t v = 0;
            const Numero n = leerNumero(celda(fila, 2 + k), v);
            // The value is looked at just when the cell read well; the bounds also keep the later
            // index inside the vectors and make the narrowing to int lossless.
            if (n != Numero::bien || v < 1 || v > f.tiradas) {
                r.error(lineaCelda(fila, 2 + k), 2 + k,
                        std::string(k == 0 ? "«Desde»" : "«Hasta»") + " debe ser una tirada de 1 a " +
                            std::to_string(f.tiradas) + " y es " + entreComillas(recortar(celda(fila, 2 + k))));
                bien = false;
            } else {
                limites[k] = static_cast<int>(v);
            }
        }
        // Without the test of `bien`, a limit that could not be read would still be 0 and bring a
        // second, misleading message.
        if (bien && limites[0] > limites[1]) {
            r.error(lineaCelda(fila, 3), 3,
                    "«Hasta» (" + std::to_string(limites[1]) + ") es menor que «Desde» (" + std::to_string(limites[0]) +
                        ")");
            bien = false;
        }
        EntradaLeida e;
        std::string motivo;
        std::optional<Huella> doble;
        if (!textoCritico(celda(fila, 4), e.texto, motivo, doble)) {
            if (doble) {
                motivo = motivoDobleConversion(celda(fila, 4), *doble, primeraDoble);
                // Recorded after the message is built, so this first mark carries the full
                // explanation and later rows refer back to it.
                if (primeraDoble.first == 0) primeraDoble = {fila.linea, fila.numero};
            }
            r.error(lineaCelda(fila, 4), 4, motivo);
            bien = false;
        }
        // The order of these pointers is the order of columns 5 to 12 in the file; moving one
        // would store a cell in another effect without any error.
        std::int32_t* campos[8] = {&e.puntosVida, &e.asaltosAturdido, &e.asaltosSinParar, &e.asaltosDebeParar,
                                   &e.hemorragia, &e.modificador,     &e.muereEn,         &e.efectoAdicional};
        for (int k = 0; k < 8; ++k) {
            const int columna = 5 + k;
            std::int64_t v = 0;
            const std::string_view t = celda(fila, columna);
            const Numero n = leerNumero(t, v);
            // A lambda so that the header name is fetched and copied just when a message needs it.
            const auto cabecera = [&] { return std::string(cabeceraCriticos(clase)[static_cast<std::size_t>(columna - 1)]); };
            if (n == Numero::vacio || n == Numero::noNumero) {
                r.error(lineaCelda(fila, columna), columna,
                        "«" + cabecera() + "» debe ser un número entero y es " + entreComillas(recortar(t)));
                bien = false;
            } else if (n == Numero::grande || !cabe32(v)) {
                // leerNumero accepts values beyond 32 bits as good numbers, hence the extra test
                // with cabe32 before the cast.
                r.error(lineaCelda(fila, columna), columna,
                        "«" + cabecera() + "»: " + entreComillas(recortar(t)) + " no cabe en un entero de 32 bits");
                bien = false;
            } else if (k == 6 && v < -1) {
                r.error(lineaCelda(fila, columna), columna,
                        "«Muere en» es -1 (no muere), 0 (muere en el acto) o los asaltos que le quedan; " +
                            entreComillas(recortar(t)) + " no vale");
                bien = false;
            } else {
                *campos[k] = static_cast<std::int32_t>(v);
            }
        }
        // A row with any fault fills no entries. The gaps it leaves are not reported as missing
        // rolls, since that check runs when there are no errors.
        if (!bien) return;
        // Looks for the first roll already taken and stops there, to give one message per
        // overlapping row. With 1-10 read before, a row 8-15 reports roll 8 alone.
        for (int tirada = limites[0]; tirada <= limites[1]; ++tirada) {
            const std::size_t indice = static_cast<std::size_t>((g - 1) * f.tiradas + (tirada - 1));
            if (lineaDe[indice] != 0) {
                r.error(fila.linea, 2,
                        "la tirada " + std::to_string(tirada) + " de " + nombreGravedad(g, clase) +
                            " ya está en la " + enLinea(lineaDe[indice], filaDe[indice]));
                break;
            }
        }
        leidos.push_back({g, limites[0], limites[1], fila.numero});
        for (int tirada = limites[0]; tirada <= limites[1]; ++tirada) {
            const std::size_t indice = static_cast<std::size_t>((g - 1) * f.tiradas + (tirada - 1));
            // The earlier row keeps its rolls, so further repeats are reported against the line
            // that gave them first. In the example of 8-15 after 1-10, rolls 11 to 15 are still
            // filled.
            if (lineaDe[indice] != 0) continue;
            lineaDe[indice] = fila.linea;
            filaDe[indice] = fila.numero;
            // The entry may be moved out just on the last roll, as every earlier roll of the range
            // needs its own copy of the text.
            if (tirada == limites[1])
                leidas[indice] = std::move(e);
            else
                leidas[indice] = e;
        }
    });
    const int ultima = lectura.lineaFinal();
    // A reading that broke off is tested first, so that completa does not add its own message
    // about an empty file to that fault.
    if (!leido || !lectura.completa()) return;
    if (r.errores.empty()) {
        for (int g = 1; g <= f.gravedades; ++g) {
            std::string faltan;
            int huecos = 0;
            for (int t = 1; t <= f.tiradas; ++t) {
                if (lineaDe[static_cast<std::size_t>((g - 1) * f.tiradas + (t - 1))] != 0) continue;
                // `hasta` is a roll from 1 and so also the index of the roll after it: the loop
                // looks one ahead and stops before a filled roll. If 5, 6 and 7 are missing, t is
                // 5 and `hasta` ends at 7.
                int hasta = t;
                while (hasta < f.tiradas && lineaDe[static_cast<std::size_t>((g - 1) * f.tiradas + hasta)] == 0) ++hasta;
                // Every gap is counted but eight are written out, which keeps the message short
                // when a table is mostly empty.
                if (++huecos <= 8) faltan += (faltan.empty() ? "" : ", ") + rango(t, hasta);
                t = hasta;
            }
            if (huecos > 8) faltan += "…";
            if (huecos > 0)
                r.error(ultima, 0, "faltan las tiradas " + faltan + " de " + nombreGravedad(g, clase));
        }
    }
    if (!r.valido()) return;
    entradas = std::move(leidas);
    if (rangos != nullptr) {
        // Rows may come in any order in the file. Ranges of a valid table do not overlap, so
        // severity and first roll settle the order with no ties.
        std::sort(leidos.begin(), leidos.end(), [](const RangoFila& x, const RangoFila& y) {
            return x.gravedad != y.gravedad ? x.gravedad < y.gravedad : x.desde < y.desde;
        });
        *rangos = std::move(leidos);
    }
}

}  // namespace

// `entradas` is emptied at once and stays empty if the table is not valid, while `filas` may be
// null and is written just on success.
Resultado leerCriticos(std::string_view contenido, Clase clase, std::vector<EntradaLeida>& entradas,
                       std::vector<RangoFila>* filas) {
    Resultado r;
    entradas.clear();
    if (clase == Clase::ataque) {
        r.error(0, 0, "no es una tabla de críticos");
        return r;
    }
    Lectura lectura(cabeceraCriticos(clase), r);
    leerCriticosEn(contenido, clase, entradas, filas, lectura, r);
    // Has to run after every other message and also when leerCriticosEn returned early, since it
    // adds the fault that ended the reading and the row numbers.
    lectura.terminar();
    return r;
}

}  // namespace quelvard::tablas
