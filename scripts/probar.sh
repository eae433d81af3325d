#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first a normal build,
# then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short pass of the fuzzers over their seed corpus. Between the two
# builds the Debian package is installed and checked on this machine.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/instalar.sh"
hilos=$(nproc)

cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$raiz/build" -j"$hilos"
registro=$(mktemp)
trap 'rm -f "$registro"' EXIT
ctest --test-dir "$raiz/build" --output-on-failure -j"$hilos" | tee "$registro"
# The Debian package made from that build, installed, started and removed.
bash "$raiz/scripts/comprobar_paquete.sh" "$raiz/build"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$raiz" -B "$raiz/build-san" -DCMAKE_BUILD_TYPE=Debug -DQUELVARD_SANITIZE=ON \
      -DQUELVARD_BENCHMARKS=OFF >/dev/null
cmake --build "$raiz/build-san" -j"$hilos"
ctest --test-dir "$raiz/build-san" --output-on-failure -j"$hilos" | tee -a "$registro"

bash "$raiz/scripts/fuzz.sh" --corto

# Any failure above has already stopped the script; what is left is the count.
suites=$(grep -oE 'tests passed, 0 tests failed out of [0-9]+' "$registro" | awk '{s += $NF} END {print s + 0}')
echo "pruebas: $suites passed, 0 failed"
