#pragma once
// Reading and writing the fixed-size record at the start of a data file
// (group files and the template file share these rules).
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "model/error_es.h"

namespace quelvard {

// Reads the first `n` bytes of `archivo` into `destino`; `destino` is written
// only when all `n` bytes were read. Errors: abrir, leer (errno), corto (the
// file holds fewer than `n` bytes; the bytes are not copied).
ErrorES leerRegistro(const std::filesystem::path& archivo, std::uint8_t* destino, std::size_t n);

// Replaces the first `n` bytes of `archivo` with `datos`, keeping the bytes the
// old file had after them, through a temporary file in the same folder that is
// fsync'ed and renamed over the old one (the folder is fsync'ed too). Creates
// the file when missing. On failure the old file is untouched and no temporary
// file remains. Errors: abrir (old file unreadable or not writable, temporary
// file not created), leer (the old tail), escribir (write, fsync or rename
// failed); codigoSistema = errno.
ErrorES escribirRegistro(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t n);

}  // namespace quelvard
