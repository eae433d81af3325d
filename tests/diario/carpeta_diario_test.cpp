// The folder of stores, without Qt: which unfinished fight is offered, what
// is set aside as ".danada" with a message, what is left alone, what is
// removed; a store of the first version migrated; and a store that cannot go
// on replaced by a new one that holds the console whole.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "diario/carpeta_diario.h"
#include "diario/textos.h"
#include "sesion_diario.h"
#include "tests/comun/otro_usuario.h"

using namespace quelvard;
using namespace quelvard::prueba;

namespace {

namespace fs = std::filesystem;

// Locks in memory; `ajenos` are held by other running consoles.
class CerrojosPrueba : public Cerrojos {
public:
    std::set<std::string> ajenos;
    std::set<std::string> tomados;

    std::unique_ptr<Cerrojo> tomar(const fs::path& archivo) override {
        const std::string a = archivo.string();
        if (ajenos.count(a) != 0 || tomados.count(a) != 0) return nullptr;
        tomados.insert(a);
        return std::make_unique<Tomado>(*this, a);
    }

private:
    struct Tomado : Cerrojo {
        Tomado(CerrojosPrueba& c, std::string a) : cerrojos(c), archivo(std::move(a)) {}
        ~Tomado() override { cerrojos.tomados.erase(archivo); }
        CerrojosPrueba& cerrojos;
        std::string archivo;
    };
};

std::vector<std::string> nombres(const fs::path& carpeta) {
    std::vector<std::string> r;
    for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
}

// Milliseconds of a moment `minuto` minutes into a fixed day.
std::int64_t momento(int minuto) { return 1'800'000'000'000LL + minuto * 60'000LL; }

// A console that starts in `carpeta` at `minuto`, gives `ordenes` commands of
// session `semilla` and, unless `terminar`, dies without ending its fight.
// Returns its store.
fs::path combate(const fs::path& carpeta, int minuto, std::uint32_t semilla, int ordenes, bool terminar,
                 TablasCombate& tablas) {
    CerrojosPrueba cerrojos;
    SesionAleatoria s(semilla, tablas);
    CarpetaDiario d(carpeta, cerrojos);
    if (!d.iniciar(s.c, s.mesa(), momento(minuto))) std::abort();
    for (int i = 0; i < ordenes; ++i) {
        EntradaDiario e = s.paso();
        d.diario()->anotar(s.c, s.mesa(), e);
    }
    if (terminar) d.terminar();
    return d.archivo();
}

// A session that surely does something: a group opened first.
constexpr std::uint32_t semillaConGrupo = 4;

}  // namespace

TEST(CarpetaDiario, OfreceElUltimoSinTerminarYLosDemasSeTerminan) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path viejo = combate(carpeta.ruta(), 1, semillaConGrupo, 30, false, *tablas);
    const fs::path ultimo = combate(carpeta.ruta(), 2, semillaConGrupo, 40, false, *tablas);
    const fs::path enMarcha = combate(carpeta.ruta(), 3, semillaConGrupo, 10, false, *tablas);

    CerrojosPrueba cerrojos;
    cerrojos.ajenos.insert(enMarcha.string());  // that console still runs
    SesionAleatoria s(1, *tablas);
    CarpetaDiario d(carpeta.ruta(), cerrojos);
    ASSERT_TRUE(d.iniciar(s.c, s.mesa(), momento(4)));
    EXPECT_TRUE(d.tomarAvisos().empty());
    ASSERT_NE(d.pendiente(), nullptr);
    EXPECT_EQ(d.pendiente()->ordenes, 40);
    EXPECT_TRUE(AlmacenCombate::inspeccionar(viejo).terminado);
    EXPECT_FALSE(AlmacenCombate::inspeccionar(enMarcha).terminado);

    // "Sí": the fight goes on in its own store; the fresh one goes.
    const fs::path fresco = d.archivo();
    const auto r = d.adoptarPendiente(s.c);
    ASSERT_TRUE(r);
    EXPECT_EQ(d.archivo(), ultimo);
    EXPECT_FALSE(fs::exists(fresco));
    auto esperada = std::make_unique<SesionAleatoria>(semillaConGrupo, *tablas);
    for (int i = 0; i < 40; ++i) esperada->paso();
    EXPECT_EQ(std::memcmp(&s.c.grupo, &esperada->c.grupo, sizeof(TipoGrupo)), 0);
    d.diario()->continuar(s.c, s.mesa());
    quelvard::otroAsalto(s.c);
    quelvard::otroAsalto(esperada->c);
    EntradaDiario e = entradaOrden("Otro Asalto", 0);
    EXPECT_EQ(d.diario()->anotar(s.c, s.mesa(), e), DiarioCombate::Aviso::ninguno);
    EXPECT_EQ(diferenciaPilas(s.c.pilaDeshacer, esperada->c.pilaDeshacer, "deshacer"), "");
}

TEST(CarpetaDiario, LoIlegibleSeApartaLoNuevoSeDejaYLoVacioSeQuita) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    // Consoles first: each one looks through the folder when it starts.
    const fs::path sinEstado = combate(carpeta.ruta(), 5, semillaConGrupo, 12, false, *tablas);
    // A console started and killed before anything happened.
    const fs::path sinNada = combate(carpeta.ruta(), 6, 1, 0, false, *tablas);
    // Both states of an unfinished fight garbled: nothing of it can come back whole.
    bd::Conexion::abrir(sinEstado, false).ejecutar("UPDATE actual SET estado = x'0102'");
    const fs::path roto = carpeta / "combate-20270101-000000-000-1.db";
    {
        std::FILE* f = std::fopen(roto.c_str(), "wb");
        for (int i = 0; i < 4096; ++i) std::fputc('x', f);
        std::fclose(f);
    }
    const fs::path nuevo = carpeta / "combate-20270101-000001-000-1.db";
    {
        bd::Conexion db = bd::Conexion::abrir(nuevo, true);
        db.ejecutar("CREATE TABLE futuro(x); PRAGMA user_version=7");
    }
    const fs::path vacio = carpeta / "combate-20270101-000002-000-1.db";
    bd::Conexion::abrir(vacio, true).ejecutar("PRAGMA user_version=0");

    CerrojosPrueba cerrojos;
    SesionAleatoria s(1, *tablas);
    CarpetaDiario d(carpeta.ruta(), cerrojos);
    ASSERT_TRUE(d.iniciar(s.c, s.mesa(), momento(7)));
    EXPECT_EQ(d.pendiente(), nullptr);
    const std::vector<std::string> avisos = d.tomarAvisos();
    ASSERT_EQ(avisos.size(), 3U) << ::testing::PrintToString(avisos);
    EXPECT_EQ(avisos[0], "El diario de combate \"" + sinEstado.filename().string() +
                             "\" no se puede leer (no se puede recuperar el combate: su estado guardado est\xC3\xA1 "
                             "da\xC3\xB1" "ado). Se ha apartado como \"" +
                             sinEstado.filename().string() + ".danada\". La consola empieza un diario nuevo.");
    EXPECT_EQ(avisos[1], "El diario de combate \"combate-20270101-000001-000-1.db\" es de una versi\xC3\xB3n m\xC3\xA1s "
                         "nueva de la consola: se deja como est\xC3\xA1.");
    EXPECT_EQ(avisos[2].rfind("El diario de combate \"combate-20270101-000000-000-1.db\" no se puede leer (est\xC3\xA1 "
                              "da\xC3\xB1" "ado: ",
                              0),
              0U)
        << avisos[2];
    EXPECT_TRUE(fs::exists(fs::path(roto.string() + ".danada")));
    EXPECT_TRUE(fs::exists(fs::path(sinEstado.string() + ".danada")));
    EXPECT_TRUE(fs::exists(nuevo));  // left alone, not renamed
    EXPECT_EQ(bd::Conexion::abrir(nuevo, false).entero("PRAGMA user_version"), 7);
    EXPECT_FALSE(fs::exists(vacio));
    EXPECT_FALSE(fs::exists(sinNada));
}

TEST(CarpetaDiario, SeConservanVeinteTerminadosYLoApartadoMasViejoSeQuita) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    std::vector<fs::path> terminados;
    for (int i = 0; i < CarpetaDiario::combatesConservados + 3; ++i)
        terminados.push_back(combate(carpeta.ruta(), 10 + i, semillaConGrupo, 2, true, *tablas));
    // Set aside long ago, and set aside among the fights still kept.
    const std::string antiguo = "combate-19990101-000000-000-1.db.danada";
    std::FILE* f = std::fopen((carpeta / antiguo.c_str()).c_str(), "wb");
    std::fclose(f);
    const std::string reciente = terminados.back().filename().string() + ".danada-2";
    f = std::fopen((carpeta / reciente.c_str()).c_str(), "wb");
    std::fclose(f);

    CerrojosPrueba cerrojos;
    SesionAleatoria s(1, *tablas);
    CarpetaDiario d(carpeta.ruta(), cerrojos);
    ASSERT_TRUE(d.iniciar(s.c, s.mesa(), momento(100)));
    const std::vector<std::string> hay = nombres(carpeta.ruta());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(fs::exists(terminados[static_cast<std::size_t>(i)])) << i;
    for (std::size_t i = 3; i < terminados.size(); ++i) EXPECT_TRUE(fs::exists(terminados[i])) << i;
    EXPECT_TRUE(std::find(hay.begin(), hay.end(), antiguo) == hay.end());
    EXPECT_TRUE(std::find(hay.begin(), hay.end(), reciente) != hay.end());
    EXPECT_TRUE(fs::exists(d.archivo()));
}

// A store the first version wrote: migrated when it is opened, its fight and
// its journal brought back in today's terms.
TEST(CarpetaDiario, UnCombateDeLaPrimeraVersionSeMigra) {
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate-20260101-120000-000-1.db";
    EstadoConsola c;
    iniciarConsola(c);
    const TipoEstado inicio{c.grupo, c.asalto.getAsalto()};
    std::mt19937 rng(2);
    c.grupo[1] = enemigoSesion(rng, 1);
    c.grupo[1].descripcion.asignar("Orco");
    c.grupo[1].pv = 40;
    mostrarGrupo(c.grupo, c.asalto);
    const TipoEstado abierto{c.grupo, c.asalto.getAsalto()};
    c.grupo[1].pv = 35;
    const TipoEstado atacado{c.grupo, c.asalto.getAsalto()};
    EstadoMesa mesa;
    mesa.seleccion = 1;
    mesa.atacantes[0] = 2;
    {
        bd::Conexion db = bd::Conexion::abrir(archivo, true);
        db.ejecutar(
            "CREATE TABLE IF NOT EXISTS combate(clave TEXT PRIMARY KEY, valor);"
            "CREATE TABLE IF NOT EXISTS diario(id INTEGER PRIMARY KEY, momento INTEGER, asalto INTEGER,"
            " enemigo INTEGER, enemigo_texto TEXT, orden TEXT, tecleado TEXT, resultado TEXT, cambios TEXT,"
            " clase INTEGER, deshecha_por INTEGER);"
            "CREATE TABLE IF NOT EXISTS actual(ranura INTEGER PRIMARY KEY, entrada INTEGER, estado BLOB);"
            "CREATE INDEX IF NOT EXISTS diario_deshecha ON diario(deshecha_por);"
            "CREATE TABLE IF NOT EXISTS pila(id INTEGER PRIMARY KEY, marca INTEGER, estado BLOB);"
            "PRAGMA user_version=1;");
        bd::Sentencia entrada = db.preparar(
            "INSERT INTO diario(momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios, clase)"
            " VALUES(1000, ?, ?, ?, ?, ?, '', ?, ?)");
        auto poner = [&](std::int64_t asalto, std::int64_t enemigo, const char* texto, const char* orden,
                         const char* tecleado, const char* cambios, std::int64_t clase) {
            entrada.usar().ligar(1, asalto).ligar(2, enemigo).ligar(3, std::string_view(texto))
                .ligar(4, std::string_view(orden)).ligar(5, std::string_view(tecleado))
                .ligar(6, std::string_view(cambios)).ligar(7, clase).hecho();
        };
        poner(0, 0, "", "Consola iniciada", "", "", 3);
        poner(1, 0, "", "Abrir Grupo", "/home/dj/orcos.pnj",
              "Ranura 1 (Orco): pv 0 \xE2\x86\x92 40\nRanura 1 (Orco): descripcion \"No disponible o\" \xE2\x86\x92 "
              "\"Orco\"\nRanura 9 (No disponible o): pv 0 \xE2\x86\x92 3\nAsalto 0 \xE2\x86\x92 1",
              0);
        poner(1, 1, "Orco", "Atacar", "95",
              "Ranura 1 (Orco): pv 40 \xE2\x86\x92 35\nRanura 1 (Orco): efectoNuevo 0 \xE2\x86\x92 1\nuna nota", 0);
        bd::Sentencia actual = db.preparar("INSERT INTO actual VALUES(?, ?, ?)");
        actual.usar().ligar(1, std::int64_t{0}).ligar(2, std::int64_t{2}).ligarBlob(3, bytesDe(codificarEstadoV1(abierto, mesa))).hecho();
        actual.usar().ligar(1, std::int64_t{1}).ligar(2, std::int64_t{3}).ligarBlob(3, bytesDe(codificarEstadoV1(atacado, mesa))).hecho();
        bd::Sentencia pila = db.preparar("INSERT INTO pila VALUES(?, ?, ?)");
        pila.usar().ligar(1, std::int64_t{0}).ligar(2, std::int64_t{1}).ligarBlob(3, bytesDe(codificarEstadoV1(inicio, {}))).hecho();
        pila.usar().ligar(1, std::int64_t{1}).ligar(2, std::int64_t{3}).ligarBlob(3, bytesDe(codificarEstadoV1(abierto, {}))).hecho();
    }
    EXPECT_EQ(AlmacenCombate::inspeccionar(archivo).version, 1);

    CerrojosPrueba cerrojos;
    EstadoConsola nueva;
    iniciarConsola(nueva);
    CarpetaDiario d(carpeta.ruta(), cerrojos);
    ASSERT_TRUE(d.iniciar(nueva, {}, momento(1)));
    ASSERT_NE(d.pendiente(), nullptr);
    const auto r = d.adoptarPendiente(nueva);
    ASSERT_TRUE(r);
    EXPECT_EQ(AlmacenCombate::inspeccionar(archivo).version, AlmacenCombate::versionEsquema);
    EXPECT_EQ(nueva.grupo[1].pv, 35);
    EXPECT_EQ(r->estado.mesa.seleccion, 1);
    EXPECT_EQ(nueva.atacantes[0], 2);
    EXPECT_EQ(nueva.opcionBD, 1);
    // The stack of the first version undoes as it did.
    ASSERT_TRUE(quelvard::deshacer(nueva));
    EXPECT_EQ(nueva.grupo[1].pv, 40);

    // The journal in words: changes field by field, hidden ones and slot 9
    // gone, a line that was none kept as it was, the group one line.
    const std::vector<EntradaDiario> entradas = d.diario()->entradas();
    ASSERT_EQ(entradas.size(), 3U);
    EXPECT_EQ(entradas[1].clase, ClaseEntrada::Grupo);
    ASSERT_EQ(entradas[1].campos.size(), 3U);
    EXPECT_EQ(textoCambio(entradas[1].campos[0]), "PV 0 \xE2\x86\x92 40");
    EXPECT_EQ(textoCambio(entradas[1].campos[1]), "Nombre \"No disponible o\" \xE2\x86\x92 \"Orco\"");
    EXPECT_EQ(textoCambio(entradas[1].campos[2]), "Asalto 0 \xE2\x86\x92 1");
    EXPECT_EQ(entradas[1].cambios, "");
    ASSERT_EQ(entradas[2].campos.size(), 1U);
    EXPECT_EQ(textoCambio(entradas[2].campos[0]), "PV 40 \xE2\x86\x92 35");
    EXPECT_EQ(entradas[2].cambios, "una nota");
    const std::vector<FilaDiario> filas = filasDiario(entradas);
    EXPECT_EQ(filas[1].tecleado, "orcos.pnj");
    EXPECT_EQ(filas[2].cambios, "PV 40 \xE2\x86\x92 35\nuna nota");
}

// A store that refuses writes for good (not a full disk that may pass): the
// console starts a new one from what it is, its history and its journal whole
// (undo goes on marking the old entries); the old one
// is set aside, and the new one brings the fight back.
TEST(CarpetaDiario, UnAlmacenQueNoPuedeSeguirSeSustituye) {
    constexpr std::uint32_t semilla = semillaConGrupo;
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    CerrojosPrueba cerrojos;
    SesionAleatoria s(semilla, *tablas);
    CarpetaDiario d(carpeta.ruta(), cerrojos);
    ASSERT_TRUE(d.iniciar(s.c, s.mesa(), momento(1)));
    // The same fight with a store that never fails.
    CarpetaTemporal otra;
    SesionAleatoria sana(semilla, *tablas);
    DiarioCombate referencia(almacenPrueba(otra / "combate.db"));
    referencia.comenzar(sana.c, sana.mesa(), momento(1));
    int ordenes = 0;
    auto paso = [&] {
        EntradaDiario r = sana.paso();
        referencia.anotar(sana.c, sana.mesa(), r);
        ++ordenes;
        EntradaDiario e = s.paso();
        return d.diario()->anotar(s.c, s.mesa(), e);
    };
    while (ordenes < 30) ASSERT_EQ(paso(), DiarioCombate::Aviso::ninguno);
    const fs::path viejo = d.archivo();
    d.diario()->almacen()->conexion().ejecutar("PRAGMA query_only=1");
    ASSERT_EQ(paso(), DiarioCombate::Aviso::dejaDeGuardar);
    EXPECT_EQ(d.diario()->motivo().rfind("el archivo no admite escritura (", 0), 0U) << d.diario()->motivo();
    paso();

    ASSERT_EQ(d.diario()->reintentar(s.c, s.mesa(), momento(2)), DiarioCombate::Aviso::vuelveAGuardar);
    EXPECT_NE(d.archivo(), viejo);
    EXPECT_TRUE(d.diario()->guardando());
    const std::vector<std::string> avisos = d.tomarAvisos();
    ASSERT_EQ(avisos.size(), 1U);
    EXPECT_NE(avisos[0].find("no se ha podido cerrar"), std::string::npos) << avisos[0];
    EXPECT_TRUE(fs::exists(fs::path(viejo.string() + ".danada")));
    // The new journal holds the whole fight, the two commands the old one
    // missed included, and then says what happened.
    std::vector<EntradaDiario> entradas = d.diario()->entradas();
    ASSERT_EQ(entradas.size(), static_cast<std::size_t>(1 + ordenes + 1));
    EXPECT_EQ(entradas[0].orden, "Consola iniciada");
    for (std::size_t i = 0; i + 1 < entradas.size(); ++i) {
        EXPECT_EQ(entradas[i].id, static_cast<std::int64_t>(i + 1));
        EXPECT_FALSE(entradas[i].sinGuardar);
    }
    EXPECT_EQ(entradas.back().orden, "Diario reanudado");
    EXPECT_EQ(entradas.back().clase, ClaseEntrada::Nota);
    EXPECT_EQ(entradas.back().resultado,
              "El diario anterior dej\xC3\xB3 de guardarse (" +
                  std::string("el archivo no admite escritura (attempt to write a readonly database)") +
                  "); 2 \xC3\xB3rdenes no quedaron en \xC3\xA9l y siguen en este, con todo lo anterior.");
    // Undo and redo in the new store go on marking the entries of the old one.
    const int antes = ordenes;
    while (ordenes < antes + 30) ASSERT_EQ(paso(), DiarioCombate::Aviso::ninguno);
    entradas = d.diario()->entradas();
    entradas.erase(entradas.begin() + 1 + antes);
    EXPECT_EQ(diferenciaDiarios(entradas, referencia.entradas()), "");
    // Recovered from the new store, the fight is the console's, history and all.
    auto almacen = almacenPrueba(d.archivo());
    const auto r = almacen->recuperar();
    ASSERT_TRUE(r);
    EstadoConsola recuperada;
    restaurarConsola(*r, recuperada);
    auto esperada = std::make_unique<SesionAleatoria>(semilla, *tablas);
    for (int i = 0; i < ordenes; ++i) esperada->paso();
    EXPECT_EQ(std::memcmp(&recuperada.grupo, &esperada->c.grupo, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(diferenciaPilas(recuperada.pilaDeshacer, esperada->c.pilaDeshacer, "deshacer"), "");
    EXPECT_EQ(diferenciaPilas(recuperada.pilaRehacer, esperada->c.pilaRehacer, "rehacer"), "");
}

// Every unfinished fight no running console holds is offered: the newest
// first, the others named with it (kept as ended meanwhile) and each offered
// in turn after a "No", unfinished again while it is.
TEST(CarpetaDiario, CadaCombateSinTerminarSeOfreceEnSuTurno) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    // Consoles that died together, each before the others started: their stores alone.
    auto muerto = [&](const char* nombre, std::uint32_t semilla, int ordenes) {
        const fs::path archivo = carpeta / nombre;
        DiarioCombate d(almacenPrueba(archivo));
        SesionAleatoria s(semilla, *tablas);
        d.comenzar(s.c, s.mesa(), momento(1));
        for (int i = 0; i < ordenes; ++i) {
            EntradaDiario e = s.paso();
            d.anotar(s.c, s.mesa(), e);
        }
        return archivo;
    };
    const fs::path primero = muerto("combate-20270101-200000-000-1.db", semillaConGrupo, 20);
    muerto("combate-20270101-200500-000-2.db", 1, 0);
    const fs::path segundo = muerto("combate-20270101-201000-000-3.db", semillaConGrupo, 25);
    const fs::path ultimo = muerto("combate-20270101-201500-000-4.db", semillaConGrupo, 30);
    CerrojosPrueba cerrojos;
    SesionAleatoria s(1, *tablas);
    CarpetaDiario d(carpeta.ruta(), cerrojos);
    ASSERT_TRUE(d.iniciar(s.c, s.mesa(), momento(5)));
    ASSERT_NE(d.pendiente(), nullptr);
    EXPECT_EQ(d.pendiente()->ordenes, 30);
    // The one in which nothing happened is none of them.
    ASSERT_EQ(d.otrosSinTerminar().size(), 2U);
    EXPECT_EQ(d.otrosSinTerminar()[0].archivo, segundo);
    EXPECT_EQ(d.otrosSinTerminar()[1].archivo, primero);
    EXPECT_GT(d.otrosSinTerminar()[0].ultimoMomento, 0);

    d.descartarPendiente();
    EXPECT_TRUE(AlmacenCombate::inspeccionar(ultimo).terminado);
    ASSERT_TRUE(d.ofrecerSiguiente());
    EXPECT_EQ(d.pendiente()->ordenes, 25);
    EXPECT_FALSE(AlmacenCombate::inspeccionar(segundo).terminado);
    EXPECT_EQ(d.otrosSinTerminar().size(), 1U);
    // "Sí": that fight goes on, whole.
    ASSERT_TRUE(d.adoptarPendiente(s.c));
    EXPECT_EQ(d.archivo(), segundo);
    SesionAleatoria esperada(semillaConGrupo, *tablas);
    for (int i = 0; i < 25; ++i) esperada.paso();
    EXPECT_EQ(std::memcmp(&s.c.grupo, &esperada.c.grupo, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(diferenciaPilas(s.c.pilaDeshacer, esperada.c.pilaDeshacer, "deshacer"), "");
}

// The store's files removed, or another file put in its place, mid-fight:
// the next check says so (the recording stops, as with a full disk), and the
// next try carries on in a new store that holds the whole fight, the commands
// given meanwhile included, so that a crash then still brings it back.
TEST(CarpetaDiario, UnAlmacenBorradoOSustituidoSigueEnOtro) {
    auto tablas = tablasSesion();
    for (const bool sustituir : {false, true}) {
        SCOPED_TRACE(sustituir ? "sustituido" : "borrado");
        CarpetaTemporal carpeta;
        CerrojosPrueba cerrojos;
        SesionAleatoria s(semillaConGrupo, *tablas);
        CarpetaDiario d(carpeta.ruta(), cerrojos);
        ASSERT_TRUE(d.iniciar(s.c, s.mesa(), momento(1)));
        auto paso = [&] {
            EntradaDiario e = s.paso();
            return d.diario()->anotar(s.c, s.mesa(), e);
        };
        for (int i = 0; i < 20; ++i) ASSERT_EQ(paso(), DiarioCombate::Aviso::ninguno);
        EXPECT_EQ(d.diario()->revisar(s.c), DiarioCombate::Aviso::ninguno);
        const fs::path viejo = d.archivo();
        for (const char* sufijo : {"", "-wal", "-shm"}) fs::remove(viejo.string() + sufijo);
        if (sustituir) std::ofstream(viejo) << "otro";
        // SQLite itself writes on into the file it holds.
        EXPECT_EQ(paso(), DiarioCombate::Aviso::ninguno);
        ASSERT_EQ(d.diario()->revisar(s.c), DiarioCombate::Aviso::dejaDeGuardar);
        EXPECT_EQ(d.diario()->motivo(), sustituir ? "el archivo del diario de combate se ha sustituido por otro"
                                                  : "el archivo del diario de combate se ha borrado");
        for (int i = 0; i < 5; ++i) paso();
        ASSERT_EQ(d.diario()->reintentar(s.c, s.mesa(), momento(2)), DiarioCombate::Aviso::vuelveAGuardar);
        EXPECT_NE(d.archivo(), viejo);
        // The new store holds the fight: the 26 commands and the note that says why.
        const auto r = almacenPrueba(d.archivo())->recuperar();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->ordenes, 27);
        SesionAleatoria esperada(semillaConGrupo, *tablas);
        for (int i = 0; i < 26; ++i) esperada.paso();
        EstadoConsola vuelta;
        restaurarConsola(*r, vuelta);
        EXPECT_EQ(std::memcmp(&vuelta.grupo, &esperada.c.grupo, sizeof(TipoGrupo)), 0);
        EXPECT_EQ(diferenciaPilas(vuelta.pilaDeshacer, esperada.c.pilaDeshacer, "deshacer"), "");
    }
}

// A folder where no store can be made: the message gives the system's reason
// and what follows from it.
TEST(CarpetaDiario, UnaCarpetaDeSoloLecturaDiceElMotivo) {
    Usuario u;
    if (!usuarioCorriente(u)) GTEST_SKIP() << "no hay un usuario corriente";
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path combates = carpeta / "combates";
    fs::create_directories(combates);
    fs::permissions(carpeta.ruta(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(combates, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                  fs::perms::group_read | fs::perms::others_read);
    const fs::path nueva = carpeta / "sin-hacer";
    const int r = comoUsuario(u, [&] {
        int fallos = 0;
        for (const fs::path& donde : {combates, nueva}) {
            CerrojosPrueba cerrojos;
            SesionAleatoria s(1, *tablas);
            CarpetaDiario d(donde, cerrojos);
            if (d.iniciar(s.c, s.mesa(), momento(1))) ++fallos;
            const std::vector<std::string> avisos = d.tomarAvisos();
            const std::string consecuencia =
                ". El combate no se guarda: si la consola se cierra de golpe, se perder\xC3\xA1.";
            if (avisos.size() != 1 || avisos[0].find(": no hay permiso") == std::string::npos ||
                avisos[0].size() < consecuencia.size() ||
                avisos[0].compare(avisos[0].size() - consecuencia.size(), consecuencia.size(), consecuencia) != 0)
                ++fallos;
        }
        return fallos;
    });
    EXPECT_EQ(r, 0);
}
