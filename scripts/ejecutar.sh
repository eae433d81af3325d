#!/usr/bin/env bash
# Installs what is missing, builds, and starts the console in datos/, where the
# standard races file and the template file are found.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/instalar.sh"
cmake -S "$raiz" -B "$raiz/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$raiz/build" --target quelvard-console -j"$(nproc)"
cd "$raiz/datos"
programa="$raiz/build/app/quelvard-console"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No hay pantalla: la consola se abre en una pantalla X virtual (Xvfb)."
  exec xvfb-run -a -s '-screen 0 1024x768x24' "$programa"
fi
exec "$programa"
