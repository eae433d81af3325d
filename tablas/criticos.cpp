// Critical tables. Every entry is made by rules from a few lists of words:
//
//   <blow> <place>: <detail>. [<consequence>.] [<death>.] <summary>.
//
// The roll chooses where the blow lands (low rolls glance off, high rolls find
// the head and the vital spots), the severity chooses the words of the blow and
// the detail, and the numbers follow the intensity
//     I = roll + 20 * (severity - 1)        (large creatures: roll + 40 * (column - 1))
// so every effect grows with the severity and the roll. Each kind weighs the
// effects its own way: cuts bleed, crushes stun and break bones, punctures
// bleed inside, stop the parry and kill soonest.
//
// efectoAdicional, kept on the enemy for the game master to read:
//   0 nothing further
//   1 drops the weapon
//   2 knocked down
//   3 limb useless
//   4 bone broken
//   5 unconscious
//
// Texts are Windows-1252 bytes; an escape is split from a following letter
// that would read as a hex digit.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <string_view>

#include "tablas/integradas.h"

namespace quelvard::tablas {
namespace {

using Lista = std::span<const std::string_view>;

// These numbers are what escribir stores in the entry. They are no scale of gravity:
// efectoAdicional tries a useless limb (3) before a broken bone (4), and its order of candidates
// decides.
enum efecto { ninguno = 0, sueltaArma = 1, derribado = 2, miembroInutil = 3, huesoRoto = 4, inconsciente = 5 };

// ---------------------------------------------------------------------------
// Numbers

// How one kind (or the large-creature table) turns intensity into effects.
struct Reglas {
    int pasoIntensidad;   // intensity added by each severity or column
    // Hits use the roll, not the intensity, and divide after multiplying. A cut of severity E at
    // roll 88 gives 2 * 5 + 88 * (5 + 1) / 20 = 10 + 26 = 36.
    int pvBase;           // hits: pvBase * g + r * (g + pvExtra) / pvDivisor
    int pvExtra;
    int pvDivisor;
    // Each pair goes to porEncima: the first unit comes a whole step above the start, not at it.
    // Cuts (20, 20) bleed 1 from intensity 40 and 2 from 60.
    int hemDesde, hemPaso;    // bleeding: (I - hemDesde) / hemPaso
    int aturDesde, aturPaso;  // rounds stunned
    int sinDesde, sinPaso;    // rounds unable to parry
    // Reached at this very intensity, unlike the starts above, which need a full step more.
    int debeDesde;            // one round forced to parry, while it still can
    int modDesde, modPaso;    // -5 for every modPaso of intensity above modDesde
};

// Death by severity or column: a countdown over rolls cuentaDesde..cuentaHasta
// of base + paso * (cuentaHasta - roll) rounds (at most 12), so the higher the
// roll the sooner; instant death from instantaneaDesde. 0 means never.
struct Muerte {
    // The defaults make an empty Muerte one that never kills. The two starts are tested against 0
    // separately, so a countdown can stand without instant death, as in severity D.
    int cuentaDesde = 0, cuentaHasta = 0, base = 0, paso = 0, instantaneaDesde = 0;
};
constexpr int cuentaMaxima = 12;

struct Efectos {
    // muereEn has three meanings: -1 no death, 0 death on the spot, above 0 the rounds left. A
    // test for death is therefore >= 0, not a test for nonzero. modificador is zero or negative.
    int pv, aturdido, sinParar, debeParar, hemorragia, modificador, muereEn;
};

// Counts whole steps above `desde`. The test keeps low intensities at 0: without it a cut of
// intensity 1 would be stunned for (1 - 90) / 35 = -2 rounds.
constexpr int porEncima(int intensidad, int desde, int paso) {
    return intensidad > desde ? (intensidad - desde) / paso : 0;
}

// Takes the roll, not the intensity; the severity already lies in the choice of `m`. Puncture D
// (rolls 95..100, base 3, step 2) gives 3 + 2 * 5 = 13 at roll 95, cut to 12, then 11 at roll 96
// and 3 at roll 100.
constexpr int muereEn(const Muerte& m, int tirada) {
    if (m.instantaneaDesde != 0 && tirada >= m.instantaneaDesde) return 0;
    if (m.cuentaDesde != 0 && tirada >= m.cuentaDesde && tirada <= m.cuentaHasta) {
        const int cuenta = m.base + m.paso * (m.cuentaHasta - tirada);
        return cuenta > cuentaMaxima ? cuentaMaxima : cuenta;
    }
    return -1;
}

// Works out one entry from severity or column `g`, counted from 1, and roll `r`. Cut C at roll 50
// has intensity 50 + 20 * 2 = 90: 6 + 10 = 16 hits, bleeding 70 / 20 = 3, no stun since 90 is not
// above 90, no round without parry since 30 / 35 is 0, one round forced to parry, and a modifier
// of -5 * (60 / 20) = -15.
constexpr Efectos efectos(const Reglas& x, const Muerte& m, int g, int r) {
    const int i = r + x.pasoIntensidad * (g - 1);
    Efectos e{};
    e.pv = x.pvBase * g + r * (g + x.pvExtra) / x.pvDivisor;
    e.hemorragia = porEncima(i, x.hemDesde, x.hemPaso);
    e.aturdido = porEncima(i, x.aturDesde, x.aturPaso);
    e.sinParar = porEncima(i, x.sinDesde, x.sinPaso);
    // Reads sinParar, so it must come after it: an entry never both forbids and forces the parry.
    e.debeParar = e.sinParar == 0 && i >= x.debeDesde ? 1 : 0;
    e.modificador = -5 * porEncima(i, x.modDesde, x.modPaso);
    e.muereEn = muereEn(m, r);
    return e;
}

// ---------------------------------------------------------------------------
// Where the blow lands, by roll 1..100

enum Zona { roce, piernas, brazoEscudo, tronco, brazoArma, pecho, cabeza, vital, numZonas };
// Both ends belong to the range.
struct Tramo {
    int desde, hasta;
};
// Indexed by Zona, so in its order. The ranges must cover 1 to 100 without gaps or overlaps: a
// roll left out would get no entry written, and one covered twice would have its first allocated
// text overwritten.
constexpr Tramo tramos[numZonas] = {{1, 5},   {6, 20},  {21, 32}, {33, 50},
                                    {51, 65}, {66, 82}, {83, 95}, {96, 100}};

// For a zone not to repeat a pair of place and detail, its places times the details must reach its
// width. The trunk has 5 * 6 = 30 pairs for 18 rolls, the shield arm 4 * 6 = 24 for 12; keep this
// in mind when shortening a list.
constexpr std::string_view lugaresRoce[] = {
    "de refil\xF3n en el hombro", "de soslayo en la cadera", "de refil\xF3n en el brazo",
    "de soslayo en el muslo", "de refil\xF3n en la espalda"};
constexpr std::string_view lugaresPiernas[] = {
    "en el muslo izquierdo", "en la pantorrilla", "en la rodilla derecha", "en el tobillo",
    "en el muslo derecho"};
constexpr std::string_view lugaresBrazoEscudo[] = {
    "en el brazo del escudo", "en el antebrazo izquierdo", "en el codo izquierdo",
    "en la mano del escudo"};
constexpr std::string_view lugaresTronco[] = {
    "en el hombro", "en el costado", "en la espalda", "en la cadera", "en los ri\xF1ones"};
constexpr std::string_view lugaresBrazoArma[] = {
    "en el brazo del arma", "en la mu\xF1" "eca del arma", "en el antebrazo derecho",
    "en los dedos de la mano del arma", "en el codo derecho"};
constexpr std::string_view lugaresPecho[] = {
    "en el pecho", "en el vientre", "en las costillas", "bajo las costillas", "en el est\xF3mago"};
constexpr std::string_view lugaresCabeza[] = {
    "en la cabeza", "en la cara", "en la mand\xED" "bula", "en la oreja", "en la frente",
    "en la mejilla"};

// ---------------------------------------------------------------------------
// The words of each kind

struct Clase {
    Reglas reglas;
    // Indexed by severity - 1, like the two arrays of lists below.
    Muerte muertes[gravedades];
    // Views over the static arrays that follow, so lists may differ in length; the generator asks
    // each for its size.
    Lista golpes[gravedades];    // the blow, by severity A..E
    Lista detalles[gravedades];  // what it does, by severity
    Lista vitales;               // the places of rolls 96..100
};

// Cuts.
constexpr std::string_view corteGolpesA[] = {"Roce del filo", "Corte superficial", "Ara\xF1" "azo del acero", "Tajo flojo", "Rasgu\xF1o"};
constexpr std::string_view corteGolpesB[] = {"Corte limpio", "Tajo certero", "Cuchillada", "Corte r\xE1pido", "Tajo de rev\xE9s"};
constexpr std::string_view corteGolpesC[] = {"Tajo profundo", "Corte feroz", "Cuchillada honda", "Tajo cruzado", "Corte sesgado"};
constexpr std::string_view corteGolpesD[] = {"Tajo brutal", "Corte salvaje", "Tajo demoledor", "Cuchillada atroz", "Tajo implacable"};
constexpr std::string_view corteGolpesE[] = {"Tajo terrible", "Corte devastador", "Tajo tremendo", "Golpe de filo formidable", "Tajo despiadado"};
constexpr std::string_view corteDetallesA[] = {
    "apenas le abre la piel", "deja una l\xED" "nea roja", "corta la ropa y algo de piel",
    "el filo resbala sobre la carne", "le hace retroceder un paso", "un corte feo pero poco hondo"};
constexpr std::string_view corteDetallesB[] = {
    "la herida sangra con ganas", "le abre un corte limpio", "el filo muerde la carne",
    "le arranca un grito", "corta cuero y carne", "le deja una brecha abierta"};
constexpr std::string_view corteDetallesC[] = {
    "abre una herida honda", "el filo llega hasta el m\xFAsculo", "la sangre sale a borbotones",
    "le raja la carne de lado a lado", "se encoge de dolor", "el acero entra y sale rojo"};
constexpr std::string_view corteDetallesD[] = {
    "le abre la carne hasta el hueso", "secciona m\xFAsculo y tendones", "la sangre salpica alrededor",
    "el filo se hunde con un chasquido", "la herida es espantosa", "se tambalea entre chorros de sangre"};
constexpr std::string_view corteDetallesE[] = {
    "el filo llega al hueso y lo astilla", "la herida es atroz y no deja de sangrar",
    "le arranca carne y armadura", "su grito se oye en todo el campo",
    "el acero lo abre como a un saco", "la sangre le empapa hasta los pies"};
constexpr std::string_view corteVitales[] = {"en el cuello", "en la garganta", "en la ingle", "en la axila", "en la nuca"};

// Crushes.
constexpr std::string_view aplastaGolpesA[] = {"Golpe desviado", "Golpe flojo", "Porrazo torpe", "Golpe sordo", "Topetazo"};
constexpr std::string_view aplastaGolpesB[] = {"Golpe seco", "Porrazo", "Golpe contundente", "Trompazo", "Golpe firme"};
constexpr std::string_view aplastaGolpesC[] = {"Golpe violento", "Porrazo brutal", "Golpe aplastante", "Impacto tremendo", "Golpe rotundo"};
constexpr std::string_view aplastaGolpesD[] = {"Golpe demoledor", "Impacto brutal", "Golpe atronador", "Porrazo salvaje", "Golpe machacante"};
constexpr std::string_view aplastaGolpesE[] = {"Golpe devastador", "Impacto terrible", "Golpe arrollador", "Golpe colosal", "Impacto despiadado"};
constexpr std::string_view aplastaDetallesA[] = {
    "le sacude sin mucha fuerza", "deja un cardenal", "el golpe suena hueco",
    "le hace perder el paso", "la protecci\xF3n absorbe casi todo", "un golpe torpe pero molesto"};
constexpr std::string_view aplastaDetallesB[] = {
    "le deja sin aliento", "el golpe le hace tambalearse", "se oye un golpe seco",
    "le entumece la zona", "deja un morat\xF3n enorme", "el dolor le nubla la vista"};
constexpr std::string_view aplastaDetallesC[] = {
    "cruje algo bajo el golpe", "le hace doblarse de dolor", "el impacto lo desequilibra",
    "le hunde la protecci\xF3n", "siente crujir los huesos", "el golpe retumba en todo su cuerpo"};
constexpr std::string_view aplastaDetallesD[] = {
    "los huesos crujen con fuerza", "le aplasta la carne contra el hueso",
    "el impacto lo levanta del suelo", "queda doblado y sin aire",
    "la protecci\xF3n se abolla y se hunde", "se oye un chasquido de huesos"};
constexpr std::string_view aplastaDetallesE[] = {
    "le destroza los huesos", "el impacto lo lanza por los aires", "la carne queda hecha pulpa",
    "el golpe suena como un trueno", "lo aplasta con una fuerza brutal", "la protecci\xF3n salta en pedazos"};
constexpr std::string_view aplastaVitales[] = {"en la sien", "en el cr\xE1neo", "en la nuca", "en la garganta", "sobre el coraz\xF3n"};

// Punctures: arrows, bolts and spear points alike.
constexpr std::string_view perforaGolpesA[] = {"Pinchazo", "Roce de la punta", "Picotazo", "Punzada leve", "Pinchazo torpe"};
constexpr std::string_view perforaGolpesB[] = {"Punzada", "Pinchazo certero", "Punta que se clava", "Punta firme", "Punzada r\xE1pida"};
constexpr std::string_view perforaGolpesC[] = {"Punzada profunda", "Perforaci\xF3n limpia", "Punta certera", "Punta que se hunde", "Impacto penetrante"};
constexpr std::string_view perforaGolpesD[] = {"Perforaci\xF3n salvaje", "Punzada atroz", "Punta implacable", "Perforaci\xF3n honda", "Impacto perforante"};
constexpr std::string_view perforaGolpesE[] = {"Perforaci\xF3n devastadora", "Punzada tremenda", "Punta despiadada", "Perforaci\xF3n formidable", "Impacto que ensarta"};
constexpr std::string_view perforaDetallesA[] = {
    "la punta apenas entra", "deja un agujero peque\xF1o", "un pinchazo molesto",
    "la punta resbala sobre la protecci\xF3n", "rasga la ropa y la piel", "le hace dar un respingo"};
constexpr std::string_view perforaDetallesB[] = {
    "la punta entra un dedo", "abre un agujero que sangra", "le hace gritar de dolor",
    "la punta se clava y sale", "atraviesa la ropa y la carne", "la herida es peque\xF1" "a pero honda"};
constexpr std::string_view perforaDetallesC[] = {
    "la punta se hunde en la carne", "atraviesa el m\xFAsculo", "la herida sangra por dentro",
    "la punta toca hueso", "se clava hondo y tiembla", "el dolor le corta la respiraci\xF3n"};
constexpr std::string_view perforaDetallesD[] = {
    "lo atraviesa de lado a lado", "perfora m\xFAsculo y hueso", "la herida sangra sin parar",
    "la punta se hunde hasta el fondo", "se clava con sa\xF1" "a", "el dolor le dobla las rodillas"};
constexpr std::string_view perforaDetallesE[] = {
    "la punta sale por el otro lado", "perfora todo lo que encuentra", "la herida es un pozo de sangre",
    "rompe hueso y sale por detr\xE1s", "lo deja clavado en el sitio", "queda ensartado y sin aliento"};
constexpr std::string_view perforaVitales[] = {"en el ojo", "en el coraz\xF3n", "en la garganta", "en la sien", "en el cuello"};

// Deaths of severities D and E; A to C never kill.
constexpr Muerte muerteD(int desde) { return {desde, 100, 3, 2, 0}; }
// The countdown ends at 95 and instant death starts at 96, the first roll of the zone `vital`, so
// every E there kills on the spot. `desde` sets where the countdown begins: for cuts, roll 88
// gives 2 + 7 = 9 rounds and roll 95 gives 2.
constexpr Muerte muerteE(int desde) { return {desde, 95, 2, 1, 96}; }

// The numbers stand in the order of the fields of Reglas. Bleeding starts early and stun late:
// severity E at roll 100, intensity 180, bleeds (180 - 20) / 20 = 8 and stuns (180 - 90) / 35 = 2
// rounds.
constexpr Clase claseCorte = {
    {20, 2, 1, 20, 20, 20, 90, 35, 60, 35, 40, 30, 20},
    {{}, {}, {}, muerteD(97), muerteE(88)},
    {corteGolpesA, corteGolpesB, corteGolpesC, corteGolpesD, corteGolpesE},
    {corteDetallesA, corteDetallesB, corteDetallesC, corteDetallesD, corteDetallesE},
    corteVitales,
};
// At the same intensity of 180 a crush stuns (180 - 30) / 20 = 7 rounds and bleeds (180 - 100) /
// 40 = 2. Bleeding first shows at intensity 140, which severities A and B cannot reach.
constexpr Clase claseAplastamiento = {
    {20, 2, 1, 18, 100, 40, 30, 20, 50, 30, 30, 20, 20},
    {{}, {}, {}, muerteD(96), muerteE(86)},
    {aplastaGolpesA, aplastaGolpesB, aplastaGolpesC, aplastaGolpesD, aplastaGolpesE},
    {aplastaDetallesA, aplastaDetallesB, aplastaDetallesC, aplastaDetallesD, aplastaDetallesE},
    aplastaVitales,
};
// Losing the parry starts at 30 with a step of 25, so intensity 180 gives 6 rounds against 3 for a
// cut. The countdowns also begin at lower rolls than in the other kinds: 95 for D and 84 for E.
constexpr Clase clasePerforacion = {
    {20, 2, 1, 20, 40, 25, 70, 30, 30, 25, 30, 40, 25},
    {{}, {}, {}, muerteD(95), muerteE(84)},
    {perforaGolpesA, perforaGolpesB, perforaGolpesC, perforaGolpesD, perforaGolpesE},
    {perforaDetallesA, perforaDetallesB, perforaDetallesC, perforaDetallesD, perforaDetallesE},
    perforaVitales,
};

// Of the eight zones, `vital` alone depends on the kind of blow. It is reached through `default`,
// so a new zone without its own case would take the vital places.
Lista lugares(const Clase& clase, Zona zona) {
    switch (zona) {
        case roce: return lugaresRoce;
        case piernas: return lugaresPiernas;
        case brazoEscudo: return lugaresBrazoEscudo;
        case tronco: return lugaresTronco;
        case brazoArma: return lugaresBrazoArma;
        case pecho: return lugaresPecho;
        case cabeza: return lugaresCabeza;
        default: return clase.vitales;
    }
}

// Whether the numbers bear a consequence out, so the text never promises what
// the entry does not do: an unconscious enemy is stunned for many rounds or
// dying, a useless limb or a broken bone leaves a lasting penalty, a fall or a
// dropped weapon costs at least a round of stun or of parrying.
constexpr int aturdidoInconsciente = 6;
// The modifier is never positive, so <= asks for a penalty at least that large. For
// unconsciousness a death of either sort will do in place of the rounds of stun, since muereEn is
// -1 when there is none.
constexpr bool concuerda(int efecto, const Efectos& e) {
    switch (efecto) {
        case inconsciente: return e.aturdido >= aturdidoInconsciente || e.muereEn >= 0;
        case miembroInutil: return e.modificador <= -20;
        case huesoRoto: return e.modificador <= -10;
        case derribado:
        case sueltaArma: return e.aturdido >= 1 || e.sinParar >= 1;
        default: return true;
    }
}

// What the blow does beyond the numbers, by where it lands: the worst
// consequence the place allows and the numbers bear out. `alta`: the upper
// half of the zone's rolls, the worse half.
int efectoAdicional(TipoCritico tipo, Zona zona, int g, bool alta, const Efectos& e) {
    const bool aplasta = tipo == aplastamiento;
    struct Candidato {
        bool posible;
        int efecto;
    };
    // Unused slots keep `posible` false and are passed over. In each zone the candidates must
    // stand worst first, because the loop below returns the first one that is both allowed and
    // borne out.
    Candidato candidatos[3] = {};
    switch (zona) {
        case piernas:
            // A crush of severity E shows the step from one candidate to the next. Roll 14 opens
            // the upper half of the legs with intensity 94 and a modifier of -15: too little for a
            // useless limb, enough for a broken bone. Roll 20 reaches intensity 100 and -20, so
            // the leg is useless.
            candidatos[0] = {g >= 4 && alta, miembroInutil};
            candidatos[1] = {aplasta && g >= 3 && alta, huesoRoto};
            candidatos[2] = {g >= 3, derribado};
            break;
        case brazoEscudo:
            candidatos[0] = {g >= 4 && alta, miembroInutil};
            candidatos[1] = {aplasta && g >= 3, huesoRoto};
            break;
        case tronco: candidatos[0] = {aplasta && g >= 4, derribado}; break;
        case brazoArma:
            // For a cut of severity D, roll 58 is still in the lower half and the weapon is
            // dropped, as sinParar is (118 - 60) / 35 = 1. Roll 59 is in the upper half, and its
            // modifier of -20 makes the arm useless.
            candidatos[0] = {g >= 4 && alta, miembroInutil};
            candidatos[1] = {aplasta && g >= 3 && alta, huesoRoto};
            candidatos[2] = {g >= 2, sueltaArma};
            break;
        case pecho:
            candidatos[0] = {aplasta && g >= 3, huesoRoto};
            candidatos[1] = {g >= 4, derribado};
            break;
        case cabeza:
            // A crush of severity D at roll 89 has intensity 149 and 5 rounds of stun, so it falls
            // through to the knockdown; roll 90 brings the sixth round and the enemy is
            // unconscious.
            candidatos[0] = {aplasta && g >= 4, inconsciente};
            candidatos[1] = {g >= 4, derribado};
            break;
        case vital: candidatos[0] = {aplasta && g >= 3, inconsciente}; break;
        default: break;
    }
    for (const Candidato& k : candidatos)
        if (k.posible && concuerda(k.efecto, e)) return k.efecto;
    return ninguno;
}

std::string_view consecuencia(int efecto, Zona zona) {
    switch (efecto) {
        case sueltaArma: return "Suelta el arma.";
        case derribado: return "Cae derribado.";
        case miembroInutil:
            return zona == piernas       ? "La pierna queda in\xFAtil."
                   : zona == brazoArma   ? "El brazo del arma queda in\xFAtil."
                                         : "El brazo del escudo queda in\xFAtil.";
        case huesoRoto:
            // The last branch serves the chest, the one other zone where efectoAdicional breaks
            // bones, hence the ribs. A broken bone in a further zone would need its own text here.
            return zona == piernas       ? "Le rompe la pierna."
                   : zona == brazoArma   ? "Le rompe el brazo del arma."
                   : zona == brazoEscudo ? "Le rompe el brazo del escudo."
                                         : "Le rompe varias costillas.";
        case inconsciente: return "Queda inconsciente.";
        default: return {};
    }
}

// ---------------------------------------------------------------------------
// Writing the entries

// A short text built in place; it never allocates, and never grows past what
// the console keeps of a critical (250 characters).
class Texto {
public:
    // Cuts off what does not fit instead of failing. `largo` never exceeds `capacidad`, so the
    // unsigned subtraction cannot wrap, and once the buffer is full further pieces add nothing.
    void poner(std::string_view s) noexcept {
        const std::size_t n = s.size() < capacidad - largo ? s.size() : capacidad - largo;
        std::memcpy(datos + largo, s.data(), n);
        largo += n;
    }
    void numero(int valor) noexcept {
        // Sixteen characters hold any 32-bit int with its sign, so to_chars has room and its error
        // code is not looked at.
        char cifras[16];
        const auto r = std::to_chars(cifras, cifras + sizeof cifras, valor);
        poner(std::string_view(cifras, static_cast<std::size_t>(r.ptr - cifras)));
    }
    // A fresh malloc'd copy for the console, which frees it.
    char* copia() const noexcept {
        // One byte more than `largo`, for the closing zero that `datos` does not hold. When memory
        // runs out the entry keeps its numbers and gets a null text.
        char* p = static_cast<char*>(std::malloc(largo + 1));
        if (p == nullptr) return nullptr;
        std::memcpy(p, datos, largo);
        p[largo] = '\0';
        return p;
    }

private:
    static constexpr std::size_t capacidad = 250;
    // Not initialised: the first `largo` bytes alone mean anything.
    char datos[capacidad];
    std::size_t largo = 0;
};

// A negative value writes nothing, so an entry without death says nothing of it.
void ponerMuerte(Texto& t, int muere) {
    if (muere == 0) {
        t.poner(" Muere en el acto.");
    } else if (muere > 0) {
        t.poner(" Morir\xE1 en ");
        t.numero(muere);
        t.poner(muere == 1 ? " asalto." : " asaltos.");
    }
}

void ponerResumen(Texto& t, const Efectos& e) {
    // Each piece brings its own leading space or semicolon, so parts left out for being zero leave
    // no gap; the hits are always written. Cut C at roll 50 ends with " +16 PV; sangra 3; debe
    // parar 1; -15 a la BO.", the minus sign coming from numero.
    t.poner(" +");
    t.numero(e.pv);
    t.poner(" PV");
    const struct {
        std::string_view nombre;
        int valor;
    } partes[] = {{"; sangra ", e.hemorragia},
                  {"; aturdido ", e.aturdido},
                  {"; sin parar ", e.sinParar},
                  {"; debe parar ", e.debeParar}};
    for (const auto& p : partes) {
        if (p.valor == 0) continue;
        t.poner(p.nombre);
        t.numero(p.valor);
    }
    if (e.modificador != 0) {
        t.poner("; ");
        t.numero(e.modificador);
        t.poner(" a la BO");
    }
    t.poner(".");
}

void escribir(TipoContenidoCritico& c, const Texto& t, const Efectos& e, int efecto) {
    // Hands the new copy to the entry without freeing an earlier text, so an entry must not be
    // written twice. The numbers below come from the same `e` the text was made from, which keeps
    // the two in step.
    c.texto = t.copia();
    c.puntosVida = e.pv;
    c.asaltosAturdido = e.aturdido;
    c.asaltosSinParar = e.sinParar;
    c.asaltosDebeParar = e.debeParar;
    c.hemorragia = e.hemorragia;
    c.modificador = e.modificador;
    c.muereEn = e.muereEn;
    c.efectoAdicional = efecto;
}

// Wraps the index around the list, so callers can pass running sums. `indice` must not be
// negative, as the cast would make it huge, and the list must not be empty, as the remainder would
// divide by zero.
std::string_view elegir(Lista lista, int indice) { return lista[static_cast<std::size_t>(indice) % lista.size()]; }

// Whatever is neither a crush nor a puncture, sinCritico included, gets the cuts.
const Clase& clase(TipoCritico tipo) {
    switch (tipo) {
        case aplastamiento: return claseAplastamiento;
        case perforacion: return clasePerforacion;
        default: return claseCorte;
    }
}

// ---------------------------------------------------------------------------
// Large creatures: five columns of weapon quality by rolls 1..251

enum ZonaGC { rebote, extremidades, flanco, cuello, vientre, testa, corazon, numZonasGC };
// Bound by the same rule as `tramos`: in the order of ZonaGC, without gaps or overlaps, here from
// 1 to 251.
constexpr Tramo tramosGC[numZonasGC] = {{1, 25},    {26, 75},   {76, 125}, {126, 170},
                                        {171, 210}, {211, 235}, {236, 251}};

constexpr std::string_view gcLugaresRebote[] = {
    "contra las escamas", "en la piel endurecida", "contra el caparaz\xF3n", "en la punta de una garra",
    "en el lomo acorazado", "contra un cuerno"};
constexpr std::string_view gcLugaresExtremidades[] = {
    "en la pata delantera", "en la pata trasera", "en una garra", "en el ala", "en la cola", "en el corvej\xF3n"};
constexpr std::string_view gcLugaresFlanco[] = {
    "en el flanco", "en el lomo", "en la grupa", "en el costado", "entre las costillas", "en la espalda"};
constexpr std::string_view gcLugaresCuello[] = {
    "en el cuello", "en la cruz", "en el hombro", "en la base del ala", "en la papada", "en la nuca"};
constexpr std::string_view gcLugaresVientre[] = {
    "en el vientre", "en el pecho", "en la panza", "bajo las escamas del vientre", "en la ingle",
    "en el estern\xF3n"};
constexpr std::string_view gcLugaresTesta[] = {
    "en la cabeza", "en el hocico", "en la mand\xED" "bula", "en la frente", "en la oreja",
    "en la base de un cuerno"};
constexpr std::string_view gcLugaresCorazon[] = {
    "en el ojo", "en la garganta", "en el coraz\xF3n", "en la sien", "en las fauces abiertas",
    "en la base del cr\xE1neo"};
// Indexed directly by zone in generarCriticosGC, so the order must follow ZonaGC.
constexpr Lista gcLugares[numZonasGC] = {gcLugaresRebote, gcLugaresExtremidades, gcLugaresFlanco,
                                         gcLugaresCuello, gcLugaresVientre,      gcLugaresTesta,
                                         gcLugaresCorazon};

constexpr std::string_view gcGolpesNormal[] = {"Golpe", "Acometida", "Embate", "Arremetida", "Golpe decidido"};
constexpr std::string_view gcGolpesMagica[] = {
    "Golpe encantado", "Embate del arma m\xE1gica", "Golpe de acero hechizado", "Acometida m\xE1gica",
    "Golpe r\xFAnico"};
constexpr std::string_view gcGolpesMithril[] = {
    "Golpe de mithril", "Tajo de mithril", "Embate del mithril", "Acometida de mithril",
    "Golpe del metal ligero"};
constexpr std::string_view gcGolpesSagrada[] = {
    "Golpe sagrado", "Embate bendito", "Golpe consagrado", "Acometida santa", "Golpe de luz sagrada"};
constexpr std::string_view gcGolpesExterm[] = {
    "Golpe exterminador", "Embate de perdici\xF3n", "Golpe del arma matabestias", "Acometida implacable",
    "Golpe certero de exterminio"};
// Indexed by column - 1 and so tied to the order of muertesGC: a list moved here alone would give
// one column the deaths of another.
constexpr Lista gcGolpes[columnasGC] = {gcGolpesNormal, gcGolpesMagica, gcGolpesMithril, gcGolpesSagrada,
                                        gcGolpesExterm};

// Details by intensity, in five tiers of 85 points.
constexpr std::string_view gcDetalles0[] = {
    "la bestia apenas lo nota", "el golpe rebota en su piel dura", "le arranca unas escamas",
    "la criatura gru\xF1" "e, molesta", "solo consigue enfurecerla", "un ara\xF1" "azo sin importancia"};
constexpr std::string_view gcDetalles1[] = {
    "la bestia ruge de dolor", "abre una herida que humea", "la criatura retrocede un paso",
    "la sangre oscura empieza a manar", "la bestia se revuelve furiosa", "el arma se hunde en la carne"};
constexpr std::string_view gcDetalles2[] = {
    "la herida es honda y sangra mucho", "la bestia se tambalea", "el arma atraviesa escamas y carne",
    "un chorro de sangre negra salpica el suelo", "la criatura a\xFAlla y pierde el paso",
    "el golpe la hace encogerse"};
constexpr std::string_view gcDetalles3[] = {
    "la herida es terrible", "el arma llega hasta el hueso", "la bestia se derrumba un instante",
    "un rugido de agon\xED" "a llena el aire", "la criatura vacila, malherida",
    "la carne se abre de par en par"};
constexpr std::string_view gcDetalles4[] = {
    "el arma la hiere en lo m\xE1s hondo", "la bestia convulsiona de dolor",
    "la herida parece no tener fondo", "su rugido se quiebra en un estertor",
    "el arma brilla dentro de la herida", "la criatura se estremece entera"};
constexpr Lista gcDetalles[] = {gcDetalles0, gcDetalles1, gcDetalles2, gcDetalles3, gcDetalles4};
// Intensity runs from 1 to 251 + 40 * 4 = 411, and (411 - 1) / 85 is 4, so the five lists just
// cover it.
constexpr int gcPuntosPorNivel = 85;

// The same fields as for the weapon kinds, stretched over intensities up to 411. Column 5 at roll
// 251 gets 15 + 37 = 52 hits, bleeding 8, 4 rounds of stun, 3 without parry and a modifier of -50.
constexpr Reglas reglasGC = {40, 3, 1, 40, 60, 40, 150, 60, 190, 70, 80, 40, 37};
// Only the strong columns kill: Mithril with a countdown at the very top,
// Sagrada and Exterm. also outright.
constexpr Muerte muertesGC[columnasGC] = {
    {}, {}, {246, 251, 2, 1, 0}, {236, 250, 2, 1, 251}, {221, 245, 2, 1, 246}};

// Each zone has at most one consequence, and if the numbers do not bear it out there is no milder
// one to fall back on. In column 4 a limb hit at roll 67 has intensity 187 and a modifier of -15,
// so nothing is added; roll 68 reaches -20 and the limb is useless.
int efectoAdicionalGC(ZonaGC zona, int columna, bool alta, const Efectos& e) {
    int efecto = ninguno;
    switch (zona) {
        case extremidades: efecto = columna >= 3 && alta ? miembroInutil : ninguno; break;
        case flanco: efecto = columna >= 3 && alta ? huesoRoto : ninguno; break;
        case vientre: efecto = columna >= 4 ? derribado : ninguno; break;
        // Stun peaks at 4 rounds in this table, short of the six that concuerda asks, so here
        // unconsciousness rests on a countdown. Column 5 at roll 224, where the upper half begins,
        // has one of 2 + 21 = 23 rounds, cut to 12.
        case testa: efecto = columna >= 4 && alta ? inconsciente : ninguno; break;
        default: break;
    }
    return concuerda(efecto, e) ? efecto : ninguno;
}

std::string_view consecuenciaGC(int efecto) {
    switch (efecto) {
        case derribado: return "La bestia se desploma.";
        case miembroInutil: return "El miembro herido queda in\xFAtil.";
        case huesoRoto: return "Le rompe varias costillas.";
        case inconsciente: return "Queda sin sentido.";
        default: return {};
    }
}

// Adds the space, the colon and the full stop itself, so the word lists must not carry them at
// their ends.
void ponerFrase(Texto& t, std::string_view golpe, std::string_view lugar, std::string_view detalle) {
    t.poner(golpe);
    t.poner(" ");
    t.poner(lugar);
    t.poner(": ");
    t.poner(detalle);
    t.poner(".");
}

void ponerConsecuencia(Texto& t, std::string_view frase) {
    // Returns before the space is written, so an entry without consequence gets no double space.
    if (frase.empty()) return;
    t.poner(" ");
    t.poner(frase);
}

}  // namespace

// Fills one table entry by entry, each worked out on its own from severity, zone and roll. Every
// text is allocated anew and the old pointer overwritten, so the table passed in must hold no
// texts still to be freed.
void generarCriticos(TipoCritico tipo, TipoTablaCritico& tabla) noexcept {
    const Clase& k = clase(tipo);
    for (int g = 1; g <= gravedades; ++g) {
        for (int z = roce; z < numZonas; ++z) {
            const Zona zona = static_cast<Zona>(z);
            const Tramo tramo = tramos[z];
            const Lista sitios = lugares(k, zona);
            const int ancho = tramo.hasta - tramo.desde + 1;
            for (int r = tramo.desde; r <= tramo.hasta; ++r) {
                // Within a zone the pair (place, detail) never repeats: the place
                // turns with every roll, the detail with every round of places,
                // and the blow with both.
                const int i = r - tramo.desde;
                const int n = static_cast<int>(sitios.size());
                const Efectos e = efectos(k.reglas, k.muertes[g - 1], g, r);
                // Instant death leaves out any further consequence, in the text and in the stored
                // number. `2 * i >= ancho` marks the upper half; in a zone of 15 rolls the middle
                // one, i = 7, still counts as lower.
                const int efecto = e.muereEn == 0 ? ninguno : efectoAdicional(tipo, zona, g, 2 * i >= ancho, e);
                Texto t;
                // Cut C at roll 50: the trunk is z = 3 and starts at 33, so i = 17, n = 5 and i /
                // n = 3. Blow 23 % 5 = 3, place 17 % 5 = 2 and detail 6 % 6 = 0 give "Tajo cruzado
                // en la espalda: abre una herida honda." Without i / n in the blow, five places
                // and five blows would turn together and each place would always bring the same
                // blow.
                ponerFrase(t, elegir(k.golpes[g - 1], i + i / n + z), elegir(sitios, i),
                           elegir(k.detalles[g - 1], i / n + z));
                ponerConsecuencia(t, consecuencia(efecto, zona));
                ponerMuerte(t, e.muereEn);
                ponerResumen(t, e);
                escribir(tabla.entradas[indiceCritico(g, r)], t, e, efecto);
            }
        }
    }
}

// Follows the same path as generarCriticos, with the column in place of the severity, and likewise
// needs a table that holds no texts. The details are the difference: they depend on intensity, so
// a strong weapon on a low roll can share them with a weak weapon on a high one.
void generarCriticosGC(TipoTablaCriticoGC& tabla) noexcept {
    for (int c = 1; c <= columnasGC; ++c) {
        for (int z = rebote; z < numZonasGC; ++z) {
            const ZonaGC zona = static_cast<ZonaGC>(z);
            const Tramo tramo = tramosGC[z];
            const Lista sitios = gcLugares[z];
            const int n = static_cast<int>(sitios.size());
            const int ancho = tramo.hasta - tramo.desde + 1;
            for (int r = tramo.desde; r <= tramo.hasta; ++r) {
                const int i = r - tramo.desde;
                const Efectos e = efectos(reglasGC, muertesGC[c - 1], c, r);
                const int intensidad = r + reglasGC.pasoIntensidad * (c - 1);
                // The - 1 makes the tiers begin at 1, 86, 171, 256 and 341. Column 3 at roll 100
                // has intensity 180, so 179 / 85 = 2 picks the middle list.
                const int nivel = (intensidad - 1) / gcPuntosPorNivel;
                const Lista detalles = gcDetalles[nivel < 4 ? nivel : 4];
                const int efecto = e.muereEn == 0 ? ninguno : efectoAdicionalGC(zona, c, 2 * i >= ancho, e);
                Texto t;
                // Six places by six details run out after 36 rolls, and two zones are 50 wide, so
                // a pair can come back. The blow then tells the two apart: 36 rolls later its
                // index is 36 + 6 = 42 higher, which in a list of five is another word.
                ponerFrase(t, elegir(gcGolpes[c - 1], i + i / n), elegir(sitios, i), elegir(detalles, i / n + z));
                ponerConsecuencia(t, consecuenciaGC(efecto));
                ponerMuerte(t, e.muereEn);
                ponerResumen(t, e);
                escribir(tabla.entradas[indiceCriticoGC(c, r)], t, e, efecto);
            }
        }
    }
}

}  // namespace quelvard::tablas
