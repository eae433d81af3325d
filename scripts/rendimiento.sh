#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and prints one Markdown table:
# every figure against a floor measured in the same run, with its target.
# The full benchmark output goes to build-bench/rendimiento.log.
#
#   bash scripts/rendimiento.sh
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/instalar.sh"
construccion="$raiz/build-bench"
cmake -S "$raiz" -B "$construccion" -DCMAKE_BUILD_TYPE=Release -DQUELVARD_BENCHMARKS=ON >/dev/null
cmake --build "$construccion" --target quelvard_bancos -j"$(nproc)" >/dev/null

salidaCompleta="$construccion/rendimiento.log"
# The windows keep their settings and fights in the data folder: the
# benchmarks run in a home of their own, never the user's.
casa=$(mktemp -d)
trap 'rm -rf "$casa"' EXIT
# shellcheck source=../cmake/casa_temporal.sh
. "$raiz/cmake/casa_temporal.sh"
casa_temporal "$casa"
: >"$salidaCompleta"
export QT_QPA_PLATFORM=offscreen
export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
# Only the table's rows reach the screen; everything else goes to the log.
filas() { "$@" 2>>"$salidaCompleta" | tee -a "$salidaCompleta" | grep '^| ' || true; }

procesador=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
memoria=$(awk '/MemTotal/ {printf "%.0f GiB", $2 / 1048576}' /proc/meminfo)
echo "Medido el $(date '+%Y-%m-%d') en: ${procesador:-procesador desconocido}, $(nproc) núcleos, $memoria," \
     "$(uname -sr), Qt $(pkg-config --modversion Qt6Core 2>/dev/null || echo 6), plataforma offscreen."
echo
# Every benchmark and how it is run, as bench/CMakeLists.txt names them.
# (Read on a descriptor of its own, so no benchmark can take the list's lines.)
while read -r -u 3 banco argumentos; do
  # shellcheck disable=SC2086  # the arguments are words of their own
  filas "$construccion/bench/$banco" $argumentos </dev/null
done 3<"$construccion/bench/bancos.txt"
