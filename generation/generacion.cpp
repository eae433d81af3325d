/*
 * Turns a choice of race or template into a filled group of enemies. generar checks the choice,
 * gets one TipoPatron from the table or through leerPatronEstandar, lets calcularTamanyo draw the
 * member count and hands both to rellenarGrupo. Every refusal comes before that last step, so a
 * failed generation leaves the group as it was. The text file is read whole, split into lines and
 * taken by position from the race's header. The only state kept between calls is the random engine
 * inside Aleatorio.
 */
#include "generation/generacion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "files/bloque_fijo.h"
#include "model/enteros.h"
#include "model/vocabulario.h"

namespace quelvard {

namespace {

// Indexed by race number. Lines are compared with these texts whole, so case and blanks count, and
// the name between the brackets becomes the start of the description.
constexpr std::array<std::string_view, numRazasEstandar> cabeceras = {
    "[Hombre]", "[Hombre Alto]", "[Orco]", "[Uruk-hai]", "[Troll]", "[Olog-hai]",
};

// The whole text file; a missing one is created empty (an existing file is never
// truncated, even when it cannot be read) and reported as not opened. Only a
// regular file of at most maximoArchivoEstandar bytes is read.
ErrorES leerTexto(const std::filesystem::path& archivo, std::string& texto) {
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes.
    const int fd = ::open(archivo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Kept before the second open, which may overwrite errno; the caller must get the reason
        // of the first failure.
        const int e = errno;
        if (e == ENOENT) {
            // With O_EXCL, a file that appears between the two opens is left as it is.
            const int nuevo = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (nuevo >= 0) ::close(nuevo);
        }
        return ErrorES::de(ErrorES::Tipo::abrir, e);
    }
    // Each failure after the open leaves through here, so the descriptor is closed once. The
    // argument is built before the call, so errno is read before close can change it.
    auto salir = [fd](ErrorES e) {
        ::close(fd);
        return e;
    };
    // Asked of the open descriptor, not of the path, so the file examined is the one that is read.
    struct stat estado {};
    if (::fstat(fd, &estado) != 0) return salir(ErrorES::de(ErrorES::Tipo::abrir, errno));
    if (!S_ISREG(estado.st_mode))
        return salir(ErrorES::de(ErrorES::Tipo::noRegular, S_ISDIR(estado.st_mode) ? EISDIR : 0,
                                 claseNoRegular(estado)));
    const ErrorES grande =
        ErrorES::de(ErrorES::Tipo::demasiadoGrande, 0, std::to_string(maximoArchivoEstandar));
    if (estado.st_size > static_cast<off_t>(maximoArchivoEstandar)) return salir(grande);
    std::string leido;
    char bloque[8192];
    for (;;) {
        const ssize_t r = ::read(fd, bloque, sizeof bloque);
        if (r < 0) {
            if (errno == EINTR) continue;
            return salir(ErrorES::de(ErrorES::Tipo::leer, errno));
        }
        if (r == 0) break;
        // A file that grows while it is read is bounded all the same.
        if (leido.size() + static_cast<std::size_t>(r) > maximoArchivoEstandar) return salir(grande);
        leido.append(bloque, static_cast<std::size_t>(r));
    }
    ::close(fd);
    // Assigned only after the end of the file was reached; a failed read leaves the caller's text
    // unchanged.
    texto = std::move(leido);
    return {};
}

// Lines without their "\n" or "\r\n"; a last line without an end counts too.
std::vector<std::string_view> partirLineas(std::string_view texto) {
    // The views point into the caller's text, which must outlive them. "a\r\nb" gives "a" and "b";
    // "a\n" gives one line, with no empty one after it.
    std::vector<std::string_view> lineas;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fin = texto.find('\n', inicio);
        const std::size_t siguiente = fin == std::string_view::npos ? texto.size() : fin + 1;
        if (fin == std::string_view::npos) fin = texto.size();
        std::string_view linea = texto.substr(inicio, fin - inicio);
        if (!linea.empty() && linea.back() == '\r') linea.remove_suffix(1);
        lineas.push_back(linea);
        inicio = siguiente;
    }
    return lineas;
}

// Decimal digits times 3, then halved (truncating), as decimal text without leading zeros.
std::string tresMedios(std::string_view digitos) {
    // One extra digit is enough: the carry never passes 2, as 9 * 3 + 2 = 29. Working on text lets
    // the number have any length. "15" becomes "045" here, is halved to "022" and returned as
    // "22".
    std::string triple(digitos.size() + 1, '0');
    int acarreo = 0;
    for (std::size_t i = digitos.size(); i-- > 0;) {
        const int v = (digitos[i] - '0') * 3 + acarreo;
        triple[i + 1] = static_cast<char>('0' + v % 10);
        acarreo = v / 10;
    }
    triple[0] = static_cast<char>('0' + acarreo);
    std::string mitad;
    // Long division by 2 from the left. The remainder is 0 or 1, so v is at most 19 and each
    // quotient fits one digit.
    int resto = 0;
    for (char c : triple) {
        const int v = resto * 10 + (c - '0');
        mitad.push_back(static_cast<char>('0' + v / 2));
        resto = v % 2;
    }
    const std::size_t primero = mitad.find_first_not_of('0');
    return primero == std::string::npos ? std::string("0") : mitad.substr(primero);
}

bool esDigito(char c) noexcept { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view cabeceraRaza(int raza) noexcept {
    return raza >= 0 && raza < numRazasEstandar ? cabeceras[static_cast<std::size_t>(raza)] : std::string_view();
}

Aleatorio::Aleatorio() : motor(std::random_device{}()) {}
Aleatorio::~Aleatorio() = default;

void Aleatorio::sembrarReloj() {
    motor.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
}

std::int32_t Aleatorio::uniforme(std::int32_t n) {
    // The distribution needs its lower bound no greater than its upper one, and n = 0 would ask
    // for 0..-1.
    if (n <= 0) return 0;
    return std::uniform_int_distribution<std::int32_t>(0, n - 1)(motor);
}

bool leerEntero(std::string_view linea, std::int32_t& valor) noexcept {
    std::size_t i = 0;
    while (i < linea.size() && (linea[i] == ' ' || linea[i] == '\t')) ++i;
    bool negativo = false;
    if (i < linea.size() && (linea[i] == '+' || linea[i] == '-')) negativo = linea[i++] == '-';
    // Refuses an empty line, blanks alone and a sign with no digits.
    if (i == linea.size()) return false;
    std::int64_t v = 0;
    for (; i < linea.size(); ++i) {
        if (!esDigito(linea[i])) return false;
        v = v * 10 + (linea[i] - '0');
        // Checked after each digit, so v cannot overflow 64 bits however long the line is.
        // 2147483648 itself passes, because with a minus sign it is the lowest 32-bit value;
        // without one it is refused after the loop.
        if (v > 2147483648LL) return false;  // beyond any 32-bit value
    }
    if (negativo) v = -v;
    if (v > 2147483647LL) return false;
    valor = static_cast<std::int32_t>(v);
    return true;
}

ErrorES leerPatronEstandar(const std::filesystem::path& archivo, int raza, TipoPatron& destino) {
    const std::string_view cabecera = cabeceraRaza(raza);
    if (cabecera.empty()) return ErrorES::de(ErrorES::Tipo::sinSeccion);
    std::string texto;
    if (ErrorES e = leerTexto(archivo, texto)) return e;
    const std::vector<std::string_view> lineas = partirLineas(texto);

    std::size_t desde = 0;
    while (desde < lineas.size() && lineas[desde] != cabecera) ++desde;
    if (desde == lineas.size()) return ErrorES::de(ErrorES::Tipo::sinSeccion, 0, std::string(cabecera));

    // Value line of pair 1..15; past the end of the file the lines are empty.
    auto valorPar = [&](std::size_t par) -> std::string_view {
        // The header is at desde, the caption of pair 1 at desde + 1 and its value at desde + 2;
        // pair 15 has its value at desde + 30. Captions are not looked at, so position alone
        // decides which field a line fills.
        const std::size_t i = desde + 2 * par;
        return i < lineas.size() ? lineas[i] : std::string_view();
    };

    // Filled apart from destino, which is assigned only once every line has been accepted.
    TipoPatron t;
    std::memset(&t, 0, sizeof t);
    // In the order of the file: these are pairs 1 to 9. The same counter then goes on to the
    // weapons, 10 and 11, and the flags, 12 to 15.
    std::int32_t* enteros[] = {&t.pv, &t.nivel, &t.boPrinc, &t.boSec, &t.bd,
                               &t.ta, &t.bdFija, &t.limInfAp, &t.limSupAp};
    std::size_t par = 1;
    for (std::int32_t* campo : enteros) {
        const std::string_view linea = valorPar(par++);
        if (!leerEntero(linea, *campo)) return ErrorES::de(ErrorES::Tipo::noEntero, 0, std::string(linea));
    }
    t.armaPrinc = static_cast<std::uint8_t>(codigoArmaNombre(valorPar(par++)));
    t.armaSec = static_cast<std::uint8_t>(codigoArmaNombre(valorPar(par++)));
    Bandera* banderas[] = {&t.escudo, &t.aturdible, &t.hemorragias, &t.criticosGC};
    // An empty line differs from "no", so a flag past the end of the file is true, while an
    // integer missing there is an error.
    for (Bandera* campo : banderas) *campo = bandera(valorPar(par++) != "no");
    t.usado = 1;
    // Drops both brackets: "[Orco]" has 6 characters, and the 4 from position 1 are "Orco".
    t.descripcion.asignar(descripcionConNivel(cabecera.substr(1, cabecera.size() - 2), t.nivel));
    destino = t;
    return {};
}

std::int32_t calcularTamanyo(const TipoPatron& patron, int tamanyo, std::int32_t spinTamanyo,
                             Aleatorio& aleatorio) {
    aleatorio.sembrarReloj();
    // Widened before subtracting, since the difference of two 32-bit limits may not fit in 32
    // bits. Limits 1 and 6 give w = 2 and r in 0..3: Pequeño 0..3, Medio 3..6, Grande 5..8.
    const std::int64_t w = (static_cast<std::int64_t>(patron.limSupAp) - patron.limInfAp + 1) / 3;
    // |w| < 2^31 / 1.5, so w + 2 fits in 32 bits; an empty range draws nothing.
    const std::int64_t rango = w + 2;
    const std::int64_t r = rango > 0 ? aleatorio.uniforme(static_cast<std::int32_t>(rango)) : 0;
    std::int64_t n;
    switch (tamanyo) {
        case tamanyoMedio: n = r + w + 1; break;
        case tamanyoGrande: n = r + 2 * w + 1; break;
        case tamanyoPersonalizado: n = spinTamanyo; break;
        default: tamanyo = tamanyoPequenyo; n = r; break;
    }
    // Reached by a draw of 0 in Pequeño, by a low spin value and by reversed limits: 10 and 1 give
    // w = -2, no draw, and -3 for Grande.
    if (n <= 0) n = 1;
    // Limits 1 and 9 give w = 3 and Grande 7..11, of which 9, 10 and 11 become 7.
    if (n > numEnemigos) {
        switch (tamanyo) {
            case tamanyoMedio: n = 4; break;
            case tamanyoGrande: n = 7; break;
            case tamanyoPersonalizado: n = numEnemigos; break;
            default: n = 2; break;
        }
    }
    return static_cast<std::int32_t>(n);
}

std::string subirNivelLider(std::string_view texto) {
    // Walks back over the final digits: "Orco Nivel 5" becomes "Orco Nivel 7". A minus sign is not
    // a digit and stays with the text, so "-3" becomes "-4".
    std::size_t inicio = texto.size();
    while (inicio > 0 && esDigito(texto[inicio - 1])) --inicio;
    if (inicio == texto.size()) return std::string(texto);
    return std::string(texto.substr(0, inicio)) + tresMedios(texto.substr(inicio));
}

void rellenarGrupo(TipoGrupo& grupo, const TipoPatron& patron, std::int32_t n, bool lider) {
    // The group is indexed from 1, and the limit keeps a count from any caller within the member
    // slots.
    const int miembros = static_cast<int>(limitar(n, 0, numEnemigos));
    for (int i = 1; i <= miembros; ++i) {
        TipoEnemigo& e = grupo[i];
        e.pv = patron.pv;
        e.pvMax = patron.pv;
        e.bo = patron.boPrinc;
        e.boPrinc = patron.boPrinc;
        e.boSec = patron.boSec;
        e.asaltosAturdido = 0;
        e.asaltosSinParar = 0;
        e.asaltosDebeParar = 0;
        // Stored as the template gives it; an attack brings it into 1..20 for its lookup.
        e.ta = patron.ta;
        e.hemorragia = 0;
        e.modificadores = 0;
        e.efectoAdicional = 0;
        e.nivelHeridas = 0;
        e.efectoNuevo = 0;
        e.muereEn = -1;
        e.bd = patron.bd;
        e.bdAtaque = patron.bd;
        e.bdFija = patron.bdFija;
        e.armaPrinc = patron.armaPrinc;
        e.armaActual = patron.armaPrinc;
        e.armaSec = patron.armaSec;
        e.vivo = 1;
        e.escudo = bandera(activa(patron.escudo));
        e.descripcion.asignar(patron.descripcion.ver());
        // Emptied by its length alone; the old characters stay in the record.
        e.ultimoCritico.longitud = 0;
        e.aturdible = bandera(activa(patron.aturdible));
        e.sufreHemorragias = bandera(activa(patron.hemorragias));
        e.criticosGC = bandera(activa(patron.criticosGC));
    }
    if (lider && miembros >= 1) {
        TipoEnemigo& e = grupo[1];
        // Multiplied in 64 bits, as 25 times a large value may not fit in 32. 50 gains 12 and
        // becomes 62; -10 loses 2 and becomes -12.
        e.pv = sumar(e.pv, static_cast<std::int64_t>(e.pv) * 25 / 100);
        e.boPrinc = sumar(e.boPrinc, static_cast<std::int64_t>(e.boPrinc) * 25 / 100);
        // Must follow the increase of boPrinc, or the leader would attack with the plain bonus;
        // bdAtaque follows bd for the same reason.
        e.bo = e.boPrinc;
        e.boSec = sumar(e.boSec, static_cast<std::int64_t>(e.boSec) * 25 / 100);
        e.bd = sumar(e.bd, static_cast<std::int64_t>(e.bd) * 10 / 100);
        e.bdAtaque = e.bd;
        // Works on the description already cut to the member's field, so only digits that survived
        // the cut are raised.
        e.descripcion.asignar(subirNivelLider(e.descripcion.ver()));
    }
    for (int i = miembros + 1; i <= numEnemigos; ++i) grupo[i].vivo = 0;
}

bool seleccionValida(int radioRaza, int comboIndice) noexcept {
    if (radioRaza < 0 || radioRaza > razaOtros) return false;
    // Only the lower bound of the list position is checked here; the upper one depends on the
    // template table, which generar has.
    return radioRaza != razaOtros || comboIndice >= 0;
}

ResultadoGeneracion generar(TipoGrupo& grupo, const OpcionesGeneracion& opciones,
                            const TablaPatrones& patrones,
                            const std::filesystem::path& archivoEstandar, Aleatorio& aleatorio) {
    ResultadoGeneracion resultado;
    if (!seleccionValida(opciones.radioRaza, opciones.comboIndice)) return resultado;
    TipoPatron patron;
    if (opciones.radioRaza == razaOtros) {
        // A list position past the templates (typed text, a stale list) chooses nothing.
        if (opciones.comboIndice >= numPatrones(patrones)) return resultado;
        // List positions count from 0 and template slots from 1, so position 0 is slot 1.
        patron = patrones[opciones.comboIndice + 1];
    } else if (ErrorES e = leerPatronEstandar(archivoEstandar, opciones.radioRaza, patron)) {
        resultado.error = std::move(e);
        return resultado;
    }
    resultado.miembros = calcularTamanyo(patron, opciones.tamanyo, opciones.spinTamanyo, aleatorio);
    rellenarGrupo(grupo, patron, resultado.miembros, opciones.lider);
    resultado.generado = true;
    return resultado;
}

}  // namespace quelvard
