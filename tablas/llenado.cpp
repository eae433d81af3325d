/*
 * Fills combat table buffers from a table already read or, failing that, from the built-in
 * generators. The overloads that take a folder read the file and pass the result to the ones that
 * take a TablaLeida, where the choice between file and generator is made. That choice covers a
 * whole table: entries read are not mixed with generated ones.
 */
#include "tablas/llenado.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

#include "tablas/lectura.h"
#include "tablas/integradas.h"

namespace quelvard::tablas {


namespace {

// Copies the entries read into the buffer; each text is malloc'd for the
// console, which frees it (null only if malloc fails, as the built-in ones).
bool copiarCriticos(const TablaLeida& leida, TipoContenidoCritico* entradas, std::size_t cuantas) noexcept {
    // Checked before anything is written, so false means the buffer is untouched and the caller
    // can generate the whole table into it.
    if (!leida.usable() || leida.criticos.size() != cuantas) return false;
    for (std::size_t i = 0; i < cuantas; ++i) {
        const EntradaLeida& e = leida.criticos[i];
        // The extra byte is the terminator: a text of 10 bytes takes 11, and an empty one still
        // gets a block of 1.
        char* texto = static_cast<char*>(std::malloc(e.texto.size() + 1));
        if (texto != nullptr) std::memcpy(texto, e.texto.c_str(), e.texto.size() + 1);
        entradas[i] = {texto,         e.puntosVida,  e.asaltosAturdido, e.asaltosSinParar, e.asaltosDebeParar,
                       e.hemorragia, e.modificador, e.muereEn,         e.efectoAdicional};
    }
    return true;
}

TablaLeida leer(const std::string& carpeta, int indice) noexcept {
    return carpeta.empty() ? TablaLeida{} : leerTabla(carpeta, indice);
}

TipoCritico tipoDeTabla(int indice) noexcept {
    switch (indice) {
        case tablaAplastamiento: return aplastamiento;
        case tablaPerforacion: return perforacion;
        default: return corte;
    }
}

}  // namespace

void llenarAtaque(const TablaLeida& leida, int indice, TipoTablaAtaque* tabla) noexcept {
    // Out of range falls back to page 0, before the cast to Arma.
    if (indice < 0 || indice >= numTablasAtaque) indice = 0;
    if (leida.usable() && leida.ataque)
        *tabla = *leida.ataque;
    else
        generarTablaAtaque(static_cast<Arma>(indice), *tabla);
}

void llenarCriticos(const TablaLeida& leida, int indice, TipoTablaCritico* tabla) noexcept {
    if (indice != tablaAplastamiento && indice != tablaPerforacion) indice = tablaCorte;
    if (!copiarCriticos(leida, tabla->entradas, std::size(tabla->entradas)))
        generarCriticos(tipoDeTabla(indice), *tabla);
}

void llenarCriticosGC(const TablaLeida& leida, TipoTablaCriticoGC* tabla) noexcept {
    if (!copiarCriticos(leida, tabla->entradas, std::size(tabla->entradas))) generarCriticosGC(*tabla);
}

void llenarAtaque(const std::string& carpeta, int indice, TipoTablaAtaque* tabla) noexcept {
    if (indice < 0 || indice >= numTablasAtaque) indice = 0;
    llenarAtaque(leer(carpeta, indice), indice, tabla);
}

void llenarCriticos(const std::string& carpeta, int indice, TipoTablaCritico* tabla) noexcept {
    // Corrected before reading, so the file read and the built-in fallback belong to the same
    // table.
    if (indice != tablaAplastamiento && indice != tablaPerforacion) indice = tablaCorte;
    llenarCriticos(leer(carpeta, indice), indice, tabla);
}

void llenarCriticosGC(const std::string& carpeta, TipoTablaCriticoGC* tabla) noexcept {
    llenarCriticosGC(leer(carpeta, tablaGC), tabla);
}

}  // namespace quelvard::tablas
