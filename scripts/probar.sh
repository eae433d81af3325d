#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first a normal build,
# then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short pass of the fuzzers over their seed corpus. Between the two
# builds the Debian package is installed and checked on this machine.
#
# Everything after the installation runs with a HOME and XDG folders of its
# own: no test reads or writes the user's (the console keeps its fights in the
# data folder and removes the oldest ended ones). The run fails if anything
# was written under the real ones meanwhile.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/instalar.sh"
hilos=$(nproc)

casaReal=$HOME
realesXdg=("${XDG_DATA_HOME:-$casaReal/.local/share}" "${XDG_CONFIG_HOME:-$casaReal/.config}"
           "${XDG_CACHE_HOME:-$casaReal/.cache}" "${XDG_STATE_HOME:-$casaReal/.local/state}")
marca=$(mktemp)
casa=$(mktemp -d)
salidaPruebas=$(mktemp)
trap 'rm -rf "$casa" "$marca" "$salidaPruebas"' EXIT
mkdir -p "$casa/.local/share" "$casa/.config" "$casa/.cache" "$casa/.local/state" "$casa/run"
chmod 700 "$casa/run"
export HOME="$casa" XDG_DATA_HOME="$casa/.local/share" XDG_CONFIG_HOME="$casa/.config" \
       XDG_CACHE_HOME="$casa/.cache" XDG_STATE_HOME="$casa/.local/state" XDG_RUNTIME_DIR="$casa/run"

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
bash "$raiz/scripts/comprobar_paquete.sh" "$raiz/build"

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
