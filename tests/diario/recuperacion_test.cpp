// The property that matters: whatever moment a console dies at, recovery
// gives back the group, the round, both undo stacks and the journal as they
// were after the last command that reached the store. A child process runs a
// random session on the store and dies with _exit (nothing closed, as kill -9
// leaves it); sometimes the write-ahead log is then cut at a random byte, as
// a power cut may leave it. The same session run again without dying says
// what every state should be.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <vector>

#include "sesion_diario.h"

using namespace quelvard;
using namespace quelvard::prueba;

namespace {

namespace fs = std::filesystem;

// Runs `ordenes` commands of session `semilla` on a store in `archivo`, left
// open in `almacen`.
// open in `diario`.
void ejecutarSesion(const fs::path& archivo, std::uint32_t semilla, int ordenes, TablasCombate& tablas,
                    bool sincronizar, std::unique_ptr<DiarioCombate>& diario, std::unique_ptr<SesionAleatoria>& s) {
    diario = std::make_unique<DiarioCombate>(almacenPrueba(archivo, sincronizar));
    s = std::make_unique<SesionAleatoria>(semilla, tablas);
    ASSERT_EQ(diario->comenzar(s->c, s->mesa(), 0), DiarioCombate::Aviso::ninguno);
    for (int i = 0; i < ordenes; ++i) {
        EntradaDiario e = s->paso();
        ASSERT_EQ(diario->anotar(s->c, s->mesa(), e), DiarioCombate::Aviso::ninguno);
    }
}

std::string textoEntrada(const EntradaDiario& e) {
    std::ostringstream s;
    s << e.id << '|' << e.asalto << '|' << e.enemigo << '|' << e.enemigoTexto << '|' << e.orden << '|'
      << e.tecleado << '|' << e.resultado << '|' << e.cambios << '|' << static_cast<int>(e.clase) << '|'
      << e.deshecha;
    for (const CambioDiario& c : e.campos) s << '|' << c.ranura << ' ' << textoCambio(c);
    return s.str();
}

}  // namespace

TEST(Recuperacion, TrasCaidaEnCualquierOrdenLoRecuperaTodo) {
    auto tablas = tablasSesion();
    std::mt19937 azar(20261216);
    int truncados = 0, perdidas = 0;
    for (int prueba = 0; prueba < 40; ++prueba) {
        SCOPED_TRACE("prueba " + std::to_string(prueba));
        CarpetaTemporal carpeta;
        const auto semilla = static_cast<std::uint32_t>(azar());
        const int ordenes = static_cast<int>(1 + azar() % 120);
        const bool cortarLog = prueba % 2 == 1;
        const fs::path archivo = carpeta / "combate.db";

        const pid_t hijo = fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // The console: commands until it dies, without closing anything.
            std::unique_ptr<DiarioCombate> abierto;
            std::unique_ptr<SesionAleatoria> sesion;
            ejecutarSesion(archivo, semilla, ordenes, *tablas, prueba % 4 < 2, abierto, sesion);
            _exit(::testing::Test::HasFailure() ? 3 : 0);
        }
        int estado = 0;
        ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "la sesión falló en el proceso hijo";

        const fs::path log = archivo.string() + "-wal";
        if (cortarLog && fs::exists(log) && fs::file_size(log) > 0) {
            fs::resize_file(log, azar() % fs::file_size(log));
            ++truncados;
        }

        auto almacen = almacenPrueba(archivo);
        const auto r = almacen->recuperar();
        if (!r) {
            // Only a log cut before the first record can leave nothing at all.
            ASSERT_TRUE(cortarLog);
            ++perdidas;
            continue;
        }
        const int k = static_cast<int>(r->ordenes);
        if (!cortarLog) {
            ASSERT_EQ(k, ordenes);
        }
        ASSERT_LE(k, ordenes);
        if (k < ordenes) ++perdidas;

        // The same session up to command k, on a store of its own that is closed cleanly.
        const fs::path limpio = carpeta / "limpio.db";
        {
            std::unique_ptr<DiarioCombate> cerrado;
            std::unique_ptr<SesionAleatoria> sesion;
            ejecutarSesion(limpio, semilla, k, *tablas, false, cerrado, sesion);
        }
        SesionAleatoria esperada(semilla, *tablas);
        for (int i = 0; i < k; ++i) esperada.paso();

        EstadoConsola recuperada;
        restaurarConsola(*r, recuperada);
        EXPECT_EQ(r->estado.mesa.seleccion, esperada.seleccion);
        EXPECT_EQ(recuperada.asalto.getAsalto(), esperada.c.asalto.getAsalto());
        EXPECT_EQ(std::memcmp(&recuperada.grupo, &esperada.c.grupo, sizeof(TipoGrupo)), 0) << "el grupo";
        EXPECT_EQ(recuperada.atacantes, esperada.c.atacantes);
        EXPECT_EQ(puedeDeshacer(recuperada), puedeDeshacer(esperada.c));
        EXPECT_EQ(puedeRehacer(recuperada), puedeRehacer(esperada.c));
        EXPECT_EQ(diferenciaPilas(recuperada.pilaDeshacer, esperada.c.pilaDeshacer, "deshacer"), "");
        EXPECT_EQ(diferenciaPilas(recuperada.pilaRehacer, esperada.c.pilaRehacer, "rehacer"), "");

        auto referencia = almacenPrueba(limpio);
        const std::vector<EntradaDiario> diarioEsperado = referencia->leerDiario();
        const std::vector<EntradaDiario> diario = almacen->leerDiario();
        ASSERT_EQ(diario.size(), diarioEsperado.size());
        for (std::size_t i = 0; i < diarioEsperado.size(); ++i)
            EXPECT_EQ(textoEntrada(diario[i]), textoEntrada(diarioEsperado[i]));
    }
    // The cut logs did lose commands now and then: the check above was not vacuous.
    EXPECT_GT(truncados, 5);
    EXPECT_GT(perdidas, 0);
}

TEST(Recuperacion, SeSigueRegistrandoTrasRecuperar) {
    // Recovery, more commands on the same store, a second crash: still whole.
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    {
        std::unique_ptr<DiarioCombate> diario;
        std::unique_ptr<SesionAleatoria> s;
        ejecutarSesion(archivo, 77, 40, *tablas, false, diario, s);
    }
    auto diario = std::make_unique<DiarioCombate>(almacenPrueba(archivo));
    auto r = diario->almacen()->recuperar();
    ASSERT_TRUE(r);
    SesionAleatoria sigue(1, *tablas);  // another console takes the fight over
    restaurarConsola(*r, sigue.c);
    sigue.seleccion = r->estado.mesa.seleccion;
    diario->continuar(sigue.c, sigue.mesa());
    for (int i = 0; i < 40; ++i) {
        EntradaDiario e = sigue.paso();
        ASSERT_EQ(diario->anotar(sigue.c, sigue.mesa(), e), DiarioCombate::Aviso::ninguno);
    }
    diario.reset();
    auto almacen = almacenPrueba(archivo);
    r = almacen->recuperar();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ordenes, 80);
    EXPECT_TRUE(r->algoOcurrio);
    EstadoConsola de_nuevo;
    restaurarConsola(*r, de_nuevo);
    EXPECT_EQ(std::memcmp(&de_nuevo.grupo, &sigue.c.grupo, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(de_nuevo.asalto.getAsalto(), sigue.c.asalto.getAsalto());
    EXPECT_EQ(diferenciaPilas(de_nuevo.pilaDeshacer, sigue.c.pilaDeshacer, "deshacer"), "");
    EXPECT_EQ(diferenciaPilas(de_nuevo.pilaRehacer, sigue.c.pilaRehacer, "rehacer"), "");

    // A long fight comes back with only its newest snapshots in memory; the
    // ones below are read back from the store as they are undone.
    const auto pocas = almacen->recuperar(3);
    ASSERT_TRUE(pocas);
    ASSERT_GT(pocas->deshacer.tamanyo, 3);
    EXPECT_EQ(pocas->deshacer.estados.size(), 3U);
    EstadoConsola acotada;
    RespaldoAlmacen respaldoDeshacer(almacen.get(), 0), respaldoRehacer(almacen.get(), 1);
    acotada.pilaDeshacer.setRespaldo(&respaldoDeshacer, 3);
    acotada.pilaRehacer.setRespaldo(&respaldoRehacer, 3);
    restaurarConsola(*pocas, acotada);
    EXPECT_LE(acotada.pilaDeshacer.enMemoria(), 3);
    EstadoConsola completa;
    restaurarConsola(*r, completa);
    EXPECT_EQ(diferenciaPilas(acotada.pilaDeshacer, completa.pilaDeshacer, "deshacer"), "");
    EXPECT_EQ(diferenciaPilas(acotada.pilaRehacer, completa.pilaRehacer, "rehacer"), "");
}

// A garbled snapshot in a stack: the history it brings back stops there, so
// no undo ever shows a state out of turn; the state after the last command
// falls back to the one before when it is torn; a garbled journal row is left
// out; and when neither state can be read, nothing is brought back at all.
TEST(Recuperacion, LoDanadoCortaLaHistoriaSinInventarNada) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    std::unique_ptr<DiarioCombate> diario;
    std::unique_ptr<SesionAleatoria> s;
    ejecutarSesion(archivo, 5, 0, *tablas, false, diario, s);
    // Twelve round ends: twelve snapshots on the undo stack above the start.
    for (int i = 0; i < 12; ++i) {
        quelvard::otroAsalto(s->c);
        EntradaDiario e = entradaOrden("Otro Asalto", 0);
        ASSERT_EQ(diario->anotar(s->c, s->mesa(), e), DiarioCombate::Aviso::ninguno);
    }
    diario.reset();
    {
        bd::Conexion db = bd::Conexion::abrir(archivo, false);
        // Position 4 of the undo stack garbled; the newest state torn; one
        // journal row of the wrong kind.
        db.ejecutar("UPDATE pila SET estado = zeroblob(3656) WHERE id = 4;"
                    "UPDATE actual SET estado = substr(estado, 1, 100) WHERE entrada = (SELECT max(entrada) FROM actual);"
                    "UPDATE diario SET orden = x'00ff' WHERE id = 3;");
    }
    auto almacen = almacenPrueba(archivo);
    // Garbled values are not a damaged file: SQLite finds nothing wrong.
    EXPECT_TRUE(almacen->intacta());
    const auto r = almacen->recuperar();
    ASSERT_TRUE(r);
    // The state falls back to the one before the last round end.
    EXPECT_EQ(r->estado.estado.asalto, 11);
    // Positions 0..4 gone: the history stops where the store's is missing.
    EXPECT_EQ(r->perdidas, 5);
    EXPECT_EQ(r->deshacer.tamanyo, 13 - 5);
    EstadoConsola c;
    RespaldoAlmacen respaldo(almacen.get(), 0);
    c.pilaDeshacer.setRespaldo(&respaldo, 2);
    restaurarConsola(*r, c);
    // Position k held the state before the k-th round end (round k - 1): what
    // is left comes back in turn, read back from the store below memory, and
    // nothing after it.
    for (std::int32_t esperado = 11; esperado >= 4; --esperado) {
        const auto e = c.pilaDeshacer.sacar();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->asalto, esperado);
    }
    EXPECT_TRUE(c.pilaDeshacer.estaVacia());
    EXPECT_EQ(almacen->tamDeshacer(), 8);
    EXPECT_EQ(almacen->leerDiario().size(), 12U);  // 13 recorded, the garbled one left out

    // Both states garbled: nothing can be brought back whole.
    almacen.reset();
    {
        bd::Conexion db = bd::Conexion::abrir(archivo, false);
        db.ejecutar("UPDATE actual SET estado = x'00'");
    }
    EXPECT_FALSE(almacenPrueba(archivo)->recuperar());
}

// A console started and left (killed, or a start alone) has nothing to offer back.
TEST(Recuperacion, UnCombateSinNadaNoOfreceNada) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    std::unique_ptr<DiarioCombate> diario;
    std::unique_ptr<SesionAleatoria> s;
    ejecutarSesion(carpeta / "a.db", 1, 0, *tablas, false, diario, s);
    // Attacks on a player character and attacker counts with no group: commands, but nothing happened.
    OrdenAtaque o;
    o.tirada = 90;
    EntradaDiario e = entradaAtaque(o, quelvard::atacar(s->c, tablas->tablaActiva, o));
    diario->anotar(s->c, s->mesa(), e);
    quelvard::cambiarAtacantes(s->c, 2, 1);
    e = entradaOrden("Atacantes", 2);
    diario->anotar(s->c, s->mesa(), e);
    auto r = diario->almacen()->recuperar();
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->algoOcurrio);
    // A group opened is something.
    s->c.grupo[1].descripcion.asignar("Goblin");
    mostrarGrupo(s->c.grupo, s->c.asalto);
    e = entradaGrupo("Abrir Grupo", "g.pnj", s->c.grupo);
    diario->anotar(s->c, s->mesa(), e);
    r = diario->almacen()->recuperar();
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->algoOcurrio);
}

// The table comes back beside the fight: the BD option, the attacker counts,
// the page, the boxes, the cover and what was typed; and the next attack
// gives what it would have given without the crash.
// The annex as the last command left it, though only the command that changed
// it wrote it; and a store opened again goes on from it.
TEST(Recuperacion, ElAnexoVuelveComoLoDejoLaUltimaOrden) {
    CarpetaTemporal carpeta;
    auto diario = std::make_unique<DiarioCombate>(almacenPrueba(carpeta / "combate.db"));
    EstadoConsola c;
    iniciarConsola(c);
    EstadoMesa mesa;
    ASSERT_EQ(diario->comenzar(c, mesa, 0), DiarioCombate::Aviso::ninguno);
    for (const std::vector<std::uint8_t>& anexo :
         {std::vector<std::uint8_t>{1}, std::vector<std::uint8_t>{1}, std::vector<std::uint8_t>(3000, 7),
          std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{2, 3}}) {
        mesa.anexo = anexo;
        quelvard::otroAsalto(c);
        EntradaDiario e = entradaOrden("Otro Asalto", 0);
        ASSERT_EQ(diario->anotar(c, mesa, e), DiarioCombate::Aviso::ninguno);
        diario.reset();
        auto almacen = almacenPrueba(carpeta / "combate.db");
        const auto r = almacen->recuperar();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->estado.mesa.anexo, anexo);
        diario = std::make_unique<DiarioCombate>(std::move(almacen));
        diario->continuar(c, mesa);
    }
}

TEST(Recuperacion, LaMesaVuelveYElAtaqueSaleIgual) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    auto diario = std::make_unique<DiarioCombate>(almacenPrueba(carpeta / "combate.db"));
    EstadoConsola c;
    iniciarConsola(c);
    EstadoMesa mesa;
    mesa.seleccion = 1;
    ASSERT_EQ(diario->comenzar(c, mesa, 0), DiarioCombate::Aviso::ninguno);
    std::mt19937 rng(3);
    c.grupo[1] = enemigoSesion(rng, 1);
    c.grupo[1].bd = c.grupo[1].bdAtaque = 50;
    c.grupo[1].bdFija = 10;
    c.grupo[1].pv = c.grupo[1].pvMax = 500;
    mostrarGrupo(c.grupo, c.asalto);
    EntradaDiario e = entradaGrupo("Generar Grupo", {}, c.grupo);
    diario->anotar(c, mesa, e);
    c.opcionBD = 1;
    e = entradaNota("Opciones de BD");
    diario->anotar(c, mesa, e);
    mesa.anexo = {9, 9};  // written with the first of these commands only
    for (int i = 0; i < 3; ++i) {
        quelvard::cambiarAtacantes(c, 1, 1);
        e = entradaOrden("Atacantes", 1);
        diario->anotar(c, mesa, e);
    }
    ASSERT_EQ(c.grupo[1].bdAtaque, 23);
    // The table changes after the last command, with no command of its own.
    mesa.pagina = 5;
    mesa.casillas.derribado = true;
    mesa.parapeto = 2;
    mesa.tirada = 85;
    mesa.tiradaCritico = 40;
    mesa.tipoCritico = 3;
    mesa.gravedadCritico = 4;
    // A feature's annex (the round's order) comes back byte for byte.
    mesa.anexo = {'Q', 'V', 'O', 'A', 0, 255, 7};
    ASSERT_EQ(diario->guardarMesa(c, mesa), DiarioCombate::Aviso::ninguno);
    diario.reset();  // the crash: nothing ended

    auto almacen = almacenPrueba(carpeta / "combate.db");
    const auto r = almacen->recuperar();
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->mesaLeida);
    EstadoMesa esperada = mesa;
    esperada.opcionBD = 1;
    esperada.atacantes = c.atacantes;
    EXPECT_TRUE(r->estado.mesa == esperada);
    EstadoConsola d;
    restaurarConsola(*r, d);
    EXPECT_EQ(d.opcionBD, 1);
    EXPECT_EQ(d.atacantes, c.atacantes);

    auto atacarConMesa = [&](EstadoConsola& consola, const EstadoMesa& m) {
        OrdenAtaque o;
        o.tirada = m.tirada;
        o.derribado = m.casillas.derribado;
        o.parapeto = parapetoDeItem(m.parapeto);
        o.enemigo = m.seleccion;
        o.pagina = m.pagina;
        return quelvard::atacar(consola, tablas->tablaActiva, o);
    };
    const ResultadoAtaqueOrden sinCaida = atacarConMesa(c, mesa);
    const ResultadoAtaqueOrden trasCaida = atacarConMesa(d, r->estado.mesa);
    EXPECT_EQ(trasCaida.detalle.bdRestada, 23);
    EXPECT_EQ(trasCaida.totalAtaque, sinCaida.totalAtaque);
    EXPECT_EQ(trasCaida.texto, sinCaida.texto);
    EXPECT_EQ(std::memcmp(&d.grupo, &c.grupo, sizeof(TipoGrupo)), 0);
    // Undo takes back commands, never the table.
    ASSERT_TRUE(quelvard::deshacer(d));
    EXPECT_EQ(d.opcionBD, 1);
    EXPECT_EQ(d.atacantes, c.atacantes);
}

// A long fight: recovery reads only the snapshots it brings into memory (an
// older one garbled is not seen), an undo that reaches that one is refused,
// and every snapshot is stored in tens of bytes, not whole.
TEST(Recuperacion, SoloSeLeeLoQueSeTrae) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    std::unique_ptr<DiarioCombate> diario;
    std::unique_ptr<SesionAleatoria> s;
    ejecutarSesion(archivo, 4, 10, *tablas, false, diario, s);
    const int asaltos = 300;
    for (int i = 0; i < asaltos; ++i) {
        quelvard::otroAsalto(s->c);
        EntradaDiario e = entradaOrden("Otro Asalto", 0);
        ASSERT_EQ(diario->anotar(s->c, s->mesa(), e), DiarioCombate::Aviso::ninguno);
    }
    const std::int32_t tam = s->c.pilaDeshacer.getTamanyo();
    diario.reset();
    std::int32_t garbled = 0;
    {
        bd::Conexion db = bd::Conexion::abrir(archivo, false);
        EXPECT_LT(db.entero("SELECT avg(length(estado)) FROM pila"), 200);
        // A whole one and a difference, deep down.
        garbled = static_cast<std::int32_t>(db.entero("SELECT max(id) FROM pila WHERE id < 70 AND substr(estado, 9, 4) = x'00000000'"));
        ASSERT_GT(garbled, 0);
        db.ejecutar("UPDATE pila SET estado = zeroblob(30) WHERE id = " + std::to_string(garbled) + " OR id = 100");
    }
    auto almacen = almacenPrueba(archivo);
    const auto r = almacen->recuperar(64);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->perdidas, 0);
    EXPECT_EQ(r->deshacer.tamanyo, tam);
    EXPECT_EQ(r->deshacer.estados.size(), 64U);
    EXPECT_TRUE(r->algoOcurrio);
    EstadoConsola c;
    RespaldoAlmacen respaldo(almacen.get(), 0);
    c.pilaDeshacer.setRespaldo(&respaldo, 64);
    restaurarConsola(*r, c);
    // Down to the garbled difference, in turn; there the undo is refused.
    std::int32_t esperado = r->estado.estado.asalto;
    while (c.pilaDeshacer.getTamanyo() > 101) {
        const auto e = c.pilaDeshacer.sacar();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->asalto, --esperado);
    }
    EXPECT_FALSE(c.pilaDeshacer.sacar());
    EXPECT_EQ(c.pilaDeshacer.getTamanyo(), 101);
    // Read whole, the store finds both and cuts the history at the higher one.
    const auto entera = almacenPrueba(archivo)->recuperar();
    ASSERT_TRUE(entera);
    EXPECT_EQ(entera->perdidas, 101);
    EXPECT_EQ(entera->deshacer.tamanyo, tam - 101);
}

// A store of the second version kept its snapshots whole: it is migrated
// when taken up, its snapshots read as they are, and the fight goes on in it.
TEST(Recuperacion, UnAlmacenDeLaSegundaVersionSeSigue) {
    auto tablas = tablasSesion();
    CarpetaTemporal carpeta;
    const fs::path archivo = carpeta / "combate.db";
    std::unique_ptr<DiarioCombate> diario;
    std::unique_ptr<SesionAleatoria> s;
    ejecutarSesion(archivo, 9, 60, *tablas, false, diario, s);
    diario.reset();
    {
        // As the second version wrote it: every snapshot whole, no index of starts.
        auto almacen = almacenPrueba(archivo);
        std::vector<std::pair<std::int64_t, TipoEstado>> filas;
        for (int p = 0; p < 2; ++p)
            for (std::int32_t i = 0; i < (p == 0 ? almacen->tamDeshacer() : almacen->tamRehacer()); ++i)
                filas.emplace_back((static_cast<std::int64_t>(p) << 40) + i, *almacen->leerPila(p, i));
        almacen.reset();
        bd::Conexion db = bd::Conexion::abrir(archivo, false);
        bd::Sentencia poner = db.preparar("UPDATE pila SET estado = ? WHERE id = ?");
        for (const auto& [id, e] : filas) poner.usar().ligarBlob(1, bytesDe(codificarInstantanea(e))).ligar(2, id).hecho();
        db.ejecutar("DROP INDEX diario_inicio; PRAGMA user_version=2");
    }
    EXPECT_EQ(AlmacenCombate::inspeccionar(archivo).version, 2);
    auto d = std::make_unique<DiarioCombate>(almacenPrueba(archivo));
    EXPECT_EQ(AlmacenCombate::inspeccionar(archivo).version, AlmacenCombate::versionEsquema);
    auto r = d->almacen()->recuperar(5);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ordenes, 60);
    SesionAleatoria otra(2, *tablas);
    RespaldoAlmacen respaldos[2] = {{d->almacen(), 0}, {d->almacen(), 1}};
    otra.c.pilaDeshacer.setRespaldo(&respaldos[0], 5);
    otra.c.pilaRehacer.setRespaldo(&respaldos[1], 5);
    restaurarConsola(*r, otra.c);
    d->continuar(otra.c, otra.mesa());
    for (int i = 0; i < 40; ++i) {
        EntradaDiario e = otra.paso();
        ASSERT_EQ(d->anotar(otra.c, otra.mesa(), e), DiarioCombate::Aviso::ninguno);
    }
    d.reset();
    // Old whole snapshots and new differences side by side, all in turn.
    auto almacen = almacenPrueba(archivo);
    for (RespaldoAlmacen& respaldo : respaldos) respaldo.setAlmacen(almacen.get());
    r = almacen->recuperar();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->perdidas, 0);
    EstadoConsola vuelta;
    restaurarConsola(*r, vuelta);
    EXPECT_EQ(std::memcmp(&vuelta.grupo, &otra.c.grupo, sizeof(TipoGrupo)), 0);
    EXPECT_EQ(diferenciaPilas(vuelta.pilaDeshacer, otra.c.pilaDeshacer, "deshacer"), "");
    EXPECT_EQ(diferenciaPilas(vuelta.pilaRehacer, otra.c.pilaRehacer, "rehacer"), "");
}
