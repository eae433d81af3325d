#pragma once
// Reading and writing the fixed-size block at the start of a data file: the
// group's 3640-byte record of a group file, the 3600-byte table of the
// template file, which share these rules; and a whole file written the same
// safe way.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "model/error_es.h"

namespace quelvard {

// Reads the first `n` bytes of `archivo` into `destino`; `destino` is written
// only when all `n` bytes were read. Only a regular file is read: anything else
// (a folder, a pipe, a device) is refused before reading, without waiting.
// Errors: abrir, leer (errno), corto (the file holds fewer than `n` bytes; the
// bytes are not copied), noRegular.
ErrorES leerBloqueFijo(const std::filesystem::path& archivo, std::uint8_t* destino, std::size_t n);

// Replaces the first `n` bytes of `archivo` with `datos`, keeping the bytes the
// old file had after them. Creates the file when missing. A symbolic link is
// followed, so the link survives.
// The safe way: a temporary file in the same folder, fsync'ed and renamed over
// the old one (the folder is fsync'ed too), with the old file's owner, group
// and permission bits; on failure the old file is untouched and no temporary
// file remains. Where that way cannot work or would change what the file is,
// the block is written in place instead (opened without truncating, written,
// fsync'ed):
//   - the folder takes no new file but the file may be written;
//   - the file has more than one hard link (the other names see the change);
//   - the owner or group cannot be given to a new file.
// Temporary files of earlier saves of the same file that never finished (their
// process is gone) are removed first.
// Errors: abrir (old file unreadable or not writable, temporary file not
// created nor the file writable in place), leer (the old tail), escribir
// (write, fsync or rename failed), noRegular (not a plain file: nothing is
// touched); codigoSistema = errno.
ErrorES escribirBloqueFijo(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t n);

// The same safe way for a whole file (an exported text): `archivo` becomes
// exactly the `n` bytes of `datos`, nothing of the old file after them.
ErrorES escribirArchivo(const std::filesystem::path& archivo, const std::uint8_t* datos, std::size_t n);

// The temporary file a save of `destino` by process `pid` uses: hidden, next to
// it, named after it, e.g. ".grupo.pnj.temporal-1234-56789".
std::filesystem::path rutaTemporal(const std::filesystem::path& destino, long pid, unsigned long numero);

// What a file that is not a plain one is, for ErrorES::detalle: "carpeta",
// "fifo", "dispositivo" or "otro"; empty for a regular file.
std::string claseNoRegular(const struct stat& estado);

}  // namespace quelvard
