#!/usr/bin/env bash
# Makes the manual's pictures again from the current build and writes their
# sizes into manual/imagenes/manifiesto.txt (the manual's test checks both).
#   bash capturas/generar.sh                      every picture, with build/
#   bash capturas/generar.sh CARPETA [ARCHIVO.png...]   with the build folder CARPETA; only those pictures
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=${1:-$raiz/build}
[ $# -gt 0 ] && shift
cmake --build "$construccion" --target quelvard-capturas -j"$(nproc)" >/dev/null
"$construccion/capturas/quelvard-capturas" "$raiz/manual/imagenes" "$raiz/datos" "$@"
