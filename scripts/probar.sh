#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first a normal build,
# then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short pass of the fuzzers over their seed corpus.
#
#   bash scripts/probar.sh [--paquete]
#
# With --paquete, or when CI=true (a throwaway machine), the Debian package
# made from the first build is also installed system-wide, started as a user
# of its own (created for it) and removed again (scripts/comprobar_paquete.sh).
# Without either, that check is skipped, and the script says so: the test
# command then installs only what the build and the suites need and leaves
# no package installed and no user created.
#
# Everything after the installation runs with a HOME and XDG folders of its
# own: no test reads or writes the user's (the console keeps its fights in the
# data folder and removes the oldest ended ones). The run fails if anything
# was written under the real ones meanwhile.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
paquete=0
[ "${CI:-}" = "true" ] && paquete=1
case "${1:-}" in
  --paquete) paquete=1 ;;
  '') ;;
  *) echo "uso: $0 [--paquete]" >&2; exit 2 ;;
esac
bash "$raiz/scripts/instalar.sh"
hilos=$(nproc)

casaReal=$HOME
realesXdg=("${XDG_DATA_HOME:-$casaReal/.local/share}" "${XDG_CONFIG_HOME:-$casaReal/.config}"
           "${XDG_CACHE_HOME:-$casaReal/.cache}" "${XDG_STATE_HOME:-$casaReal/.local/state}")
marca=$(mktemp)
casa=$(mktemp -d)
salidaPruebas=$(mktemp)
trap 'rm -rf "$casa" "$marca" "$salidaPruebas"' EXIT
# shellcheck source=../cmake/casa_temporal.sh
. "$raiz/cmake/casa_temporal.sh"
casa_temporal "$casa"

# Files the run wrote under the user's real folders: anything new in the XDG
# folders (a compiler cache other builds on the machine share aside) or right
# in the home folder.
escritoEnLoReal() {
  for carpeta in "${realesXdg[@]}"; do
    [ -d "$carpeta" ] && find "$carpeta" -path "$carpeta/ccache" -prune -o -newer "$marca" -print 2>/dev/null
  done
  find "$casaReal" -maxdepth 1 -type f -newer "$marca" -print 2>/dev/null
  return 0
}

cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$raiz/build" -j"$hilos"
ctest --test-dir "$raiz/build" --output-on-failure -j"$hilos" | tee "$salidaPruebas"
# The Debian package made from that build, installed, started and removed.
if [ "$paquete" -eq 1 ]; then
  bash "$raiz/scripts/comprobar_paquete.sh" "$raiz/build"
else
  echo "== Sin comprobar el paquete instalado: instalarlo en el sistema, crear un usuario y quitarlo" \
       "solo se hace con CI=true o con --paquete."
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$raiz" -B "$raiz/build-san" -DCMAKE_BUILD_TYPE=Debug -DQUELVARD_SANITIZE=ON \
      -DQUELVARD_BENCHMARKS=OFF >/dev/null
cmake --build "$raiz/build-san" -j"$hilos"
ctest --test-dir "$raiz/build-san" --output-on-failure -j"$hilos" | tee -a "$salidaPruebas"

bash "$raiz/scripts/fuzz.sh" --corto

escritos=$(escritoEnLoReal)
if [ -n "$escritos" ]; then
  echo "error: las pruebas han escrito en las carpetas del usuario:" >&2
  echo "$escritos" >&2
  exit 1
fi

# Any failure above has already stopped the script; what is left is the count.
suites=$(grep -oE 'tests passed, 0 tests failed out of [0-9]+' "$salidaPruebas" | awk '{s += $NF} END {print s + 0}')
echo "pruebas: $suites passed, 0 failed"
