#pragma once
// Private to the tool: the words its sub-commands share on their command
// lines (a number in a range, an armour type or a range of them, a weapon page
// by its caption), read the same way by every one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quelvard::herramienta::detalle {

// A whole decimal number in desde..hasta, and nothing after it.
bool entero(std::string_view texto, std::int64_t desde, std::int64_t hasta, std::int64_t& valor);
// The value after the option `args[i]`, which moves `i` onto it; nullptr with
// the message in `error` when the option is none that takes a value
// (`conValor` false: unknown) or the line ends before its value.
const std::string* valorDeOpcion(const std::vector<std::string>& args, std::size_t& i, bool conValor,
                                 std::string& error);
// "desde y hasta", for the messages.
std::string rango(std::int64_t desde, std::int64_t hasta);
// An armour type 1..20, or a range "9-12" (the second not below the first).
bool leerArmadura(std::string_view texto, std::int32_t& desde, std::int32_t& hasta);
// A weapon page by its number 0..18 or its caption, with case, accents and
// everything but letters and digits aside ("espada-a-2-manos"); UTF-8.
std::optional<int> paginaDeArma(std::string_view texto);
// A word with case, accents and everything but letters and digits aside, as
// paginaDeArma compares them: for the other words of a command line.
std::string clave(std::string_view utf8);
// The same of a Windows-1252 text (the tables' own words).
std::string claveW1252(std::string_view texto);

}  // namespace quelvard::herramienta::detalle
