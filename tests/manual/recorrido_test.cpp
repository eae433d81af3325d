// Walks the manual as a reader would, from its first page, in the build's copy
// (the one F1 opens and the package installs): every page is reached, every
// link and anchor leads somewhere, every picture is a PNG of the size the
// picture program recorded, and nothing but the project's web page is fetched
// from, or linked to, the network.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both paths are set by the build: carpeta is the finished manual, fuentes the folder it is made
// from, which also holds the picture manifest.
const fs::path carpeta = fs::path(QUELVARD_MANUAL_MONTADO);
const fs::path fuentes = fs::path(QUELVARD_MANUAL_FUENTES);
// Compared as a prefix. The final slash closes the host name, so a longer host that starts alike
// is not accepted; the address without the slash is not accepted either.
const std::string paginaWeb = "https://quelvard-console.example.org/";

// Binary mode keeps the bytes as they are, which the PNG and UTF-8 checks need. A file that cannot
// be opened gives an empty string, not an error.
std::string leer(const fs::path& archivo) {
    std::ifstream f(archivo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Works on the path text alone, so it also serves for files that do not exist. The generic form
// uses "/" on all systems and so matches addresses and manifest names.
std::string relativa(const fs::path& archivo) { return archivo.lexically_relative(carpeta).generic_string(); }

// Every file of the manual with one of these extensions, by path relative to it.
std::set<std::string> archivos(std::initializer_list<const char*> extensiones) {
    // A set, so failures come out in the same order whatever order the folder is listed in.
    // Extensions must match exactly, case included.
    std::set<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(carpeta))
        if (e.is_regular_file())
            for (const char* x : extensiones)
                if (e.path().extension() == x) r.insert(relativa(e.path()));
    return r;
}

// One name="value" pair together with the element it stands in.
struct Atributo {
    std::string etiqueta;  // lower case
    std::string nombre;    // lower case
    std::string valor;
};

// Attributes are kept in one flat list, which is enough for links. Images keep theirs grouped as
// well, because src and alt must be judged together.
struct Pagina {
    std::vector<Atributo> atributos;
    std::vector<std::map<std::string, std::string>> imagenes;  // the attributes of each <img>
    std::map<std::string, int> anclas;  // id (and name of <a>) -> times defined
};

std::string minusculas(std::string s) {
    // Changes only ASCII letters, whatever the locale, so the bytes of UTF-8 characters pass
    // through.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A few HTML entities are enough for the addresses of our own pages.
std::string sinEntidades(std::string s) {
    for (const auto& [entidad, caracter] : {std::pair{"&amp;", "&"}, std::pair{"&quot;", "\""}, std::pair{"&#39;", "'"}}) {
        // Resumes one position on, after the character just put in, so that it is not read again:
        // "&amp;amp;" becomes "&amp;" and stays so in this pass.
        for (std::size_t i = s.find(entidad); i != std::string::npos; i = s.find(entidad, i + 1))
            s.replace(i, std::string(entidad).size(), caracter);
    }
    return s;
}

// Picks out tags and attributes with expressions rather than a full HTML parser. It relies on the
// manual's pages quoting their values and having no ">" inside a tag; an unquoted value is not
// seen.
Pagina analizar(const std::string& html) {
    static const std::regex comentario("<!--[\\s\\S]*?-->");
    static const std::regex etiqueta("<([a-zA-Z][a-zA-Z0-9]*)\\b([^>]*)>");
    // Group 3 is the value in double quotes and group 4 the one in single quotes; exactly one
    // takes part in a match. Testing `matched` instead of emptiness keeps alt="" as an empty
    // value.
    static const std::regex atributo("([a-zA-Z_:][-a-zA-Z0-9_:.]*)\\s*=\\s*(\"([^\"]*)\"|'([^']*)')");
    Pagina p;
    // Comments go first, so a link or anchor inside one does not count. The result needs its own
    // variable because the iterators below refer to it throughout the loop.
    const std::string texto = std::regex_replace(html, comentario, "");
    for (auto e = std::sregex_iterator(texto.begin(), texto.end(), etiqueta); e != std::sregex_iterator(); ++e) {
        const std::string nombre = minusculas((*e)[1]);
        const std::string resto = (*e)[2];
        std::map<std::string, std::string> deEsta;
        for (auto a = std::sregex_iterator(resto.begin(), resto.end(), atributo); a != std::sregex_iterator(); ++a) {
            Atributo at{nombre, minusculas((*a)[1]), sinEntidades((*a)[3].matched ? (*a)[3].str() : (*a)[4].str())};
            // Counts instead of just recording, so the link test can report an anchor defined
            // twice.
            if (at.nombre == "id" || (nombre == "a" && at.nombre == "name")) ++p.anclas[at.valor];
            deEsta[at.nombre] = at.valor;
            // Comes last because the lines above still read the attribute that is moved away here.
            p.atributos.push_back(std::move(at));
        }
        if (nombre == "img") p.imagenes.push_back(std::move(deEsta));
    }
    return p;
}

// The pages, read once.
const std::map<std::string, Pagina>& paginas() {
    // Built on the first call and then shared by the tests. The map does not change afterwards, so
    // references into it stay valid.
    static const std::map<std::string, Pagina> todas = [] {
        std::map<std::string, Pagina> m;
        for (const std::string& p : archivos({".html"})) m[p] = analizar(leer(carpeta / p));
        return m;
    }();
    return todas;
}

// The attributes whose value is an address. One missing from this list would escape both the link
// check and the check of schemes without "//".
bool esDireccion(const Atributo& a) {
    return a.nombre == "href" || a.nombre == "src" || a.nombre == "srcset" || a.nombre == "poster" ||
           a.nombre == "data" || a.nombre == "action" || a.nombre == "formaction";
}

// True for "mailto:x" and for "//host/x", which takes its scheme from the page; false for
// "pagina.html#a" and "../x.png".
bool tieneEsquema(const std::string& d) {
    static const std::regex esquema("^[a-zA-Z][a-zA-Z0-9+.-]*:");
    return std::regex_search(d, esquema) || d.rfind("//", 0) == 0;
}

std::string decodificar(const std::string& d) {
    std::string r;
    for (std::size_t i = 0; i < d.size(); ++i) {
        // Needs two characters after the sign: "a%20b" becomes "a b", while a "%" with fewer
        // behind it is copied as it is.
        if (d[i] == '%' && i + 2 < d.size()) {
            r += static_cast<char>(std::stoi(d.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            r += d[i];
        }
    }
    return r;
}

// Where an address of `pagina` leads inside the manual: the file (relative to
// the manual's folder, empty when it leaves the folder) and the anchor.
std::pair<std::string, std::string> destino(const std::string& pagina, const std::string& direccion) {
    // Splits before decoding, so an encoded %23 stays part of the file name and is not taken for
    // the start of the anchor.
    const std::size_t almohadilla = direccion.find('#');
    const std::string ruta = decodificar(direccion.substr(0, almohadilla));
    const std::string ancla = almohadilla == std::string::npos ? "" : decodificar(direccion.substr(almohadilla + 1));
    // "#uso" alone points into the page it stands on.
    if (ruta.empty()) return {pagina, ancla};
    // Resolves from the folder of the page: "../c.html" in "a/b.html" gives "c.html". A path
    // starting with "/" replaces the manual's folder altogether and is then caught below as
    // outside.
    const fs::path completa = ((carpeta / pagina).parent_path() / ruta).lexically_normal();
    const std::string dentro = relativa(completa);
    if (dentro.rfind("..", 0) == 0) return {"", ancla};
    return {dentro, ancla};
}

// Puts each failure on its own line. The tests collect all failures first, so one run shows the
// full list.
std::string lista(const std::vector<std::string>& fallos) {
    std::string r;
    for (const std::string& f : fallos) r += "\n  " + f;
    return r;
}

// Width and height mean something only when valido is true.
struct Png {
    bool valido = false;
    std::uint32_t ancho = 0, alto = 0;
};

Png leerPng(const fs::path& archivo) {
    const std::string b = leer(archivo);
    static const std::array<unsigned char, 8> firma = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Png p;
    // The length is tested first, since the comparisons after it read up to byte 15 and the sizes
    // up to byte 23. A PNG starts with 8 signature bytes, then a 4-byte length and the name IHDR
    // at byte 12.
    if (b.size() < 24 || !std::equal(firma.begin(), firma.end(), b.begin(),
                                     [](unsigned char x, char y) { return x == static_cast<unsigned char>(y); }) ||
        b.compare(12, 4, "IHDR") != 0)
        return p;
    const auto palabra = [&b](std::size_t i) {
        std::uint32_t v = 0;
        // PNG stores numbers with the highest byte first: 00 00 03 20 gives 0x320, which is 800.
        // The cast stops bytes from 0x80 up from being sign-extended.
        for (std::size_t k = 0; k < 4; ++k) v = (v << 8) | static_cast<unsigned char>(b[i + k]);
        return v;
    };
    p.valido = true;
    p.ancho = palabra(16);
    p.alto = palabra(20);
    return p;
}

// The picture program's manifest: "archivo ancho alto" under imagenes/.
std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> manifiesto() {
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> m;
    // Read from the sources. If the file is missing the text is empty and so is the map, which the
    // picture test rejects at its start.
    std::istringstream in(leer(fuentes / "imagenes" / "manifiesto.txt"));
    std::string linea;
    while (std::getline(in, linea)) {
        if (linea.empty() || linea[0] == '#') continue;
        std::istringstream campos(linea);
        std::string nombre;
        std::uint32_t ancho = 0, alto = 0;
        // A line without all three fields is passed over; its picture then shows up as not
        // recorded. The added folder makes the key equal to the path used for pages and files.
        if (campos >> nombre >> ancho >> alto) m["imagenes/" + nombre] = {ancho, alto};
    }
    return m;
}

TEST(Manual, CadaPaginaSeAlcanzaDesdeLaPortada) {
    // Must stop here when it fails, because at("index.html") below would throw.
    ASSERT_TRUE(paginas().count("index.html")) << "falta la portada index.html en " << carpeta;
    std::set<std::string> vistas = {"index.html"};
    std::vector<std::string> pendientes = {"index.html"};
    while (!pendientes.empty()) {
        const std::string p = pendientes.back();
        pendientes.pop_back();
        for (const Atributo& a : paginas().at(p).atributos) {
            // Only links a reader can click count as a way to a page; a stylesheet or a picture
            // does not.
            if (a.etiqueta != "a" || a.nombre != "href" || tieneEsquema(a.valor)) continue;
            const std::string d = destino(p, a.valor).first;
            // Looking d up among the pages drops the empty result for addresses outside the
            // manual, and files that are not pages. Marking a page as seen when it is queued, not
            // when it is read, keeps it from being queued twice, so pages linking to each other do
            // not loop.
            if (paginas().count(d) && vistas.insert(d).second) pendientes.push_back(d);
        }
    }
    std::vector<std::string> sueltas;
    for (const auto& [p, contenido] : paginas())
        if (!vistas.count(p)) sueltas.push_back(p + ": ningún enlace lleva a esta página desde la portada");
    // A page written but left out of indice.txt is not made at all.
    for (const auto& e : fs::directory_iterator(fuentes / "paginas"))
        if (e.path().extension() == ".html" && !paginas().count(e.path().filename().string()))
            sueltas.push_back("paginas/" + e.path().filename().string() + ": no está en indice.txt");
    EXPECT_TRUE(sueltas.empty()) << lista(sueltas);
}

TEST(Manual, CadaEnlaceYCadaAnclaExisten) {
    std::vector<std::string> fallos;
    for (const auto& [p, pagina] : paginas()) {
        for (const auto& [ancla, veces] : pagina.anclas)
            if (veces > 1)
                fallos.push_back(p + ": el ancla «" + ancla + "» está definida " + std::to_string(veces) + " veces");
        for (const Atributo& a : pagina.atributos) {
            // Images are left to the picture test, which would otherwise report the same fault a
            // second time.
            if (!esDireccion(a) || a.etiqueta == "img") continue;
            if (tieneEsquema(a.valor)) continue;  // the test of network addresses judges these
            const auto [archivo, ancla] = destino(p, a.valor);
            // The order matters: an address outside the folder has no file to look for, and an
            // anchor is only worth checking in a file that exists.
            if (archivo.empty()) {
                fallos.push_back(p + ": «" + a.valor + "» sale de la carpeta del manual");
            } else if (!fs::is_regular_file(carpeta / archivo)) {
                fallos.push_back(p + ": «" + a.valor + "» lleva a un archivo que no existe");
            } else if (!ancla.empty()) {
                // An anchor into a file that is not a page, such as a stylesheet, is not in the
                // map and counts as missing.
                const auto destinoPagina = paginas().find(archivo);
                if (destinoPagina == paginas().end() || !destinoPagina->second.anclas.count(ancla))
                    fallos.push_back(p + ": «" + a.valor + "» lleva a un ancla que no existe");
            }
        }
    }
    EXPECT_TRUE(fallos.empty()) << lista(fallos);
}

TEST(Manual, CadaImagenEsUnPngDelTamanoAnotado) {
    const auto anotadas = manifiesto();
    // With nothing recorded, each picture would fail below; this gives the real cause once.
    ASSERT_FALSE(anotadas.empty()) << "el manifiesto de las imágenes está vacío o falta";
    std::vector<std::string> fallos;
    std::set<std::string> usadas;
    for (const auto& [p, pagina] : paginas()) {
        for (const auto& img : pagina.imagenes) {
            const auto src = img.find("src");
            const auto alt = img.find("alt");
            if (src == img.end()) {
                fallos.push_back(p + ": una imagen sin src");
                continue;
            }
            const std::string& d = src->second;
            // Does not skip the rest: a picture without alternative text still has its file and
            // size checked.
            if (alt == img.end() || alt->second.empty()) fallos.push_back(p + ": «" + d + "» sin texto alternativo (alt)");
            const std::string archivo = destino(p, d).first;
            // Recorded before the file is checked, so a picture that is shown but faulty is not
            // also reported as unused.
            usadas.insert(archivo);
            // The scheme is tested too, because destino treats any address as a local path and its
            // result means nothing for a network one.
            if (tieneEsquema(d) || archivo.empty() || !fs::is_regular_file(carpeta / archivo)) {
                fallos.push_back(p + ": la imagen «" + d + "» no existe en el manual");
                continue;
            }
            const Png png = leerPng(carpeta / archivo);
            const auto anotada = anotadas.find(archivo);
            if (!png.valido) {
                fallos.push_back(p + ": «" + d + "» no es un PNG");
            } else if (anotada == anotadas.end()) {
                fallos.push_back(p + ": «" + d + "» no está en imagenes/manifiesto.txt");
            } else if (anotada->second != std::pair{png.ancho, png.alto}) {
                fallos.push_back(p + ": «" + d + "» mide " + std::to_string(png.ancho) + "x" + std::to_string(png.alto) +
                                 ", pero se hizo de " + std::to_string(anotada->second.first) + "x" +
                                 std::to_string(anotada->second.second));
            }
        }
    }
    // Every picture in the folder was made by the program and is shown somewhere.
    for (const std::string& png : archivos({".png"})) {
        // Two separate tests, so a stray picture can get both messages. With the loop below,
        // folder, manifest and pages must agree in all directions.
        if (!anotadas.count(png)) fallos.push_back(png + ": no está en imagenes/manifiesto.txt");
        if (!usadas.count(png)) fallos.push_back(png + ": ninguna página la muestra");
    }
    for (const auto& [archivo, tamanyo] : anotadas)
        if (!fs::is_regular_file(carpeta / archivo))
            fallos.push_back(archivo + ": anotada en el manifiesto, pero no existe");
    EXPECT_TRUE(fallos.empty()) << lista(fallos);
}

TEST(Manual, NadaSaleALaRedSalvoLaPaginaDelProyecto) {
    // Any address with a scheme or starting with "//", in any text file of the
    // manual: in links, pictures, styles (url(), @import) or plain text.
    static const std::regex direccion("([a-zA-Z][a-zA-Z0-9+.-]*:)?//[^\\s\"'<>()]*");
    std::vector<std::string> fallos;
    for (const std::string& archivo : archivos({".html", ".css", ".js", ".svg"})) {
        // Searches the raw text, comments included, unlike the parsed pages. Any "//" counts, even
        // with nothing behind it, so a script with a line comment or a drawing that declares a
        // namespace by its network address would fail.
        const std::string texto = leer(carpeta / archivo);
        for (auto d = std::sregex_iterator(texto.begin(), texto.end(), direccion); d != std::sregex_iterator(); ++d)
            if (d->str().rfind(paginaWeb, 0) != 0) fallos.push_back(archivo + ": «" + d->str() + "»");
    }
    // Other schemes without "//" (mailto:, data:, javascript:) in an address.
    for (const auto& [p, pagina] : paginas())
        for (const Atributo& a : pagina.atributos)
            if (esDireccion(a) && tieneEsquema(a.valor) && a.valor.rfind(paginaWeb, 0) != 0)
                fallos.push_back(p + ": «" + a.valor + "»");
    EXPECT_TRUE(fallos.empty()) << "direcciones de la red:" << lista(fallos);
}

TEST(Manual, CadaPaginaEstaEnEspanolYEnUtf8) {
    // Must be written exactly like this, with double quotes and in lower case; the charset below
    // is accepted in either case. The title needs at least one character.
    static const std::regex idioma("<html[^>]*\\blang=\"es\"");
    static const std::regex juego("<meta\\s+charset=\"utf-8\"", std::regex::icase);
    static const std::regex titulo("<title>[^<]+</title>");
    std::vector<std::string> fallos;
    for (const auto& [p, pagina] : paginas()) {
        const std::string texto = leer(carpeta / p);
        if (!std::regex_search(texto, idioma)) fallos.push_back(p + ": falta lang=\"es\"");
        if (!std::regex_search(texto, juego)) fallos.push_back(p + ": falta <meta charset=\"utf-8\">");
        if (!std::regex_search(texto, titulo)) fallos.push_back(p + ": falta el título");
        // UTF-8: every lead byte followed by its continuation bytes.
        for (std::size_t i = 0; i < texto.size();) {
            const auto c = static_cast<unsigned char>(texto[i]);
            // The top bits of the lead byte tell how many bytes follow: below 0x80 none, 110 one,
            // 1110 two, 11110 three. 9 marks a byte that cannot lead. For ñ, C3 B1, 0xC3 >> 5 is
            // 6, so one byte follows, and 0xB1 >> 6 is 2, a continuation byte.
            const std::size_t siguen = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : 9;
            // Also false when the file ends in the middle of a character, which keeps the loop
            // below inside the text.
            bool bien = siguen != 9 && i + siguen < texto.size();
            for (std::size_t k = 1; bien && k <= siguen; ++k) bien = (static_cast<unsigned char>(texto[i + k]) >> 6) == 0x2;
            if (!bien) {
                fallos.push_back(p + ": no es UTF-8 en el byte " + std::to_string(i));
                // After a bad byte it is unclear where the next character starts, so the page gets
                // one message with the first position.
                break;
            }
            i += siguen + 1;
        }
    }
    EXPECT_TRUE(fallos.empty()) << lista(fallos);
}

}  // namespace
