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
cmake --build "$construccion" --target bench_nucleo bench_ventana bench_vista_red bench_diario -j"$(nproc)" >/dev/null

salidaCompleta="$construccion/rendimiento.log"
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
"$construccion/bench/bench_nucleo" --cabecera
filas "$construccion/bench/bench_nucleo"
filas "$construccion/bench/bench_nucleo" --memoria
filas "$construccion/bench/bench_ventana"
filas "$construccion/bench/bench_ventana" --arranque
filas "$construccion/bench/bench_ventana" --memoria
filas "$construccion/bench/bench_vista_red"
filas "$construccion/bench/bench_diario"
filas "$construccion/bench/bench_diario" --memoria
