#pragma once
// Group files: one 3640-byte record, the image of a TipoGrupo, and the
// operations of a group's life on the main window (save, open, close, exit).
// Every failure comes back as an ErrorES; nothing here shows anything.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "model/enemigo.h"
#include "model/error_es.h"

namespace quelvard {

// Bytes of a group file's record; a file may be longer, the rest is kept as it is.
constexpr std::size_t tamanyoArchivoGrupo = 3640;
using ImagenGrupo = std::array<std::uint8_t, tamanyoArchivoGrupo>;

// The file image of a group, field by field: integers little-endian on any
// host, texts as their Windows-1252 bytes, spare string bytes and the gap
// bytes copied as the record holds them.
ImagenGrupo codificarGrupo(const TipoGrupo& grupo) noexcept;
// Reads exactly 3640 bytes at `bytes`. Any content is a group: nothing is
// checked, so decodificar + codificar gives back the same bytes.
TipoGrupo decodificarGrupo(const std::uint8_t* bytes) noexcept;

// Writes `grupo` as the group file `archivo`, without ever losing the old file:
// the new 3640 bytes, followed by whatever the old file held after its first
// 3640 bytes, go to a temporary file in the same folder, which is flushed to
// disk and then renamed over `archivo`. The old file's owner, group and
// permission bits are kept (a new file gets 0666 less the umask). A symbolic
// link is followed, so the file it points to is replaced, not the link. Where
// the folder takes no new file, the file has other hard links, or its owner
// cannot be given back, the record is written in place instead (see
// escribirBloqueFijo in files/bloque_fijo.h).
// Errors (the old file is then exactly as it was and no temporary file is left):
//   abrir    the old file exists but cannot be read or written, or neither a
//            temporary file can be created nor the file written in place
//            (missing or unwritable folder); codigoSistema = errno
//   leer     the old file's bytes after the record could not be read; errno
//   escribir a write, flush or rename failed; codigoSistema = errno
//   noRegular `archivo` is a folder, pipe or device: nothing is touched
ErrorES escribirArchivoGrupo(const std::filesystem::path& archivo, const TipoGrupo& grupo);

// Reads the first 3640 bytes of `archivo` into `destino`; later bytes are ignored.
// `destino` changes only on success. Errors:
//   abrir   cannot be opened (missing, no permission); codigoSistema = errno
//   leer    a read failed; codigoSistema = errno
//   noRegular a folder (codigoSistema EISDIR), pipe or device, refused before
//           reading and without waiting for a writer
//   corto   the file holds fewer than 3640 bytes (codigoSistema 0)
ErrorES leerArchivoGrupo(const std::filesystem::path& archivo, TipoGrupo& destino);

// "Guardar Grupo" before writing: in slots 1..10 the three effect counters
// (asaltosAturdido, asaltosSinParar, asaltosDebeParar) and efectoAdicional := 0.
// Changes the open group itself, not only the file.
void limpiarEfectosAlGuardar(TipoGrupo& grupo) noexcept;

// "Cerrar Grupo", core part: the closing placeholder in slots 1..10, then the
// round counter back to 1. Emptying the panels and boxes is the window's.
void cerrarGrupo(TipoGrupo& grupo, Asalto& asalto) noexcept;

// mostrarGrupo, core part, after a group was put into the open group: the
// redraw rule of slots 1..8 (pv < 1 makes the enemy not alive), then the round
// counter back to 1. The window then redraws panels 1..8 and the round text;
// the hidden slots 9 and 10 are left alone.
void mostrarGrupo(TipoGrupo& grupo, Asalto& asalto) noexcept;

// "Salir": ask the save question only when a group counts as open (the window
// tests its first status panel) and there is something to undo.
enum class DecisionSalir { salirYa, preguntar };
DecisionSalir decidirSalir(bool grupoAbierto, bool deshacerHabilitado) noexcept;

}  // namespace quelvard
