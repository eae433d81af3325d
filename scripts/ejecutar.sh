#!/usr/bin/env bash
# Installs what is missing, builds, and starts the console in partida/, a
# working folder that holds the standard races file, the template file and
# the sample group (copied from datos/ when missing, then kept: templates
# saved there stay).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/instalar.sh"
cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$raiz/build" --target quelvard-console -j"$(nproc)"
mkdir -p "$raiz/partida"
# Every sample of datos/, as the installed console seeds a new working folder
# from the same files.
for muestra in "$raiz"/datos/*; do
  archivo=$(basename "$muestra")
  [ -e "$raiz/partida/$archivo" ] || cp "$muestra" "$raiz/partida/$archivo"
done
cd "$raiz/partida"
programa="$raiz/build/app/quelvard-console"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla: la consola se abre en una pantalla X virtual (Xvfb)."
  exec xvfb-run -a -s '-screen 0 1024x768x24' "$programa"
fi
exec "$programa"
