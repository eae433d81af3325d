#!/usr/bin/env bash
# Builds the Debian package quelvard-console_<version>_amd64.deb from nothing:
# build-paquete/ is made anew, only what the package holds is built, CPack
# makes the package and lintian must find no error in it. Prints the
# package's path last.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/instalar.sh"
carpeta="$raiz/build-paquete"
rm -rf "$carpeta"
# Without the install's dependency on every target, CPack installs what
# quelvard_instalables built and leaves the tests alone.
cmake -S "$raiz" -B "$carpeta" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELVARD_BENCHMARKS=OFF \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$carpeta" --target quelvard_instalables -j"$(nproc)"
(cd "$carpeta" && cpack -G DEB >/dev/null)
paquete=$(ls "$carpeta"/quelvard-console_*_amd64.deb)
lintian --fail-on error "$paquete"
echo "$paquete"
