/*
 * Drives the group wizard the way its window would, one page at a time, and checks both the pages
 * handed back and the slots behind them. iniciar sets the group size and fills every slot with a
 * placeholder, siguiente stores the page it is given and returns the next one, and anterior steps
 * back and rebuilds a page from its slot. An empty result means there is no page to move to.
 * grupoParaGuardar then yields the group that goes to disk, with the level added to each stored
 * name.
 */
#include "files/asistente_grupo.h"

#include <gtest/gtest.h>

#include "files/archivo_grupo.h"
#include "tests/comun/carpeta_temporal.h"

using namespace quelvard;

namespace {

// Fields not set here keep the PaginaPNJ defaults. The default PV of 20 differs from a blank
// page's 1, so a stored page can be told from an untouched one.
PaginaPNJ pagina(std::string raza, std::int32_t nivel, std::int32_t pv = 20) {
    PaginaPNJ p;
    p.raza = std::move(raza);
    p.nivel = nivel;
    p.pv = pv;
    return p;
}

// A placeholder is told from a stored character mainly by vivo being off, since storing a page
// turns it on.
bool esMarcadorAsistente(const TipoEnemigo& e) {
    return e.descripcion == marcaVacio && e.pv == 1 && e.pvMax == 1 && e.ta == 1 && e.muereEn == -1 &&
           !activa(e.vivo) && activa(e.aturdible) && activa(e.sufreHemorragias) && !activa(e.escudo);
}

}  // namespace

TEST(Asistente, LaPrimeraPaginaMuestraElMarcadorYElTituloConAcento) {
    AsistenteGrupo a;
    const PaginaPNJ p = a.iniciar(3);
    EXPECT_EQ(p, PaginaPNJ{});  // empty description, PV 1, TA 1, "Sin Arma", stun and bleeding ticked
    // The text is Latin-1, one byte per accented letter. After iniciar the title carries the byte
    // B4, while the titles set by moving between pages carry a backtick, so the two spellings are
    // compared exactly.
    EXPECT_EQ(a.titulo(), "PNJ\xB4s n\xFAmero 1 de 3");
    EXPECT_FALSE(a.terminarHabilitado());
    for (int n = 1; n <= numRanuras; ++n) EXPECT_TRUE(esMarcadorAsistente(a.getGrupoNuevo()[n])) << n;
}

TEST(Asistente, OrcoOrcoTrollLlegaAlArchivo) {
    AsistenteGrupo a;
    a.iniciar(3);
    PaginaPNJ orco = pagina("Orco", 3, 35);
    orco.ta = 9;
    orco.armaPrinc = 7;  // "Cimitarra" in the list, code 18
    orco.armaSec = 1;    // "Arco Corto", code 9
    orco.boPrinc = 45;
    orco.boSec = 30;
    orco.bd = 15;
    orco.bdFija = 5;
    orco.escudo = true;

    auto siguiente = a.siguiente(orco);
    ASSERT_TRUE(siguiente);
    EXPECT_EQ(*siguiente, PaginaPNJ{});
    EXPECT_EQ(a.titulo(), "PNJ`s n\xFAmero 2 de 3");
    // The same page twice is valid: equal names are kept in two slots, not merged or numbered.
    ASSERT_TRUE(a.siguiente(orco));
    EXPECT_EQ(a.titulo(), "PNJ`s n\xFAmero 3 de 3");
    PaginaPNJ troll = pagina("Troll", 12, 150);
    troll.gc = true;
    EXPECT_FALSE(a.siguiente(troll));  // last page stored: the screen keeps it
    EXPECT_EQ(a.titulo(), "PNJ`s n\xFAmero 3 de 3");
    EXPECT_TRUE(a.terminarHabilitado());
    // The position runs one past the last page once all are stored, here 4 of 3, while the title
    // stays at 3.
    EXPECT_EQ(a.getPnjActual(), 4);

    prueba::CarpetaTemporal carpeta;
    // An ErrorES is true when something failed, so ASSERT_FALSE means the write succeeded.
    ASSERT_FALSE(escribirArchivoGrupo(carpeta / "g.pnj", a.grupoParaGuardar()));
    TipoGrupo g{};
    ASSERT_FALSE(leerArchivoGrupo(carpeta / "g.pnj", g));
    EXPECT_EQ(g[1].descripcion.ver(), "Orco Nivel 3");
    EXPECT_EQ(g[2].descripcion.ver(), "Orco Nivel 3");
    EXPECT_EQ(g[3].descripcion.ver(), "Troll Nivel 12");
    // These fields have no entry of their own on the page: storing it fills them from the maximum
    // PV, main attack, defence and main weapon.
    for (int k = 1; k <= 3; ++k) {
        const TipoEnemigo& e = g[k];
        EXPECT_TRUE(activa(e.vivo)) << k;
        EXPECT_EQ(e.pvMax, e.pv);
        EXPECT_EQ(e.bo, e.boPrinc);
        EXPECT_EQ(e.bdAtaque, e.bd);
        EXPECT_EQ(e.armaActual, e.armaPrinc);
        EXPECT_EQ(e.muereEn, -1);
    }
    EXPECT_EQ(g[1].pv, 35);
    EXPECT_EQ(g[1].ta, 9);
    EXPECT_EQ(g[1].armaPrinc, 18);
    EXPECT_EQ(g[1].armaSec, 9);
    EXPECT_EQ(g[1].bo, 45);
    EXPECT_EQ(g[1].boSec, 30);
    EXPECT_EQ(g[1].bdAtaque, 15);
    EXPECT_EQ(g[1].bdFija, 5);
    EXPECT_TRUE(activa(g[1].escudo));
    EXPECT_TRUE(activa(g[3].criticosGC));
    EXPECT_FALSE(activa(g[1].criticosGC));
    // Slots beyond the group size must come back from the file as placeholders, not as zeros.
    for (int n = 4; n <= numRanuras; ++n) EXPECT_TRUE(esMarcadorAsistente(g[n])) << n;
}

TEST(Asistente, UnGrupoDeUnoHabilitaTerminarAlPrimerSiguiente) {
    AsistenteGrupo a;
    a.iniciar(1);
    EXPECT_EQ(a.titulo(), "PNJ\xB4s n\xFAmero 1 de 1");
    EXPECT_FALSE(a.siguiente(pagina("Lobo", 2)));
    EXPECT_TRUE(a.terminarHabilitado());
    EXPECT_EQ(a.titulo(), "PNJ\xB4s n\xFAmero 1 de 1");
    EXPECT_FALSE(a.siguiente(pagina("Otro", 9)));  // nothing left to store
    EXPECT_EQ(a.grupoParaGuardar()[1].descripcion.ver(), "Lobo Nivel 2");
}

TEST(Asistente, ElSufijoDeNivelSeCortaATreintaCaracteres) {
    struct Caso {
        std::string raza;
        std::int32_t nivel;
        std::string esperado;
    };
    // " Nivel " takes 7 characters, so 21 + 7 + 3 digits makes 31 and loses one, while 23 + 7
    // fills all 30 and leaves no room for the 5.
    const std::string r21(21, 'x'), r23(23, 'y'), r40(40, 'z');
    const Caso casos[] = {
        {r21, 100, r21 + " Nivel 10"},          // 31 characters: the last digit goes
        {r23, 5, r23 + " Nivel "},              // no digit remains
        {r40, 1, std::string(30, 'z')},          // the description itself was cut when stored
        {"", 4, " Nivel 4"},                     // an empty description is accepted
        {"Orco", -2, "Orco Nivel -2"},
    };
    for (const Caso& c : casos) {
        AsistenteGrupo a;
        a.iniciar(1);
        a.siguiente(pagina(c.raza, c.nivel));
        EXPECT_EQ(a.grupoParaGuardar()[1].descripcion.ver(), c.esperado) << c.raza;
    }
}

TEST(Asistente, AnteriorDescartaLoEscrito) {
    AsistenteGrupo a;
    a.iniciar(3);
    EXPECT_FALSE(a.anterior());  // page 1: nothing happens
    EXPECT_EQ(a.titulo(), "PNJ\xB4s n\xFAmero 1 de 3");

    const PaginaPNJ uno = pagina("Orco", 3);
    a.siguiente(uno);
    const auto atras = a.anterior();  // what was typed on page 2 is never given to the wizard
    ASSERT_TRUE(atras);
    // The whole page survives the trip through the slot, and the name comes back without its
    // level.
    EXPECT_EQ(*atras, uno);
    EXPECT_EQ(a.titulo(), "PNJ`s n\xFAmero 1 de 3");
    const auto dos = a.siguiente(uno);
    ASSERT_TRUE(dos);
    EXPECT_EQ(*dos, PaginaPNJ{});

    a.siguiente(pagina("Lobo", 1));
    a.siguiente(pagina("Troll", 12));
    ASSERT_TRUE(a.terminarHabilitado());
    // Going back from the finished state moves from position 4 to 3, so the last page is shown
    // again and not the one before it.
    const auto ultima = a.anterior();  // back from the finished state: the last page as stored
    ASSERT_TRUE(ultima);
    EXPECT_EQ(ultima->raza, "Troll");
    EXPECT_EQ(ultima->nivel, 12);
    EXPECT_FALSE(a.terminarHabilitado());
    EXPECT_EQ(a.titulo(), "PNJ`s n\xFAmero 3 de 3");
}

TEST(Asistente, GuardarDosVecesAnyadeElNivelUnaSolaVez) {
    AsistenteGrupo a;
    a.iniciar(2);
    a.siguiente(pagina("Orco", 3));
    a.siguiente(pagina("Troll", 12));
    const TipoGrupo primero = a.grupoParaGuardar();  // the save dialog was cancelled
    const TipoGrupo segundo = a.grupoParaGuardar();
    EXPECT_EQ(segundo[1].descripcion.ver(), "Orco Nivel 3");
    EXPECT_EQ(segundo[2].descripcion.ver(), "Troll Nivel 12");
    EXPECT_EQ(codificarGrupo(primero), codificarGrupo(segundo));
    // The suffix goes on a copy. Added to the wizard's own group, a second save would give "Orco
    // Nivel 3 Nivel 3".
    EXPECT_EQ(a.getGrupoNuevo()[1].descripcion.ver(), "Orco");
}

TEST(Asistente, LosNivelesSobrevivenAOtraEjecucion) {
    AsistenteGrupo a;
    a.iniciar(2);
    a.siguiente(pagina("Orco", 5));
    a.siguiente(pagina("Troll", 7));

    // Starting again on the same object resets the slots but not the levels, which are kept by
    // page number.
    PaginaPNJ p = a.iniciar(3);
    PaginaPNJ esperada;
    esperada.nivel = 5;
    EXPECT_EQ(p, esperada);  // the placeholder's values, the level remembered
    const auto dos = a.siguiente(pagina("Lobo", 5));
    ASSERT_TRUE(dos);
    EXPECT_EQ(dos->nivel, 7);
    EXPECT_EQ(dos->raza, "");
    const auto tres = a.siguiente(*dos);
    ASSERT_TRUE(tres);
    // The first run had only two pages, so no level was ever stored for the third.
    EXPECT_EQ(tres->nivel, 0);
    EXPECT_EQ(a.nivel(2), 7);
}

TEST(Asistente, LosCamposSeLimitanComoLosDeLaVentana) {
    struct Caso {
        std::int32_t pv, ta, pvEsperado, taEsperado;
    };
    // PV is held to 1..2000 and TA to 1..20; the last case sits on both upper limits and must pass
    // unchanged.
    const Caso casos[] = {{0, 0, 1, 1}, {5000, 25, 2000, 20}, {-7, -3, 1, 1}, {2000, 20, 2000, 20}};
    for (const Caso& c : casos) {
        AsistenteGrupo a;
        a.iniciar(1);
        PaginaPNJ p = pagina("Orco", 1, c.pv);
        p.ta = c.ta;
        p.bd = -40;  // fields without limits take negatives
        a.siguiente(p);
        const TipoEnemigo& e = a.getGrupoNuevo()[1];
        EXPECT_EQ(e.pv, c.pvEsperado);
        EXPECT_EQ(e.pvMax, c.pvEsperado);
        EXPECT_EQ(e.ta, c.taEsperado);
        EXPECT_EQ(e.bd, -40);
    }
}

// A page holds positions in the weapon list and a slot holds weapon codes, so siguiente translates
// one way and anterior the other.
TEST(Asistente, LasArmasPasanPorLosCodigosYVuelven) {
    AsistenteGrupo a;
    a.iniciar(2);
    PaginaPNJ p = pagina("Enano", 4);
    p.armaPrinc = 19;  // "Maza"
    p.armaSec = 10;    // "Espada Bastarda"
    a.siguiente(p);
    EXPECT_EQ(a.getGrupoNuevo()[1].armaPrinc, 16);
    EXPECT_EQ(a.getGrupoNuevo()[1].armaActual, 16);
    EXPECT_EQ(a.getGrupoNuevo()[1].armaSec, 1);
    const auto atras = a.anterior();
    ASSERT_TRUE(atras);
    EXPECT_EQ(atras->armaPrinc, 19);
    EXPECT_EQ(atras->armaSec, 10);

    p.armaPrinc = 25;  // no such list position
    // After anterior the wizard is on page 1 again, so this overwrites slot 1; a position outside
    // the list becomes code 0.
    a.siguiente(p);
    EXPECT_EQ(a.getGrupoNuevo()[1].armaPrinc, 0);
}

TEST(Asistente, NumeroDePNJsEntreUnoYOcho) {
    EXPECT_EQ(limitarNumPNJs(12), 8);
    EXPECT_EQ(limitarNumPNJs(0), 1);
    EXPECT_EQ(limitarNumPNJs(-5), 1);
    EXPECT_EQ(limitarNumPNJs(3), 3);
    // The limit must apply before any narrowing: cut to 32 bits this value would be -1 and give 1
    // instead of 8.
    EXPECT_EQ(limitarNumPNJs(INT64_MAX), 8);
    AsistenteGrupo a;
    // iniciar limits the number itself, so a caller may pass it unchecked.
    a.iniciar(12);
    EXPECT_EQ(a.getTotalPNJs(), 8);
}
