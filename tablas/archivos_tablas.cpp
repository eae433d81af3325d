/*
 * Reads combat tables from CSV files, reports every fault with its line and cell, and writes
 * tables back as CSV. leerTabla loads one catalogue entry and passes its text to leerAtaque or
 * leerCriticos; there a Lectura settles encoding, separator and header, then hands each
 * well-formed row to a callback that parses the cells. All of them add to one shared Resultado,
 * and a table is handed over only while that result is still valid. A Lectura must be used in the
 * order recorrer, completa, terminar, because the last adds spreadsheet rows to messages already
 * gathered. revisarCarpeta works apart from this: it looks at file names, not contents.
 */
#include "tablas/archivos_tablas.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <functional>
#include <new>
#include <optional>
#include <utility>

#include "model/error_es.h"
#include "model/vocabulario.h"
#include "model/win1252.h"
#include "model/csv.h"

namespace quelvard::archivos_tablas {

// The position in this list is a table's identity: indiceTabla returns it and leerTabla takes it.
// File names must stay in lower case, because explorar lowers a name before looking it up here and
// would never match a capital.
const std::array<DescripcionTabla, numTablas> tablas = {{
    {"ataque-arco-compuesto.csv", "setTablaArcoCompuesto", "Arco Compuesto", Clase::ataque},
    {"ataque-arco-corto.csv", "setTablaArcoCorto", "Arco Corto", Clase::ataque},
    {"ataque-arco-largo.csv", "setTablaArcoLargo", "Arco Largo", Clase::ataque},
    {"ataque-ballesta-ligera.csv", "setTablaBallestaLigera", "Ballesta Ligera", Clase::ataque},
    {"ataque-ballesta-pesada.csv", "setTablaBallestaPesada", "Ballesta Pesada", Clase::ataque},
    {"ataque-baston-cayado.csv", "setTablaCayado", "Bastón / Cayado", Clase::ataque},
    {"ataque-cimitarra.csv", "setTablaCimitarra", "Cimitarra", Clase::ataque},
    {"ataque-daga.csv", "setTablaDaga", "Daga", Clase::ataque},
    {"ataque-espada-ancha.csv", "setTablaEspadaAncha", "Espada Ancha", Clase::ataque},
    {"ataque-espada-corta.csv", "setTablaEspadaCorta", "Espada Corta", Clase::ataque},
    {"ataque-espada-a-2-manos.csv", "setTablaEspadon", "Espada a 2 manos", Clase::ataque},
    {"ataque-estrella-de-la-manana.csv", "setTablaEstrellaManyana", "Estrella de la mañana", Clase::ataque},
    {"ataque-garrote.csv", "setTablaGarrote", "Garrote", Clase::ataque},
    {"ataque-hacha-de-mano.csv", "setTablaHacha", "Hacha de Mano", Clase::ataque},
    {"ataque-hacha-de-batalla.csv", "setTablaHachaBatalla", "Hacha de Batalla", Clase::ataque},
    {"ataque-lanza.csv", "setTablaLanzaCorta", "Lanza", Clase::ataque},
    {"ataque-lanza-de-caballeria.csv", "setTablaLanzaCaballeria", "Lanza de Caballería", Clase::ataque},
    {"ataque-martillo-de-guerra.csv", "setTablaMartilloGuerra", "Martillo de Guerra", Clase::ataque},
    {"ataque-maza.csv", "setTablaMaza", "Maza", Clase::ataque},
    {"criticos-corte.csv", "setCriticosCorte", "Críticos de corte", Clase::critico},
    {"criticos-aplastamiento.csv", "setCriticosAplastamiento", "Críticos de aplastamiento", Clase::critico},
    {"criticos-perforacion.csv", "setCriticosPerforacion", "Críticos de perforación", Clase::critico},
    {"criticos-grandes-criaturas.csv", "setCriticosGCriaturas", "Críticos contra grandes criaturas",
     Clase::criticoGC},
}};

// The result is a form that leerRango reads back: 96 and 100 give "96-100", 151 twice gives "151",
// and -5 and -1 give "-5--1".
std::string rango(int desde, int hasta) {
    return desde == hasta ? std::to_string(desde) : std::to_string(desde) + "-" + std::to_string(hasta);
}

// The match is exact, case included, so a caller that wants to accept "Ataque-Daga.csv" has to
// lower it first. Test for -1 before using the result as an index.
int indiceTabla(std::string_view archivo) noexcept {
    for (std::size_t i = 0; i < tablas.size(); ++i)
        if (tablas[i].archivo == archivo) return static_cast<int>(i);
    return -1;
}

void Resultado::error(int linea, int columna, std::string texto) {
    errores.push_back({linea, columna, std::move(texto)});
}

// Warnings have a list of their own: leerCriticosEn looks only at `errores` before it searches for
// gaps, so a warning does not hold that search back.
void Resultado::aviso(int linea, int columna, std::string texto) {
    avisos.push_back({linea, columna, std::move(texto)});
}

std::string lugarMensaje(const Mensaje& m) {
    if (m.linea <= 0) return {};
    std::string lugar = "línea " + std::to_string(m.linea);
    if (m.fila > 0) lugar += " (fila " + std::to_string(m.fila) + " de la hoja)";
    if (m.columna > 0) lugar += ", celda " + std::to_string(m.columna);
    return lugar;
}

// The ": " goes in only when there is a place to name, so a message about the whole file is its
// bare text.
std::string textoMensaje(const Mensaje& m) {
    const std::string lugar = lugarMensaje(m);
    return lugar.empty() ? m.texto : lugar + ": " + m.texto;
}

// The folder's notices mix errors and mere remarks in one list; a single one marked `error` is
// enough.
bool EstadoCarpeta::hayErrores() const noexcept {
    for (const AvisoCarpeta& a : avisos)
        if (a.error) return true;
    return false;
}

namespace {

using csv::recortar;

// Builds the "U+" notation digit by digit from the top. For 1F600, shifting by 16 still leaves a
// 1, so the first digit is taken at shift 16 and five digits come out.
std::string hexadecimal(char32_t c) {
    char buf[16];
    const char* cifras = "0123456789ABCDEF";
    int n = 0;
    // `desde` is the shift of the highest digit to print. It stops at 28, which is eight digits,
    // because testing further would shift a 32-bit value by 32, and that is undefined.
    int desde = 12;  // at least four digits, as U+00E1
    while (desde < 28 && (c >> (desde + 4)) != 0) desde += 4;
    for (int desplazamiento = desde; desplazamiento >= 0; desplazamiento -= 4)
        buf[n++] = cifras[(c >> desplazamiento) & 0xF];
    return "U+" + std::string(buf, static_cast<std::size_t>(n));
}

// "línea 12", or "línea 12 (fila 10 de la hoja)" when a text with a line
// break above it parts the file's lines from the spreadsheet's rows.
std::string enLinea(int linea, int fila) {
    std::string t = "línea " + std::to_string(linea);
    // Row 0 means the row is not known and is left out, just as a row equal to the line is.
    if (fila != linea && fila > 0) t += " (fila " + std::to_string(fila) + " de la hoja)";
    return t;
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
// Works on characters turned back into their Windows-1252 bytes. "Ã³" is stored as C3 83 C2 B3; as
// Windows-1252 its two characters are the bytes C3 and B3, which together are the UTF-8 for "ó",
// so it is a mark. Only the first mark in the text is returned.
std::optional<Huella> dobleConversion(std::string_view utf8) {
    // Â, Ã and â in UTF-8: without one of them there is no mark.
    bool lider = false;
    // A cheap scan of the raw bytes, so that ordinary text does not pay for the decoding below.
    // Writing i + 1 < size, rather than i < size - 1, keeps an empty text from wrapping round.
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
        // Text that is not valid UTF-8 gives no mark; textoCritico then reports it as invalid
        // itself.
        if (largo == 0) return std::nullopt;
        letras.push_back({i, largo, byteWin1252(caracterUtf8(utf8, i, largo))});
        i += largo;
    }
    for (std::size_t k = 0; k < letras.size(); ++k) {
        const int primero = letras[k].byte;
        // How many continuation bytes the lead byte calls for: C2 and C3 open two-byte sequences,
        // E2 opens a three-byte one. Any other character is no lead and gives 0.
        const std::size_t siguen = primero == 0xC2 || primero == 0xC3 ? 1 : primero == 0xE2 ? 2 : 0;
        if (siguen == 0 || k + siguen >= letras.size()) continue;
        std::string bytes(1, static_cast<char>(primero));
        for (std::size_t j = 1; j <= siguen; ++j) {
            const int b = letras[k + j].byte;
            // Continuation bytes run from 80 to BF. A character with no Windows-1252 byte is -1
            // here, so it fails the same test.
            if (b < 0x80 || b > 0xBF) break;
            bytes.push_back(static_cast<char>(b));
        }
        // A short `bytes` means the loop above broke off. The length test then demands that the
        // rebuilt bytes form exactly one valid UTF-8 character.
        if (bytes.size() != siguen + 1 || largoUtf8(bytes, 0) != bytes.size()) continue;
        const Letra& ultima = letras[k + siguen];
        // Offset and length refer to the text as given, not to the rebuilt bytes: for "Ã³" the
        // length is 4, while `era` holds the 2 bytes of "ó".
        return Huella{letras[k].desde, ultima.desde + ultima.largo - letras[k].desde, bytes};
    }
    return std::nullopt;
}

// The whole explanation goes with the first mark of a file; the others say
// where it is (`primera`: line and row of the first, 0 before it).
std::string motivoDobleConversion(std::string_view utf8, const Huella& h, std::pair<int, int> primera) {
    // The offsets in `h` must come from this same `utf8`, since the faulty piece is cut out of it
    // for the message.
    const std::string aqui =
        "aquí hay «" + std::string(utf8.substr(h.desde, h.largo)) + "» donde debía decir «" + h.era + "»";
    // A line above 0 means that an earlier message already explained the cause and the cure, so
    // this one only points back to it.
    if (primera.first > 0) return aqui + ", la misma doble conversión que en la " + enLinea(primera.first, primera.second);
    return aqui + ": el archivo estaba en UTF-8, se abrió como Windows-1252 y se guardó otra vez. Ábralo de nuevo "
                  "eligiendo el juego de caracteres «Unicode (UTF-8)», o vuelva a crear las tablas, y guárdelo";
}

// A critical text: UTF-8 in, Windows-1252 out, or the reason why not (a
// double conversion is left in `doble` for the caller to tell).
bool textoCritico(std::string_view utf8, std::string& salida, std::string& motivo, std::optional<Huella>& doble) {
    // Goes from the cheapest test to the dearest and stops at the first fault. On false, either
    // `motivo` holds the reason or `doble` holds the mark, and then `motivo` has not been written.
    salida.clear();
    // Starting from the length sends an overlong ASCII text down the slow path too, where the
    // check at the end gives the reason.
    bool ascii = utf8.size() <= maximoTexto;
    for (std::size_t i = 0; i < utf8.size() && ascii; ++i)
        ascii = utf8[i] != '\0' && static_cast<unsigned char>(utf8[i]) < 0x80;
    if (ascii) {
        // The common case: the bytes are the same in both encodings.
        salida.assign(utf8);
        return true;
    }
    // A null character is valid UTF-8 and would pass the conversion, but the tables keep their
    // texts as C strings, as escribirCriticos reads them, and the text would end there.
    if (utf8.find('\0') != std::string_view::npos) {
        motivo = "el texto contiene un carácter nulo";
        return false;
    }
    // This has to come before the conversion: the characters of a mark all exist in Windows-1252,
    // so "Ã³" would otherwise be accepted as it stands.
    if ((doble = dobleConversion(utf8))) return false;
    // `i` is where the conversion stopped. Reaching the end of the text means that all of it was
    // converted.
    const std::size_t i = anyadirWin1252(utf8, salida);
    // A length of 0 at a stop before the end means broken UTF-8; any other length is a sound
    // character that Windows-1252 lacks. The two get different messages.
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
    // Measured after the conversion, when each character is one byte, so "ó" counts once although
    // it takes two bytes in the file.
    if (salida.size() > maximoTexto) {
        motivo = "el texto tiene " + std::to_string(salida.size()) + " caracteres; el máximo es " +
                 std::to_string(maximoTexto);
        return false;
    }
    return true;
}

// ---- Numbers ----

enum class Numero { bien, vacio, noNumero, grande };

// A whole number in blanks, with an optional sign; `valor` within int64 for
// any digits (a long run of them is only "grande").
Numero leerNumero(std::string_view t, std::int64_t& valor) {
    // The common case first: a few digits, perhaps a minus sign, no blanks.
    if (!t.empty() && t.size() <= 10) {
        // Only a minus is taken on this path; "+5" and " 5" fail the digit loop and go on to the
        // general one. At most ten digits are added up, which int64 holds with room to spare.
        std::size_t k = t.front() == '-' ? 1 : 0;
        std::int64_t v = 0;
        const std::size_t cifras = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') v = v * 10 + (t[k++] - '0');
        // Needs at least one digit, so a lone "-" is not read as zero here but falls through and
        // ends as noNumero.
        if (k == t.size() && k > cifras) {
            // `cifras` is 1 exactly when a minus sign came first.
            valor = cifras == 1 ? -v : v;
            return Numero::bien;
        }
    }
    // From here on the slower path allows blanks around the number and a plus sign, and tells an
    // empty cell from one that is not a number.
    t = recortar(t);
    if (t.empty()) return Numero::vacio;
    bool negativo = false;
    if (t.front() == '-' || t.front() == '+') {
        negativo = t.front() == '-';
        t.remove_prefix(1);
    }
    // A sign with nothing behind it.
    if (t.empty()) return Numero::noNumero;
    std::int64_t v = 0;
    bool grande = false;
    for (const char ch : t) {
        if (ch < '0' || ch > '9') return Numero::noNumero;
        // Past 2^40 the digits are no longer added, so `v` cannot overflow, but the loop goes on:
        // a letter further along still makes the cell noNumero. With 12345678901234, thirteen
        // digits already exceed 2^40 and the fourteenth sets `grande`.
        if (v > (std::int64_t{1} << 40)) grande = true;
        else v = v * 10 + (ch - '0');
    }
    // When the answer is `grande` this value is cut short and must not be used.
    valor = negativo ? -v : v;
    return grande ? Numero::grande : Numero::bien;
}

// Needed after leerNumero, whose `bien` reaches beyond 32 bits: 3000000000 comes back as `bien`
// and is turned down here.
bool cabe32(std::int64_t v) noexcept {
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

std::string entreComillas(std::string_view t) {
    // Long cells are cut in messages, on a character boundary.
    std::size_t corte = 0;
    while (corte < t.size() && corte < 40) {
        // Steps over whole characters, and over one byte where the text is not valid UTF-8, so the
        // loop moves on in any case. The cut may land slightly past 40 when a character starts
        // before that and ends after it.
        const std::size_t largo = largoUtf8(t, corte);
        corte += largo == 0 ? 1 : largo;
    }
    return "«" + std::string(t.substr(0, corte)) + (corte < t.size() ? "…»" : "»");
}


// Compares a header cell with what it must say: blanks at the ends and the
// case of ASCII letters do not count.
bool cabeceraIgual(std::string_view celda, std::string_view esperada) {
    // Only A to Z are folded; accented letters must match byte for byte, so "MÁGICA" does not
    // equal "Mágica". The early size test also keeps the loop within both texts.
    celda = recortar(celda);
    if (celda.size() != esperada.size()) return false;
    for (std::size_t i = 0; i < celda.size(); ++i) {
        auto minuscula = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; };
        if (minuscula(celda[i]) != minuscula(esperada[i])) return false;
    }
    return true;
}

// Checks the header row and the number of cells of every row: `anchura`
// cells, or more when the extra ones are empty (a note beside the table makes
// a spreadsheet write empty cells on every row). True when the rows can be read.
bool tieneForma(const csv::Fila& fila, std::size_t anchura) {
    // Too few cells is a fault at once. An extra cell counts as empty only when it has no quotes:
    // a quoted empty cell beyond the table makes the row fail.
    if (fila.campos.size() < anchura) return false;
    for (std::size_t k = anchura; k < fila.campos.size(); ++k)
        if (fila.campos[k].comillas || !recortar(fila.campos[k].valor).empty()) return false;
    return true;
}

// The UTF-8 byte order mark as it looks in a file opened as Windows-1252
// and saved again as UTF-8.
constexpr std::string_view marcaMalLeida = "\xC3\xAF\xC2\xBB\xC2\xBF";

// Reads a file row by row: takes the encoding and the separator, checks
// the header row and the shape of every row, hands the rows that can be read
// to `alFila`, and at the end gives every message the spreadsheet's row.
class Lectura {
public:
    // Both arguments must outlive the object: the header is kept as views, which its builders take
    // from literals or static strings, and the result is kept by reference.
    Lectura(std::vector<std::string_view> cabecera, Resultado& r) : cabecera_(std::move(cabecera)), r_(r) {}

    // False when the file could not be split into rows (the fault is reported).
    bool recorrer(std::string_view contenido, const std::function<void(const csv::Fila&)>& alFila) {
        // From here `contenido` may point into `convertido_`, so the converted text lasts as long
        // as this object does.
        contenido = comoUtf8(contenido);
        // Looked for after the conversion and stored in the result, because the message about a
        // wrong number of cells names it.
        r_.separador = csv::separadorDe(contenido);
        const auto alLeida = [&](const csv::Fila& leida) {
            // Each row is noted, the header and malformed ones included, in file order. The binary
            // search in terminar depends on both.
            inicios_.push_back({leida.linea, leida.numero});
            // The first row is taken as the header whatever it says, and it does not count as a
            // table row.
            if (!vistaCabecera_) {
                vistaCabecera_ = true;
                comprobarCabecera(leida);
                return;
            }
            // Counted before the shape is checked, so a file whose rows are all malformed is not
            // also reported as having only a header.
            ++filas_;
            if (!tieneForma(leida, cabecera_.size())) {
                // Points at the first cell that is missing or too many: with 21 expected, a row of
                // 18 is marked at cell 19 and a row of 23 at cell 22.
                r_.error(leida.linea, static_cast<int>(std::min(leida.campos.size(), cabecera_.size())) + 1,
                         "la fila tiene " + std::to_string(leida.campos.size()) + " celdas separadas por " +
                             csv::nombreSeparador(r_.separador) + " (el separador de la fila de cabecera); deben ser " +
                             std::to_string(cabecera_.size()));
                return;
            }
            // Under a wrong header the shape of the rows is still checked, but their cells are not
            // parsed: they might belong to other columns, and each would raise a fault of its own.
            if (cabeceraBien_) alFila(leida);
        };
        // The fault that stopped the reading is only kept here. It reaches the result in terminar,
        // so a caller that sees false must still call that.
        fallo_ = csv::recorrer(contenido, alLeida, &lineaFinal_, r_.separador);
        return !fallo_;
    }

    // After recorrer: false (and reported) when there was no header, or no row.
    bool completa() {
        if (!vistaCabecera_) {
            r_.error(1, 0, "el archivo está vacío; debe empezar por la fila de cabecera");
            return false;
        }
        if (filas_ == 0) {
            r_.error(lineaFinal_, 0, "solo hay cabecera: faltan las filas de la tabla");
            return false;
        }
        // A wrong header returns false without a new message, as comprobarCabecera has already
        // reported each wrong cell.
        return cabeceraBien_;
    }

    // The line after the last one, where messages about the whole table go.
    int lineaFinal() const noexcept { return lineaFinal_; }

    // Last: each message within a row gets that row's number where it is
    // not the message's line; the fault that ended the reading, if any, comes
    // after the messages of the rows read before it.
    void terminar() {
        // In a plain file every row number equals its line and there is nothing to add, so the
        // search is skipped.
        if (!todasIguales())
            for (auto* lista : {&r_.errores, &r_.avisos})
                for (Mensaje& m : *lista) {
                    // Messages about the whole file have no row, nor have those placed after the
                    // last line. That second test counts only when the reading got to the end.
                    if (m.linea <= 0 || (!fallo_ && m.linea >= lineaFinal_)) continue;
                    // The row that starts at or before the message's line.
                    auto it = std::upper_bound(inicios_.begin(), inicios_.end(), m.linea,
                                               [](int linea, const std::pair<int, int>& i) { return linea < i.first; });
                    if (it == inicios_.begin()) continue;
                    const int fila = std::prev(it)->second;
                    // Left unset when it would only repeat the line, which keeps the place short
                    // in lugarMensaje.
                    if (fila != m.linea) m.fila = fila;
                }
        if (fallo_) {
            r_.error(fallo_->linea, fallo_->columna, fallo_->texto);
            // This message is added after the loop above, so its row comes from the fault itself.
            if (fallo_->fila != fallo_->linea && fallo_->fila > 0) r_.errores.back().fila = fallo_->fila;
            // Emptied once told, so that a second call would not report it again.
            fallo_.reset();
        }
    }

private:
    // The two counts part as soon as a quoted cell contains a line break, since one row then
    // covers several lines.
    bool todasIguales() const noexcept {
        for (const auto& [linea, fila] : inicios_)
            if (linea != fila) return false;
        return true;
    }

    // The file as the UTF-8 the reader works on: its own bytes when they are
    // UTF-8, or read as Windows-1252 (what spreadsheets in a Spanish setup
    // save) when they are not, with a warning that says so. A file with the
    // byte order mark of UTF-8 claims UTF-8 and is never read otherwise.
    std::string_view comoUtf8(std::string_view contenido) {
        // The mark settles the matter even if invalid bytes follow. It is not removed here, so the
        // text goes on with the mark in front.
        if (contenido.substr(0, marcaUtf8.size()) == marcaUtf8) {
            r_.codificacion = Codificacion::utf8ConMarca;
            return contenido;
        }
        // FF FE and FE FF are the marks of UTF-16. Such a file is not valid UTF-8 either, and
        // without this test it would be converted as Windows-1252, with a warning that misleads.
        if (contenido.substr(0, 2) == "\xFF\xFE" || contenido.substr(0, 2) == "\xFE\xFF" || esUtf8(contenido))
            return contenido;
        r_.codificacion = Codificacion::windows1252;
        r_.aviso(0, 0,
                 "el archivo no está en UTF-8: se ha leído como Windows-1252, la codificación en que guardan CSV "
                 "las hojas de cálculo en castellano; si alguna letra con tilde no sale bien, guárdelo como CSV en "
                 "UTF-8");
        // Stored in a member, not a local, because the function returns a view of it.
        convertido_ = utf8DesdeWin1252(contenido);
        return convertido_;
    }

    // Goes through all the expected cells instead of stopping at the first wrong one, so the user
    // sees them all in one go.
    void comprobarCabecera(const csv::Fila& primero) {
        const std::size_t anchura = cabecera_.size();
        for (std::size_t k = 0; k < anchura; ++k) {
            // A cell the row does not have is compared as empty, which gives the ordinary message
            // for a wrong cell.
            const std::string_view celda = k < primero.campos.size() ? primero.campos[k].valor : std::string_view();
            if (!cabeceraIgual(celda, cabecera_[k])) {
                std::string texto =
                    "la cabecera debe decir «" + std::string(cabecera_[k]) + "» y dice " + entreComillas(celda);
                // Only the first cell can carry the byte order mark. When it shows up doubly
                // converted, the message explains where those odd characters come from.
                if (k == 0 && recortar(celda).substr(0, marcaMalLeida.size()) == marcaMalLeida)
                    texto += ": «ï»¿» es la marca de UTF-8 del principio del archivo, que se abrió como Windows-1252 "
                             "y se guardó otra vez. Ábralo de nuevo eligiendo el juego de caracteres «Unicode "
                             "(UTF-8)», o vuelva a crear las tablas";
                r_.error(primero.linea, static_cast<int>(k) + 1, std::move(texto));
                cabeceraBien_ = false;
            }
        }
        // Too few cells were already reported one by one above; this adds the case of extra cells
        // that are not empty.
        if (primero.campos.size() > anchura && !tieneForma(primero, anchura)) {
            r_.error(primero.linea, static_cast<int>(anchura) + 1,
                     "la cabecera tiene " + std::to_string(primero.campos.size()) + " celdas; deben ser " +
                         std::to_string(anchura));
            cabeceraBien_ = false;
        }
    }

    std::vector<std::string_view> cabecera_;
    Resultado& r_;
    std::string convertido_;
    // Set by recorrer and told by terminar; in between it also tells terminar that the reading
    // broke off.
    std::optional<csv::Fallo> fallo_;
    std::vector<std::pair<int, int>> inicios_;  // line and number of every row
    bool vistaCabecera_ = false;
    // Starts true and is cleared only by comprobarCabecera, so it means something only once
    // `vistaCabecera_` is set.
    bool cabeceraBien_ = true;
    int filas_ = 0;
    int lineaFinal_ = 1;
};

// Columns count from 1, as in the messages. A cell beyond the row reads as empty instead of
// failing. The view points into `fila` and must not outlive it.
std::string_view celda(const csv::Fila& fila, int columna) {
    const std::size_t k = static_cast<std::size_t>(columna - 1);
    return k < fila.campos.size() ? std::string_view(fila.campos[k].valor) : std::string_view();
}

// A cell after a quoted line break starts on a later line than its row, so messages take the
// cell's own line and fall back to the row's when the cell is not there.
int lineaCelda(const csv::Fila& fila, int columna) {
    const std::size_t k = static_cast<std::size_t>(columna - 1);
    return k < fila.campos.size() ? fila.campos[k].linea : fila.linea;
}

// ---- Attack tables ----

// The severity (1..5) and the kind (1..3) of a cell's letters, in either
// case (letraGravedad, letraTipoCritico); 0 for another letter.
int gravedadDe(char ch) noexcept { return ch >= 'A' && ch <= 'E' ? ch - 'A' + 1 : ch >= 'a' && ch <= 'e' ? ch - 'a' + 1 : 0; }
int tipoDe(char ch) noexcept {
    switch (ch) {
        case 'S': case 's': return 1;
        case 'K': case 'k': return 2;
        case 'P': case 'p': return 3;
        default: return 0;
    }
}

// "96-100", "151", "-5--1". False with the reason when it is not a range of totals.
bool leerRango(std::string_view t, int& desde, int& hasta, std::string& motivo) {
    // A copy for the messages, because `t` is eaten away as the parts are read.
    const std::string original(recortar(t));
    t = recortar(t);
    // Takes one whole number off the front of `t`, then any blanks. A sign is accepted only at the
    // start, which is how "-5--1" comes apart: -5, then the dash of the range, then -1.
    auto numero = [&](std::int64_t& v) {
        std::size_t k = 0;
        if (k < t.size() && (t[k] == '-' || t[k] == '+')) ++k;
        const std::size_t cifras = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
        if (k == cifras) return false;
        std::int64_t leido = 0;
        // A number too long to read becomes the largest 32-bit value, far above the highest total,
        // so the check below reports it as out of the table instead of as badly written.
        if (leerNumero(t.substr(0, k), leido) != Numero::bien) leido = std::numeric_limits<std::int32_t>::max();
        v = leido;
        t.remove_prefix(k);
        t = recortar(t);
        return true;
    };
    std::int64_t a = 0, b = 0;
    bool bien = numero(a);
    if (bien && t.empty()) {
        b = a;
    } else if (bien && t.front() == '-') {
        // This dash separates the two ends; a second one right after it is the sign of the upper
        // end.
        t.remove_prefix(1);
        t = recortar(t);
        bien = numero(b) && t.empty();
    } else {
        bien = false;
    }
    if (!bien) {
        motivo = entreComillas(original) + " no es un rango de totales: se esperaba «96-100», «151» o «-5--1»";
        return false;
    }
    // Both ends are tested against both limits because their order is not yet known: "10--400" has
    // its low end in second place.
    if (a < totalMinimo || b > totalMaximo || a > totalMaximo || b < totalMinimo) {
        motivo = "el rango " + entreComillas(original) + " se sale de los totales de la tabla, " +
                 std::to_string(totalMinimo) + " a " + std::to_string(totalMaximo);
        return false;
    }
    // Reported, not swapped; the message offers the right way round, so "100-96" suggests
    // «96-100».
    if (a > b) {
        motivo = "el rango " + entreComillas(original) + " va de mayor a menor; escríbalo «" +
                 rango(static_cast<int>(b), static_cast<int>(a)) + "»";
        return false;
    }
    desde = static_cast<int>(a);
    hasta = static_cast<int>(b);
    return true;
}

// "", "0", "12", "12CS". False with the reason otherwise.
bool leerResultado(std::string_view t, TipoResultadoAtaque& c, std::string& motivo) {
    // Cleared first, so an empty cell, which returns at once, means no hits and no critical.
    c = {};
    // The common cells, an empty one or a few digits, without the general path.
    if (t.empty()) return true;
    // Eleven characters are nine digits and two letters, and nine digits cannot overflow 32 bits.
    // "12CS" reads 12, then severity 3 for C and kind 1 for S.
    if (t.size() <= 11) {
        std::int32_t v = 0;
        std::size_t k = 0;
        while (k < t.size() && k < 9 && t[k] >= '0' && t[k] <= '9') v = v * 10 + (t[k++] - '0');
        if (k > 0 && k == t.size()) {
            c.puntosVida = v;
            return true;
        }
        // Exactly two characters must be left after the digits. If they are not a severity and a
        // kind, nothing is written and the general path below works out the reason.
        if (k > 0 && k + 2 == t.size()) {
            const int gravedad = gravedadDe(t[k]);
            const int tipo = tipoDe(t[k + 1]);
            if (gravedad != 0 && tipo != 0) {
                c.puntosVida = v;
                c.gravedadCritico = static_cast<std::uint8_t>(gravedad);
                c.tipoCritico = static_cast<std::uint8_t>(tipo);
                return true;
            }
        }
    }
    // The general path copes with blanks, signs and long numbers, and is the one that words the
    // faults.
    const std::string_view original = recortar(t);
    t = original;
    if (t.empty()) return true;
    std::size_t k = 0;
    if (t[k] == '-' || t[k] == '+') ++k;
    const std::size_t inicio = k;
    while (k < t.size() && t[k] >= '0' && t[k] <= '9') ++k;
    // Trimmed again, so a blank between the hits and the letters is accepted: "12 CS" equals
    // "12CS".
    const std::string_view letras = recortar(t.substr(k));
    // Returns false as well as setting the reason, so each general fault can end with a plain
    // return of this call.
    const auto noEs = [&] {
        motivo = entreComillas(original) + " no es un resultado: se esperaba una celda vacía, golpes («12») o golpes "
                                           "con un crítico de gravedad A a E y tipo S, K o P («12CS»)";
        return false;
    };
    // No digits at all: a critical without hits, such as "CS", is not a result and would have to
    // be written "0CS".
    if (k == inicio) return noEs();
    std::int64_t golpes = 0;
    const Numero n = leerNumero(t.substr(0, k), golpes);
    if (n == Numero::grande || (n == Numero::bien && !cabe32(golpes))) {
        motivo = "los golpes de " + entreComillas(original) + " no caben en un entero de 32 bits";
        return false;
    }
    if (n != Numero::bien) return noEs();
    // Written before the letters are checked, so a refused cell can leave hits in `c`.
    // leerAtaqueEn drops the whole row in that case.
    c.puntosVida = static_cast<std::int32_t>(golpes);
    if (letras.empty()) return true;
    // The letters for severity and for kind do not overlap, so a single letter shows which of the
    // two is missing.
    if (letras.size() == 1) {
        if (gravedadDe(letras[0]) != 0) {
            motivo = "a " + entreComillas(original) + " le falta el tipo de crítico tras la gravedad: S, K o P";
            return false;
        }
        if (tipoDe(letras[0]) != 0) {
            motivo = "a " + entreComillas(original) + " le falta la gravedad del crítico antes del tipo: A a E";
            return false;
        }
        return noEs();
    }
    if (letras.size() != 2) return noEs();
    const int gravedad = gravedadDe(letras[0]);
    const int tipo = tipoDe(letras[1]);
    // The severity is looked at first, so letters in the wrong order, as in "12SC", are reported
    // for the severity.
    if (gravedad == 0) {
        motivo = "la gravedad de " + entreComillas(original) + " debe ser una letra de A a E";
        return false;
    }
    if (tipo == 0) {
        motivo = "el tipo de crítico de " + entreComillas(original) + " debe ser S (corte), K (aplastamiento) o P "
                                                                       "(perforación)";
        return false;
    }
    c.gravedadCritico = static_cast<std::uint8_t>(gravedad);
    c.tipoCritico = static_cast<std::uint8_t>(tipo);
    return true;
}

// The way back from leerResultado: 12 hits, severity 3 and kind 1 give "12CS". The kind is written
// only when there is a severity, so escribirAtaque turns down mismatched pairs beforehand.
std::string textoResultado(const TipoResultadoAtaque& c) {
    std::string s = std::to_string(c.puntosVida);
    if (c.gravedadCritico != 0) {
        s.push_back(letraGravedad(c.gravedadCritico));
        s.push_back(letraTipoCritico(c.tipoCritico));
    }
    return s;
}

// The strings are static because the function returns views of them, and a Lectura keeps those
// views for as long as it reads.
std::vector<std::string_view> cabeceraAtaque() {
    static const std::array<std::string, columnasAtaque + 1> textos = [] {
        std::array<std::string, columnasAtaque + 1> t;
        t[0] = "Total";
        for (int a = 1; a <= columnasAtaque; ++a) t[static_cast<std::size_t>(a)] = "TA " + std::to_string(a);
        return t;
    }();
    return {textos.begin(), textos.end()};
}

struct FilaAtaque {
    // `linea` counts lines of the file and `fila` rows of the spreadsheet; they differ after a
    // quoted line break.
    int desde, hasta, linea, fila;
    TipoResultadoAtaque celdas[columnasAtaque];
};

// Expects the rows sorted by total and without gaps, so that the previous element really is the
// next lower range. What it adds are warnings, and the table is accepted all the same.
void avisosAtaque(const std::vector<FilaAtaque>& filas, Resultado& r) {
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const FilaAtaque& f = filas[i];
        for (int a = 1; a < columnasAtaque; ++a) {
            // Here `a` is the lighter armour type and its neighbour a + 1 the heavier one. Cell 1
            // holds the total, so the heavier type stands in cell a + 2: for a = 1, TA 2 is
            // compared with TA 1 and the warning points at cell 3.
            const auto& ligera = f.celdas[a - 1];
            const auto& pesada = f.celdas[a];
            if (pesada.puntosVida > ligera.puntosVida)
                r.aviso(f.linea, a + 2,
                        "la TA " + std::to_string(a + 1) + " recibe más golpes (" + std::to_string(pesada.puntosVida) +
                            ") que la TA " + std::to_string(a) + " (" + std::to_string(ligera.puntosVida) +
                            "), que es más ligera");
        }
        // The lowest range has nothing below it to be compared with.
        if (i == 0) continue;
        const FilaAtaque& antes = filas[i - 1];
        for (int a = 1; a <= columnasAtaque; ++a) {
            const auto& ahora = f.celdas[a - 1];
            const auto& previa = antes.celdas[a - 1];
            if (ahora.puntosVida < previa.puntosVida)
                r.aviso(f.linea, a + 1,
                        "los golpes bajan al subir el total: " + std::to_string(ahora.puntosVida) + " aquí y " +
                            std::to_string(previa.puntosVida) + " en " + rango(antes.desde, antes.hasta) +
                            " (" + enLinea(antes.linea, antes.fila) + ")");
            // The earlier severity is above 0 whenever this holds, so only the present one needs a
            // wording for "none".
            if (ahora.gravedadCritico < previa.gravedadCritico)
                r.aviso(f.linea, a + 1,
                        std::string("la gravedad del crítico baja al subir el total: ") +
                            (ahora.gravedadCritico == 0 ? std::string("ninguna")
                                                        : std::string(1, letraGravedad(ahora.gravedadCritico))) +
                            " aquí y " + letraGravedad(previa.gravedadCritico) + " en " +
                            rango(antes.desde, antes.hasta) + " (" + enLinea(antes.linea, antes.fila) + ")");
        }
    }
}

// ---- Critical tables ----

struct FormaCriticos {
    // These two sizes fix the layout of a critical table: entry (g - 1) * tiradas + (tirada - 1),
    // that is, all the rolls of one severity together. Reading and writing both count on it.
    int gravedades;
    int tiradas;
};
FormaCriticos forma(Clase clase) {
    return clase == Clase::criticoGC ? FormaCriticos{columnasGC, tiradasGC} : FormaCriticos{gravedades, tiradasCritico};
}

// The large-creature columns as the files name them (UTF-8).
const std::array<std::string, columnasGC>& nombresColumnaGC() {
    // Built once and kept, as the reference handed out must stay valid. The names are converted
    // because cells are compared in UTF-8.
    static const std::array<std::string, columnasGC> nombres = [] {
        std::array<std::string, columnasGC> n;
        for (int c = 1; c <= columnasGC; ++c) n[static_cast<std::size_t>(c - 1)] = utf8DesdeWin1252(textoColumnaGC(c));
        return n;
    }();
    return nombres;
}

// The order is a contract: the eight numeric columns from "PV extra" on must match `campos` in
// leerCriticosEn and the value list in escribirCriticos. A change here needs the same change in
// both.
std::vector<std::string_view> cabeceraCriticos(Clase clase) {
    return {clase == Clase::criticoGC ? "Columna" : "Gravedad",
            "Desde",
            "Hasta",
            "Texto",
            "PV extra",
            "Asaltos aturdido",
            "Asaltos sin parar",
            "Asaltos debe parar",
            "Hemorragia",
            "Modificador",
            "Muere en",
            "Efecto adicional"};
}

// Returns 1 to the number of columns, or 0 for a name it does not know.
int leerGravedad(std::string_view t, Clase clase) {
    t = recortar(t);
    if (clase != Clase::criticoGC) return t.size() == 1 ? gravedadDe(t[0]) : 0;
    for (int c = 0; c < columnasGC; ++c)
        if (cabeceraIgual(t, nombresColumnaGC()[static_cast<std::size_t>(c)])) return c + 1;
    // Two spellings are accepted besides the exact names: without the accent, and without the full
    // stop.
    if (cabeceraIgual(t, "Magica")) return 2;
    if (cabeceraIgual(t, "Exterm")) return 5;
    return 0;
}

}  // namespace

// The test on the range protects the array index below; outside 1 to 5 the name is empty.
std::string nombreGravedad(int g, Clase clase) {
    if (g < 1 || g > 5) return {};
    return clase == Clase::criticoGC ? nombresColumnaGC()[static_cast<std::size_t>(g - 1)] : std::string(1, letraGravedad(g));
}

namespace {

// Does all the parsing, but leaves terminar to leerAtaque. `tabla` and `rangos` are written only
// after every check has passed, and `rangos` may be null.
void leerAtaqueEn(std::string_view contenido, TipoTablaAtaque& tabla, std::vector<RangoFila>* rangos, Lectura& lectura,
                  Resultado& r) {
    std::vector<FilaAtaque> filas;
    filas.reserve(totalMaximo - totalMinimo + 1);
    const bool leido = lectura.recorrer(contenido, [&](const csv::Fila& leida) {
        FilaAtaque fila{};
        fila.linea = leida.linea;
        fila.fila = leida.numero;
        std::string motivo;
        bool bien = true;
        // A bad range does not end the row: the other cells are still read, so one pass reports
        // all its faults.
        if (!leerRango(celda(leida, 1), fila.desde, fila.hasta, motivo)) {
            r.error(lineaCelda(leida, 1), 1, motivo);
            bien = false;
        }
        for (int a = 1; a <= columnasAtaque; ++a) {
            if (!leerResultado(celda(leida, a + 1), fila.celdas[a - 1], motivo)) {
                r.error(lineaCelda(leida, a + 1), a + 1, motivo);
                bien = false;
            }
        }
        // A row with any fault is left out, and its messages already make the result invalid.
        if (bien) filas.push_back(fila);
    });
    if (!leido || !lectura.completa() || filas.empty()) return;
    // Stable, so rows with the same start keep their order in the file and the overlap is reported
    // on the later one.
    std::stable_sort(filas.begin(), filas.end(), [](const FilaAtaque& x, const FilaAtaque& y) { return x.desde < y.desde; });
    // A row left out for its errors would show as a gap that is not there.
    const bool todasLasFilas = r.valido();
    for (std::size_t i = 1; i < filas.size(); ++i) {
        // Since the rows are sorted by their start, comparing neighbours is enough to find out
        // whether any overlap. With 96-100 followed by 102-110, the message says that total 101 is
        // missing.
        const FilaAtaque& antes = filas[i - 1];
        const FilaAtaque& f = filas[i];
        if (f.desde <= antes.hasta)
            r.error(f.linea, 1,
                    "el rango " + rango(f.desde, f.hasta) + " se solapa con el " + rango(antes.desde, antes.hasta) +
                        " de la " + enLinea(antes.linea, antes.fila));
        else if (f.desde > antes.hasta + 1 && todasLasFilas)
            r.error(f.linea, 1,
                    "faltan los totales " + rango(antes.hasta + 1, f.desde - 1) + " entre el rango " +
                        rango(f.desde, f.hasta) + " y el " + rango(antes.desde, antes.hasta) + " de la " +
                        enLinea(antes.linea, antes.fila));
    }
    // Past this point the rows are sorted and have neither gaps nor overlaps, which both the
    // warnings and the filling below take for granted.
    if (!r.valido()) return;
    avisosAtaque(filas, r);

    // Below the first row, misses; above the last, the last row.
    std::memset(static_cast<void*>(&tabla), 0, sizeof tabla);
    std::size_t f = 0;
    // Totals and rows go up together, so one pass is enough. After the last row's end `f` cannot
    // advance any more, and the remaining totals repeat that row.
    for (int t = filas.front().desde; t <= totalMaximo; ++t) {
        while (f + 1 < filas.size() && t > filas[f].hasta) ++f;
        for (int a = 1; a <= columnasAtaque; ++a) tabla.celdas[indiceAtaque(t, a)] = filas[f].celdas[a - 1];
    }
    if (rangos != nullptr) {
        rangos->clear();
        // Attack rows have no severity, hence the 0. They are listed in order of total, not in the
        // order of the file.
        for (const FilaAtaque& fila : filas) rangos->push_back({0, fila.desde, fila.hasta, fila.fila});
    }
}

// Collects into local vectors and moves them out only at the end, so a refused file leaves
// `entradas` as it was. A table is complete when each roll of each severity has been given exactly
// once.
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
        bool bien = true;
        const int g = leerGravedad(celda(fila, 1), clase);
        if (g == 0) {
            const std::string_view nombre = recortar(celda(fila, 1));
            // A column name such as "Mágica" can itself be doubly converted. Then the message
            // explains that instead of saying that the column does not exist.
            const auto huella = dobleConversion(nombre);
            r.error(lineaCelda(fila, 1), 1,
                    huella ? motivoDobleConversion(nombre, *huella, primeraDoble)
                           : entreComillas(nombre) + (clase == Clase::criticoGC
                                                          ? " no es una columna: Normal, Mágica, Mithril, Sagrada o Exterm."
                                                          : " no es una gravedad: una letra de A a E"));
            bien = false;
        }
        // Both limits are checked even if the first is wrong. They stay 0 when refused, so they
        // are compared with each other only while the row has no fault.
        int limites[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            std::int64_t v = 0;
            const Numero n = leerNumero(celda(fila, 2 + k), v);
            if (n != Numero::bien || v < 1 || v > f.tiradas) {
                r.error(lineaCelda(fila, 2 + k), 2 + k,
                        std::string(k == 0 ? "«Desde»" : "«Hasta»") + " debe ser una tirada de 1 a " +
                            std::to_string(f.tiradas) + " y es " + entreComillas(recortar(celda(fila, 2 + k))));
                bien = false;
            } else {
                limites[k] = static_cast<int>(v);
            }
        }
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
                // Remembers the first marked text, so that later ones get the short message that
                // points back to it.
                if (primeraDoble.first == 0) primeraDoble = {fila.linea, fila.numero};
            }
            r.error(lineaCelda(fila, 4), 4, motivo);
            bien = false;
        }
        // In the order of columns 5 to 12. Index 6 is `muereEn`, which the loop below gives a
        // check of its own.
        std::int32_t* campos[8] = {&e.puntosVida, &e.asaltosAturdido, &e.asaltosSinParar, &e.asaltosDebeParar,
                                   &e.hemorragia, &e.modificador,     &e.muereEn,         &e.efectoAdicional};
        for (int k = 0; k < 8; ++k) {
            const int columna = 5 + k;
            std::int64_t v = 0;
            const std::string_view t = celda(fila, columna);
            const Numero n = leerNumero(t, v);
            const auto cabecera = [&] { return std::string(cabeceraCriticos(clase)[static_cast<std::size_t>(columna - 1)]); };
            // Unlike an attack cell, an empty cell is a fault here: the effects need an explicit
            // 0.
            if (n == Numero::vacio || n == Numero::noNumero) {
                r.error(lineaCelda(fila, columna), columna,
                        "«" + cabecera() + "» debe ser un número entero y es " + entreComillas(recortar(t)));
                bien = false;
            } else if (n == Numero::grande || !cabe32(v)) {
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
        // A faulty row claims no rolls, so a later row for the same rolls is not blamed as a
        // repeat.
        if (!bien) return;
        // Looks for repeats before anything is stored, and stops at the first, so a row that
        // repeats a whole range gives one message and not a hundred.
        for (int tirada = limites[0]; tirada <= limites[1]; ++tirada) {
            const std::size_t indice = static_cast<std::size_t>((g - 1) * f.tiradas + (tirada - 1));
            if (lineaDe[indice] != 0) {
                r.error(fila.linea, 2,
                        "la tirada " + std::to_string(tirada) + " de " + nombreGravedad(g, clase) +
                            " ya está en la " + enLinea(lineaDe[indice], filaDe[indice]));
                break;
            }
        }
        // Noted even when the row repeats a roll; the error above already keeps this list from
        // being handed out.
        leidos.push_back({g, limites[0], limites[1], fila.numero});
        for (int tirada = limites[0]; tirada <= limites[1]; ++tirada) {
            const std::size_t indice = static_cast<std::size_t>((g - 1) * f.tiradas + (tirada - 1));
            // The first row to give a roll keeps it, and later messages go on naming that row.
            if (lineaDe[indice] != 0) continue;
            lineaDe[indice] = fila.linea;
            filaDe[indice] = fila.numero;
            // Each roll needs its own copy of the text, except the last one, which can take it
            // over. Nothing may use `e` after this.
            if (tirada == limites[1])
                leidas[indice] = std::move(e);
            else
                leidas[indice] = e;
        }
    });
    const int ultima = lectura.lineaFinal();
    if (!leido || !lectura.completa()) return;
    // A row dropped for its faults would look like missing rolls, so gaps are searched only when
    // there are no errors.
    if (r.errores.empty()) {
        for (int g = 1; g <= f.gravedades; ++g) {
            std::string faltan;
            int huecos = 0;
            for (int t = 1; t <= f.tiradas; ++t) {
                if (lineaDe[static_cast<std::size_t>((g - 1) * f.tiradas + (t - 1))] != 0) continue;
                // `hasta` counts rolls from 1, so the index in the loop below is that of the next
                // roll. If 5, 6 and 7 are missing, it goes from 5 to 7, "5-7" is listed, and the
                // outer loop goes on at 8.
                int hasta = t;
                while (hasta < f.tiradas && lineaDe[static_cast<std::size_t>((g - 1) * f.tiradas + hasta)] == 0) ++hasta;
                // Counts every gap but lists only eight, so a nearly empty table does not produce
                // an endless message.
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
        // Order by severity and first roll identifies each row, because an accepted table has no
        // overlaps.
        std::sort(leidos.begin(), leidos.end(), [](const RangoFila& x, const RangoFila& y) {
            return x.gravedad != y.gravedad ? x.gravedad < y.gravedad : x.desde < y.desde;
        });
        *rangos = std::move(leidos);
    }
}

}  // namespace

// The table is left untouched unless the result is valid, so a caller may pass uninitialised
// memory but must check the result before reading it.
Resultado leerAtaque(std::string_view contenido, TipoTablaAtaque& tabla, std::vector<RangoFila>* filas) {
    Resultado r;
    Lectura lectura(cabeceraAtaque(), r);
    leerAtaqueEn(contenido, tabla, filas, lectura, r);
    lectura.terminar();
    return r;
}

// Empties `entradas` first, so after a refused file it is empty and does not hold an older table.
Resultado leerCriticos(std::string_view contenido, Clase clase, std::vector<EntradaLeida>& entradas,
                       std::vector<RangoFila>* filas) {
    Resultado r;
    entradas.clear();
    // Attack tables have another header and other cells. The message has no line because nothing
    // has been read.
    if (clase == Clase::ataque) {
        r.error(0, 0, "no es una tabla de críticos");
        return r;
    }
    Lectura lectura(cabeceraCriticos(clase), r);
    leerCriticosEn(contenido, clase, entradas, filas, lectura, r);
    lectura.terminar();
    return r;
}

namespace {

// Reads the whole file at `ruta` into `contenido`.
enum class Apertura { leido, ausente, fallo };
Apertura leerArchivo(const std::string& ruta, std::string& contenido, Resultado& r) {
    // O_NONBLOCK: a pipe in place of a table must not hang the start-up.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since later calls could change errno before the message is made.
        const int e = errno;
        // No such file, or a piece of the path that is not a folder: the table is simply not
        // there, and no error is recorded.
        if (e == ENOENT || e == ENOTDIR) return Apertura::ausente;
        r.error(0, 0,
                e == EACCES || e == EPERM ? std::string("no se puede abrir: no hay permiso para leerlo")
                                          : "no se puede abrir: " + textoErrorSistema(e));
        return Apertura::fallo;
    }
    // Closes the descriptor on each way out from here on, including an exception from a string
    // that cannot grow.
    struct Cerrar {
        int fd;
        ~Cerrar() { ::close(fd); }
    } cerrar{fd};
    struct stat datos {};
    // Asks the open descriptor and not the path, so the answer is about the very file that will be
    // read, even if the name is replaced meanwhile.
    if (::fstat(fd, &datos) != 0) {
        r.error(0, 0, "no se puede leer: " + textoErrorSistema(errno));
        return Apertura::fallo;
    }
    if (S_ISDIR(datos.st_mode)) {
        r.error(0, 0, "es una carpeta, no un archivo");
        return Apertura::fallo;
    }
    // The pipe that was opened without waiting is turned away here, along with devices and
    // sockets.
    if (!S_ISREG(datos.st_mode)) {
        r.error(0, 0, "no es un archivo normal");
        return Apertura::fallo;
    }
    const auto demasiado = [&](long long bytes) {
        r.error(0, 0,
                "el archivo ocupa " + std::to_string(bytes) + " bytes; una tabla no puede pasar de " +
                    std::to_string(tamanyoMaximo / (1024 * 1024)) + " MiB");
        return Apertura::fallo;
    };
    // Refused by the measured size, before any memory is set aside for it.
    if (datos.st_size < 0 || static_cast<unsigned long long>(datos.st_size) > tamanyoMaximo)
        return demasiado(static_cast<long long>(datos.st_size));
    // Straight into the string, one byte more than measured to see whether it
    // has grown since; growing past the limit is caught on the way.
    std::size_t tam = 0;
    // The extra byte also matters for an empty file: with a buffer of size 0, the read would ask
    // for nothing.
    contenido.resize(static_cast<std::size_t>(datos.st_size) + 1);
    for (;;) {
        // A full buffer means that the file was longer than measured. It doubles, but only up to
        // one byte over the limit; filling that one too proves the file too large.
        if (tam == contenido.size()) {
            if (contenido.size() > tamanyoMaximo) return demasiado(static_cast<long long>(contenido.size()));
            contenido.resize(std::min(contenido.size() * 2, tamanyoMaximo + 1));
        }
        // A read may give fewer bytes than asked for, so the loop goes on until one returns 0.
        const ssize_t leidos = ::read(fd, contenido.data() + tam, contenido.size() - tam);
        if (leidos < 0) {
            if (errno == EINTR) continue;
            r.error(0, 0, "no se puede leer: " + textoErrorSistema(errno));
            return Apertura::fallo;
        }
        if (leidos == 0) break;
        tam += static_cast<std::size_t>(leidos);
    }
    if (tam > tamanyoMaximo) return demasiado(static_cast<long long>(tam));
    // Cuts off the part of the buffer that was never filled, which would otherwise be parsed as
    // null characters.
    contenido.resize(tam);
    return Apertura::leido;
}

}  // namespace

// Nothing is thrown; the outcome is in the returned value. A table that is not there comes back as
// first built, a failed one has messages and no data, and a good one has its data and rows. A bad
// index looks like an absent file.
TablaLeida leerTabla(const std::string& carpeta, int indice) noexcept {
    TablaLeida leida;
    if (indice < 0 || indice >= numTablas) return leida;
    const DescripcionTabla& d = tablas[static_cast<std::size_t>(indice)];
    try {
        std::string contenido;
        const Apertura a = leerArchivo(carpeta + "/" + std::string(d.archivo), contenido, leida.resultado);
        if (a == Apertura::ausente) return leida;
        // The file exists from here on, so any later failure is shown as a faulty table and not as
        // an absent one.
        leida.ausente = false;
        if (a == Apertura::fallo) return leida;
        if (d.clase == Clase::ataque) {
            auto tabla = std::make_unique_for_overwrite<TipoTablaAtaque>();  // leerAtaque writes it all
            leida.resultado = leerAtaque(contenido, *tabla, &leida.filas);
            // Handed over only when valid; otherwise the memory, perhaps not written at all, is
            // released here.
            if (leida.resultado.valido()) leida.ataque = std::move(tabla);
        } else {
            leida.resultado = leerCriticos(contenido, d.clase, leida.criticos, &leida.filas);
        }
    } catch (const std::bad_alloc&) {
        // Drops whatever was half built, so an error is not accompanied by partial data, and the
        // messages gathered so far give way to this one.
        leida.ausente = false;
        leida.ataque.reset();
        leida.criticos.clear();
        leida.filas.clear();
        leida.resultado = Resultado{};
        leida.resultado.errores.push_back({0, 0, "no hay memoria para leerlo"});
    } catch (...) {
        leida.ausente = false;
        leida.ataque.reset();
        leida.criticos.clear();
        leida.filas.clear();
        leida.resultado = Resultado{};
        leida.resultado.errores.push_back({0, 0, "no se ha podido leer"});
    }
    return leida;
}

namespace {

// Changes ASCII letters only and does not depend on the locale, so the UTF-8 bytes of other names
// pass through as they are.
std::string minusculas(std::string t) {
    for (char& ch : t)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return t;
}

// Looks through the names of folder `ruta` (`relativa` within the table
// folder, `nivel` 0 for the folder itself), depth first, symbolic links not
// followed, at most `quedan` names in all.
void explorar(const std::string& ruta, const std::string& relativa, int nivel, EstadoCarpeta& e, int& quedan) {
    DIR* dir = ::opendir(ruta.c_str());
    if (dir == nullptr) {
        // Only the table folder itself is worth a notice. A subfolder that cannot be opened is
        // passed over, since the tables are not read from there anyway.
        if (nivel == 0)
            e.avisos.push_back({"",
                                "no se puede ver qué archivos hay en la carpeta (" + textoErrorSistema(errno) +
                                    "): las tablas se leen, pero no se buscan nombres mal escritos",
                                false, "no se ve su contenido"});
        return;
    }
    // The folder stays open while its subfolders are explored. With levels 0 to 3, at most four
    // are open at once.
    struct Cerrar {
        DIR* d;
        ~Cerrar() { ::closedir(d); }
    } cerrar{dir};
    std::vector<std::pair<std::string, bool>> nombres;  // and whether each is a folder
    while (const dirent* entrada = ::readdir(dir)) {
        const std::string nombre = entrada->d_name;
        // Following these would explore the same folders over and over; they are skipped before
        // they count towards the limit.
        if (nombre == "." || nombre == "..") continue;
        // The count is shared by all levels. Once it runs out no more names are gathered, but
        // those already in the list are still looked at.
        if (--quedan < 0) break;
        bool esCarpeta = entrada->d_type == DT_DIR;
        // Some file systems do not give the type of an entry, so it is asked for separately. A
        // link is not followed here either, and a failed query counts as not a folder.
        if (entrada->d_type == DT_UNKNOWN) {
            struct stat datos {};
            esCarpeta = ::fstatat(::dirfd(dir), entrada->d_name, &datos, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISDIR(datos.st_mode);
        }
        nombres.emplace_back(nombre, esCarpeta);
    }
    for (const auto& [nombre, esCarpeta] : nombres) {
        const std::string dentro = relativa.empty() ? nombre : relativa + "/" + nombre;
        if (esCarpeta) {
            // Goes down three levels at most, which bounds the recursion.
            if (nivel < 3) explorar(ruta + "/" + nombre, dentro, nivel + 1, e, quedan);
            continue;
        }
        const std::string bajo = minusculas(nombre);
        const int indice = indiceTabla(bajo);
        // The one good case: the exact name, directly in the table folder.
        if (nivel == 0 && indice >= 0 && bajo == nombre) continue;  // a table, as it should be
        if (indice >= 0) {
            const std::string_view propio = tablas[static_cast<std::size_t>(indice)].archivo;
            struct stat datos {};
            // Checks whether the properly named file exists in the table folder; the console reads
            // that one, and its presence decides how serious this notice is.
            const bool hayOtro = ::stat((e.ruta + "/" + std::string(propio)).c_str(), &datos) == 0;
            std::string texto = nivel == 0 ? "el nombre debe ir en minúsculas, «" + std::string(propio) +
                                                 "»: la consola no lee este archivo"
                                           : "está en una subcarpeta: la consola solo lee los archivos que están "
                                             "directamente en la carpeta de tablas";
            if (hayOtro) texto += "; lee el «" + std::string(propio) + "» de la carpeta";
            // An error only when the proper file is missing, because then the user's table has no
            // effect at all. With the proper file in place, the stray copy is just a remark.
            e.avisos.push_back({dentro, std::move(texto), !hayOtro,
                                nivel == 0 ? "nombre en mayúsculas" : "en una subcarpeta"});
        } else if (nivel == 0 && bajo.size() > 4 && bajo.substr(bajo.size() - 4) == ".csv") {
            // Unknown CSV names are mentioned only at the top level; in subfolders, and for other
            // kinds of file, nothing is said.
            e.avisos.push_back({dentro, "no es el nombre de ninguna tabla; la consola no lo lee", false,
                                "nombre de ninguna tabla"});
        }
    }
}

}  // namespace

// Tells whether the folder can be used and which names in it look wrong; no table is opened. A
// folder that does not exist is no fault and returns without notices.
EstadoCarpeta revisarCarpeta(const std::string& carpeta) noexcept {
    EstadoCarpeta e;
    try {
        e.ruta = carpeta;
        // The folder as a whole cannot serve: one message, and no table is read.
        const auto noSirve = [&e](EstadoCarpeta::Tipo tipo, std::string texto, const char* breve) {
            // Sets the kind and the single error, then returns the state, so each case below can
            // end with one return.
            e.tipo = tipo;
            e.avisos.push_back({"", std::move(texto), true, breve});
            return e;
        };
        struct stat datos {};
        if (::stat(carpeta.c_str(), &datos) != 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR) return e;
            return noSirve(EstadoCarpeta::Tipo::ilegible,
                           "no se puede llegar a la carpeta (" + textoErrorSistema(error) +
                               "): se usan las tablas integradas",
                           "no se puede leer");
        }
        if (!S_ISDIR(datos.st_mode))
            return noSirve(EstadoCarpeta::Tipo::noCarpeta,
                           "no es una carpeta sino un archivo: las tablas propias van dentro de una carpeta con este "
                           "nombre; se usan las tablas integradas",
                           "no es una carpeta");
        // This is the permission to reach files inside. The permission to list names is another
        // one: without it the tables can still be read, and explorar only leaves a notice.
        if (::access(carpeta.c_str(), X_OK) != 0)
            return noSirve(EstadoCarpeta::Tipo::ilegible,
                           "no se puede entrar en la carpeta (" + textoErrorSistema(errno) +
                               "): no se lee ninguna de sus tablas; se usan las integradas",
                           "no se puede leer");
        e.tipo = EstadoCarpeta::Tipo::carpeta;
        // Limits the names looked at over all levels, so a huge folder in this place does not hold
        // things up for long.
        int quedan = 10000;
        explorar(carpeta, "", 0, e, quedan);
        // Folder entries come in no fixed order; sorting by path gives the same list every time.
        std::sort(e.avisos.begin(), e.avisos.end(),
                  [](const AvisoCarpeta& x, const AvisoCarpeta& y) { return x.ruta < y.ruta; });
    } catch (...) {
        // No memory for the names: what was found so far.
    }
    return e;
}

// Adds the header and the rows to `salida` without clearing it first. Returns false when some cell
// could not be expressed; that cell is left empty and the rest is still written.
bool escribirAtaque(const TipoTablaAtaque& tabla, std::string& salida, char separador) {
    bool completo = true;
    csv::escribirFila(salida, cabeceraAtaque(), separador, "\r\n");

    // Points at the cell of TA 1 and is then indexed by armour type, which relies on the cells of
    // one total lying side by side.
    auto fila = [&](int t) { return &tabla.celdas[indiceAtaque(t, 1)]; };
    auto iguales = [](const TipoResultadoAtaque& x, const TipoResultadoAtaque& y) {
        return x.puntosVida == y.puntosVida && x.tipoCritico == y.tipoCritico && x.gravedadCritico == y.gravedadCritico;
    };
    auto filasIguales = [&](int t, int u) {
        for (int a = 0; a < columnasAtaque; ++a)
            if (!iguales(fila(t)[a], fila(u)[a])) return false;
        return true;
    };
    const TipoResultadoAtaque vacia{};
    // The misses below the first row need no row of their own.
    int primera = totalMinimo;
    // Stops before the last total even when the whole table is empty, so one row is still written;
    // leerAtaque refuses a file that has only a header.
    while (primera < totalMaximo) {
        bool vaciaFila = true;
        for (int a = 0; a < columnasAtaque; ++a) vaciaFila = vaciaFila && iguales(fila(primera)[a], vacia);
        if (!vaciaFila) break;
        ++primera;
    }
    std::array<std::string, columnasAtaque + 1> celdas;
    for (int desde = primera; desde <= totalMaximo;) {
        // Extends the range while the next total has the same twenty cells, so 96 to 100 with
        // equal results become one row, "96-100".
        int hasta = desde;
        while (hasta < totalMaximo && filasIguales(desde, hasta + 1)) ++hasta;
        celdas[0] = rango(desde, hasta);
        for (int a = 0; a < columnasAtaque; ++a) {
            const TipoResultadoAtaque& c = fila(desde)[a];
            std::string& texto = celdas[static_cast<std::size_t>(a) + 1];
            texto.clear();
            // Severity and kind must both be 0 or both be in range; a cell with only one of them
            // cannot be written. A cell with no hits and no critical stays empty, which reads back
            // the same.
            const bool sinCritico = c.gravedadCritico == 0 && c.tipoCritico == 0;
            const bool conCritico = c.gravedadCritico >= 1 && c.gravedadCritico <= 5 && c.tipoCritico >= 1 &&
                                    c.tipoCritico <= 3;
            // A cell the format cannot hold is left empty.
            if (!sinCritico && !conCritico) completo = false;
            else if (!sinCritico || c.puntosVida != 0) texto = textoResultado(c);
        }
        csv::escribirFila(salida, celdas, separador, "\r\n");
        desde = hasta + 1;
    }
    return completo;
}

// `entradas` must hold all the severities times the rolls of this class, in the layout that
// leerCriticosEn produces.
void escribirCriticos(const TipoContenidoCritico* entradas, Clase clase, std::string& salida, char separador) {
    const FormaCriticos f = forma(clase);
    csv::escribirFila(salida, cabeceraCriticos(clase), separador, "\r\n");
    // A null text is written as an empty one, and the two compare as equal when rows are merged.
    auto texto = [](const TipoContenidoCritico& e) { return std::string_view(e.texto != nullptr ? e.texto : ""); };
    // Compares the texts themselves and not their addresses, so equal entries stored apart still
    // merge.
    auto iguales = [&](const TipoContenidoCritico& x, const TipoContenidoCritico& y) {
        return texto(x) == texto(y) && x.puntosVida == y.puntosVida && x.asaltosAturdido == y.asaltosAturdido &&
               x.asaltosSinParar == y.asaltosSinParar && x.asaltosDebeParar == y.asaltosDebeParar &&
               x.hemorragia == y.hemorragia && x.modificador == y.modificador && x.muereEn == y.muereEn &&
               x.efectoAdicional == y.efectoAdicional;
    };
    for (int g = 1; g <= f.gravedades; ++g) {
        const TipoContenidoCritico* columna = entradas + (g - 1) * f.tiradas;
        for (int desde = 1; desde <= f.tiradas;) {
            // As `hasta` counts from 1, columna[hasta] is the next roll. If rolls 1 to 5 are equal
            // and 6 differs, `hasta` stops at 5 and the row says 1 and 5.
            int hasta = desde;
            while (hasta < f.tiradas && iguales(columna[desde - 1], columna[hasta])) ++hasta;
            const TipoContenidoCritico& e = columna[desde - 1];
            csv::escribirCelda(salida, nombreGravedad(g, clase), separador, csv::Comillas::paraCualquierSeparador);
            for (const int limite : {desde, hasta}) {
                salida.push_back(separador);
                salida.append(std::to_string(limite));
            }
            salida.push_back(separador);
            // The text is held in Windows-1252 and the file is UTF-8, so this undoes the
            // conversion made by textoCritico.
            csv::escribirCelda(salida, utf8DesdeWin1252(texto(e)), separador, csv::Comillas::siempre);
            // The same order as the header and as `campos` in leerCriticosEn; a different one
            // would swap effects without any error on reading.
            for (const std::int32_t v : {e.puntosVida, e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar,
                                         e.hemorragia, e.modificador, e.muereEn, e.efectoAdicional}) {
                salida.push_back(separador);
                salida.append(std::to_string(v));
            }
            salida.append("\r\n");
            desde = hasta + 1;
        }
    }
}

// The figures in this text, such as the totals, the rolls, the text length and the file size, are
// plain words that do not follow the constants, so a change of format or limit has to be made here
// too.
std::string leeme() {
    std::string s =
        "TABLAS PROPIAS DE QUELVARD CONSOLE\r\n"
        "==================================\r\n"
        "\r\n"
        "Esta carpeta guarda las 23 tablas de combate de la consola, una por archivo.\r\n"
        "La consola las lee de la carpeta «tablas» de su carpeta de trabajo (la que\r\n"
        "tiene pstandar.ini y Patrones.qvl). Usa cada archivo que encuentre; si falta\r\n"
        "uno usa la tabla integrada, y si uno tiene errores también usa la integrada y\r\n"
        "avisa al arrancar con la lista de errores.\r\n"
        "\r\n"
        "Desde la consola, menú Ayuda > «Tablas en uso…»:\r\n"
        "  Crear tablas editables  escribe aquí las tablas integradas que falten (nunca\r\n"
        "                          sustituye un archivo que ya exista);\r\n"
        "  Abrir la carpeta        abre esta carpeta en el gestor de archivos;\r\n"
        "  Recargar tablas         vuelve a leer los archivos sin reiniciar y sin tocar\r\n"
        "                          el combate en curso;\r\n"
        "y la ventana dice de dónde sale cada tabla, con cada error y cada aviso.\r\n"
        "\r\n"
        "Desde una terminal, compruebe los archivos con:\r\n"
        "    quelvard-tablas comprobar tablas\r\n"
        "Cada error sale como archivo:línea:columna: mensaje (la columna es el número de\r\n"
        "celda, contando desde 1); los avisos señalan lo que vale pero parece un descuido.\r\n"
        "\r\n"
        "FORMATO\r\n"
        "-------\r\n"
        "Texto CSV con una fila de cabecera, tal como lo guarda una hoja de cálculo:\r\n"
        "separado por comas, por punto y coma (lo habitual en castellano) o por\r\n"
        "tabuladores, según lo que use la fila de cabecera; en UTF-8 o en Windows-1252.\r\n"
        "Un texto que lleve el separador, comillas o saltos de línea va entre comillas,\r\n"
        "y una comilla dentro de él se escribe doble (\"\"). Estos archivos empiezan con\r\n"
        "la marca de UTF-8: al abrirlos, elija el juego de caracteres «Unicode (UTF-8)»;\r\n"
        "si la primera celda sale como «ï»¿Total», se ha abierto con otro y hay que\r\n"
        "volver a abrirlo. Importe la primera columna de las tablas de ataque como\r\n"
        "texto, para que «1-5» no se convierta en una fecha.\r\n"
        "\r\n"
        "Tablas de ataque (ataque-*.csv)\r\n"
        "  Cabecera: Total,TA 1,TA 2,...,TA 20\r\n"
        "  Una fila por rango de totales: «96-100», «151» o «-5--1» (de -150 a 300), y\r\n"
        "  20 celdas, una por tipo de armadura. Cada celda está vacía o es «0» (no hay\r\n"
        "  golpes), un número de golpes («12») o golpes con crítico: gravedad de A a E y\r\n"
        "  tipo S (corte), K (aplastamiento) o P (perforación), como «12CS» o «4AK».\r\n"
        "  Las filas pueden ir en cualquier orden, pero no pueden dejar huecos ni\r\n"
        "  solaparse. Un total por debajo de la primera fila es un fallo; uno por encima\r\n"
        "  de la última usa la última fila.\r\n"
        "\r\n"
        "Tablas de críticos (criticos-*.csv)\r\n"
        "  Cabecera: Gravedad,Desde,Hasta,Texto,PV extra,Asaltos aturdido,Asaltos sin\r\n"
        "  parar,Asaltos debe parar,Hemorragia,Modificador,Muere en,Efecto adicional\r\n"
        "  (en la de grandes criaturas la primera columna se llama Columna).\r\n"
        "  Una fila por gravedad (A a E; en grandes criaturas Normal, Mágica, Mithril,\r\n"
        "  Sagrada o Exterm.) y rango de tiradas, de Desde a Hasta (1 a 100; 1 a 251 en\r\n"
        "  grandes criaturas). Cada tirada de cada gravedad debe salir una vez y solo una.\r\n"
        "  El texto tiene como mucho 250 caracteres, todos de Windows-1252 (las letras\r\n"
        "  del castellano sirven; los emojis, no). Los efectos son números enteros:\r\n"
        "    PV extra            golpes que se suman al ataque\r\n"
        "    Asaltos aturdido    asaltos de aturdimiento\r\n"
        "    Asaltos sin parar   asaltos sin poder parar\r\n"
        "    Asaltos debe parar  asaltos en que debe parar\r\n"
        "    Hemorragia          puntos de vida que pierde cada asalto\r\n"
        "    Modificador         penalización (negativa) o bonificación a la BO\r\n"
        "    Muere en            -1 no muere, 0 muere en el acto, n muere en n asaltos\r\n"
        "    Efecto adicional    un número que la consola anota en el enemigo; en las\r\n"
        "                        tablas integradas: 0 nada, 1 suelta el arma,\r\n"
        "                        2 derribado, 3 miembro inútil, 4 hueso roto,\r\n"
        "                        5 inconsciente\r\n"
        "\r\n"
        "Las filas vacías se saltan; las letras valen en mayúsculas o minúsculas. Un\r\n"
        "archivo no puede pasar de 8 MiB ni de 4096 filas. Los nombres de los archivos\r\n"
        "van en minúsculas, tal como salen abajo, y directamente en esta carpeta (no en\r\n"
        "una subcarpeta).\r\n"
        "\r\n"
        "ARCHIVOS\r\n"
        "--------\r\n";
    // The list of files comes from the catalogue, so a new table shows up here by itself.
    for (const DescripcionTabla& d : tablas) {
        s += "  " + std::string(d.archivo);
        // Pads the names to 34 characters so that the titles line up: the 30 of
        // "criticos-grandes-criaturas.csv" get 4 blanks. A longer name still gets one, and the
        // subtraction cannot wrap round.
        s.append(d.archivo.size() < 34 ? 34 - d.archivo.size() : 1, ' ');
        s += std::string(d.titulo) + "\r\n";
    }
    return s;
}

}  // namespace quelvard::archivos_tablas
