#!/usr/bin/env bash
# Builds the libFuzzer targets (clang 14, the core instrumented with
# AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and runs each
# one on a copy of its seed corpus, so fuzz/corpus/ is never changed by a run.
#
#   bash scripts/fuzz.sh [SEGUNDOS]   fuzz each target SEGUNDOS seconds (60 by default)
#   bash scripts/fuzz.sh --corto      replay every seed and fuzz 5 seconds each, from
#                                     a fixed random seed so a failure can be run again
#   bash scripts/fuzz.sh --fusionar [SEGUNDOS]
#                                     as the first form, then add to fuzz/corpus/
#                                     the inputs that reach new code (minimised)
#
# A crash, a sanitizer report or a broken property stops that target, keeps the
# input in build-fuzz/hallazgos/<target>/ and makes the script fail.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
segundos=60
fusionar=0
semilla=()
while [ $# -gt 0 ]; do
  case "$1" in
    --corto) segundos=5; semilla=(-seed=1) ;;
    --fusionar) fusionar=1 ;;
    ''|*[!0-9]*) echo "uso: $0 [--corto | --fusionar] [SEGUNDOS]" >&2; exit 2 ;;
    *) segundos=$1 ;;
  esac
  shift
done

bash "$raiz/scripts/instalar.sh"
construccion="$raiz/build-fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$raiz" -B "$construccion" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUELVARD_FUZZ=ON -DQUELVARD_UI=OFF -DQUELVARD_BENCHMARKS=OFF >/dev/null
# The targets as fuzz/CMakeLists.txt names them.
mapfile -t objetivos <"$construccion/fuzz/objetivos.txt"
cmake --build "$construccion" --target quelvard_fuzz_todos -j"$(nproc)"

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fallos=0
for objetivo in "${objetivos[@]}"; do
  nombre=${objetivo#fuzz_}
  trabajo="$construccion/corpus-trabajo/$nombre"
  hallazgos="$construccion/hallazgos/$nombre"
  rm -rf "$trabajo"
  mkdir -p "$trabajo" "$hallazgos"
  cp -r "$raiz/fuzz/corpus/$nombre/." "$trabajo/"
  echo "== $objetivo: $segundos s"
  # The seeds are run first (and count toward the time); new inputs go to the copy.
  if ! "$construccion/fuzz/$objetivo" -max_total_time="$segundos" -timeout=30 -rss_limit_mb=4096 \
       -print_final_stats=1 ${semilla[@]+"${semilla[@]}"} -artifact_prefix="$hallazgos/" "$trabajo" 2>"$construccion/$objetivo.log"; then
    fallos=1
    grep -E "no se cumple|ERROR|SUMMARY|runtime error|Test unit written" "$construccion/$objetivo.log" || true
    echo "   $objetivo: hallazgo guardado en $hallazgos (salida: $construccion/$objetivo.log)"
    continue
  fi
  grep -E "^#[0-9]+[[:space:]]+DONE|average_exec_per_sec" "$construccion/$objetivo.log" | sed 's/^/   /'
  if [ "$fusionar" -eq 1 ]; then
    "$construccion/fuzz/$objetivo" -merge=1 "$raiz/fuzz/corpus/$nombre" "$trabajo" \
      2>>"$construccion/$objetivo.log" >/dev/null
    echo "   corpus de $nombre: $(ls "$raiz/fuzz/corpus/$nombre" | wc -l) entradas"
  fi
done
exit $fallos
