// The real provider as the program binds and loads it.
#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "prueba_tablas.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace quelvard {
namespace {

// The macro turns each attack procedure of the list into its name as text, so that part follows
// the list by itself. The four critical procedures are written by hand and must be kept in step
// with the library.
const std::vector<std::string> procedimientos = {
#define QUELVARD_NOMBRE(nombre) #nombre,
    QUELVARD_PROCEDIMIENTOS_ATAQUE(QUELVARD_NOMBRE)
#undef QUELVARD_NOMBRE
    "setCriticosCorte", "setCriticosAplastamiento", "setCriticosPerforacion", "setCriticosGCriaturas",
};

// The procedure that fills the table of each weapon page, in page order.
const ProcTablaAtaque porPagina[numPaginasArma] = {
    &setTablaArcoCompuesto, &setTablaArcoCorto,   &setTablaArcoLargo,      &setTablaBallestaLigera,
    &setTablaBallestaPesada, &setTablaCayado,     &setTablaCimitarra,      &setTablaDaga,
    &setTablaEspadaAncha,   &setTablaEspadaCorta, &setTablaEspadon,        &setTablaEstrellaManyana,
    &setTablaGarrote,       &setTablaHacha,       &setTablaHachaBatalla,   &setTablaLanzaCorta,
    &setTablaLanzaCaballeria, &setTablaMartilloGuerra, &setTablaMaza,
};

TEST(CargaTablas, CadaPaginaRecibeLaTablaDeSuArma) {
    // The same tables are obtained in two ways: through the loader, and below by calling each
    // procedure directly. A page bound to another weapon's procedure shows up as a difference in
    // bytes.
    const auto tablas = cargarTablas(proveedorReal());
    for (int p = 0; p < numPaginasArma; ++p) {
        const auto directa = prueba::conPatron<TipoTablaAtaque>();
        porPagina[p](directa.get());
        EXPECT_EQ(std::memcmp(directa.get(), &tablas->tablasArma[p], sizeof(TipoTablaAtaque)), 0)
            << paginasArma[static_cast<std::size_t>(p)].nombrePagina;
    }
    // Right after loading, the active attack table is expected to be a copy of the long bow's
    // page.
    EXPECT_EQ(std::memcmp(&tablas->tablaActiva, &tablas->tablasArma[paginaArcoLargo], sizeof(TipoTablaAtaque)), 0);

    const prueba::Criticos<TipoTablaCritico> corteDirecto(&setCriticosCorte);
    for (int i = 0; i < gravedades * tiradasCritico; ++i) {
        // The contents are compared as text because each filling hands out strings of its own. The
        // next check compares addresses instead: the active critical table must point at the very
        // texts of criticosCorte, not at duplicates.
        ASSERT_STREQ(tablas->criticosCorte.entradas[i].texto, corteDirecto->entradas[i].texto);
        ASSERT_EQ(tablas->criticosActivos.entradas[i].texto, tablas->criticosCorte.entradas[i].texto);
    }
    EXPECT_EQ(tablas->criticosGCriaturas.entrada(5, 251).muereEn, 0);
    EXPECT_EQ(tablas->criticosAplastamiento.entrada(1, 1).muereEn, -1);
}

// Every text the provider hands over is freed with the stored tables.
TEST(CargaTablas, LosTextosSeLiberanConLasTablas) {
#if defined(__SANITIZE_ADDRESS__)
    { const auto tablas = cargarTablas(proveedorReal()); }
    // The braces above end the life of the tables before this check, so whatever is still
    // allocated and unreachable by now was not freed with them.
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#else
    GTEST_SKIP() << "only a sanitizer build can see a leak";
#endif
}

// Symbols the library defines for others to bind, read from its dynamic symbol table.
std::vector<std::string> simbolosExportados(const char* ruta) {
    std::ifstream f(ruta, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::string> nombres;
    Elf64_Ehdr cabecera;
    // An empty result stands for a file that is missing, too short, or not a 64-bit ELF. The
    // comparison with the expected names then fails, without reading past the end of the buffer.
    if (b.size() < sizeof cabecera) return nombres;
    std::memcpy(&cabecera, b.data(), sizeof cabecera);
    if (std::memcmp(cabecera.e_ident, ELFMAG, SELFMAG) != 0 || cabecera.e_ident[EI_CLASS] != ELFCLASS64) return nombres;
    // A header that does not fit in the file comes back zeroed. Its type is then SHT_NULL, so the
    // loop passes over it.
    auto seccion = [&](std::size_t i) {
        Elf64_Shdr s{};
        const std::size_t en = cabecera.e_shoff + i * cabecera.e_shentsize;
        if (en + sizeof s <= b.size()) std::memcpy(&s, b.data() + en, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < cabecera.e_shnum; ++i) {
        const Elf64_Shdr s = seccion(i);
        if (s.sh_type != SHT_DYNSYM) continue;
        // In a dynamic symbol table sh_link is the index of the section holding its names, and
        // each st_name is an offset into that section.
        const Elf64_Shdr cadenas = seccion(s.sh_link);
        // Entry 0 of an ELF symbol table is reserved and empty, so the count starts at 1.
        for (std::size_t j = 1; j < s.sh_size / sizeof(Elf64_Sym); ++j) {
            Elf64_Sym simbolo;
            if (s.sh_offset + (j + 1) * sizeof simbolo > b.size()) break;
            std::memcpy(&simbolo, b.data() + s.sh_offset + j * sizeof simbolo, sizeof simbolo);
            const int enlace = ELF64_ST_BIND(simbolo.st_info);
            // Undefined entries are what the library needs from others, not what it offers, and
            // local symbols cannot be bound from outside.
            if (simbolo.st_shndx == SHN_UNDEF || (enlace != STB_GLOBAL && enlace != STB_WEAK && enlace != STB_GNU_UNIQUE))
                continue;
            const std::size_t nombre = cadenas.sh_offset + simbolo.st_name;
            // The length is limited by the end of the file, so a name without its terminator
            // cannot lead the read out of the buffer.
            if (nombre < b.size()) nombres.emplace_back(b.data() + nombre, strnlen(b.data() + nombre, b.size() - nombre));
        }
    }
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

TEST(BibliotecaTablas, SoloExportaLos23Procedimientos) {
    // Both lists are sorted, so equality checks for extra names as well as missing ones, whatever
    // order the linker gave them.
    std::vector<std::string> esperados = procedimientos;
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(simbolosExportados(QUELVARD_LIBTABLAS), esperados);

    // RTLD_NOW resolves the library's own references here, so an unresolved one fails at this call
    // and not later, and RTLD_LOCAL keeps its symbols from serving other libraries.
    void* biblioteca = dlopen(QUELVARD_LIBTABLAS, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(biblioteca, nullptr) << dlerror();
    for (const std::string& nombre : procedimientos) EXPECT_NE(dlsym(biblioteca, nombre.c_str()), nullptr) << nombre;
    dlclose(biblioteca);
}

}  // namespace
}  // namespace quelvard
