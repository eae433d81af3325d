#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first a normal build,
# then the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then a short pass of the fuzzers over their seed corpus.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/instalar.sh"
hilos=$(nproc)

cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$raiz/build" -j"$hilos"
ctest --test-dir "$raiz/build" --output-on-failure -j"$hilos"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S "$raiz" -B "$raiz/build-san" -DCMAKE_BUILD_TYPE=Debug -DQUELVARD_SANITIZE=ON \
      -DQUELVARD_BENCHMARKS=OFF >/dev/null
cmake --build "$raiz/build-san" -j"$hilos"
ctest --test-dir "$raiz/build-san" --output-on-failure -j"$hilos"

bash "$raiz/scripts/fuzz.sh" --corto
