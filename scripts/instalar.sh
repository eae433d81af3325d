#!/usr/bin/env bash
# Installs, with apt-get, whatever a fresh Debian 12 lacks to build, run and test the console.
#   bash scripts/instalar.sh [--hoja-de-calculo]   (also LibreOffice Calc, for the spreadsheet fixtures)
set -euo pipefail
paquetes=(g++ cmake make libgtest-dev libbenchmark-dev qt6-base-dev qt6-translations-l10n
          libjpeg-dev xvfb xauth fonts-dejavu-core clang-14 libclang-rt-14-dev libsqlite3-dev)
# zlib: the CRC-32 of every record of the combat store.
paquetes+=(zlib1g-dev)
faltan=()
# Making the Debian package and checking it installed.
paquetes+=(dpkg-dev lintian desktop-file-utils appstream x11-utils)
# The manual's pictures are made with DejaVu Sans and its condensed face, the
# same on every machine (capturas/); its pages are looked at in a real browser
# (manual/renderizar.sh).
paquetes+=(fonts-dejavu-extra chromium chromium-driver python3-selenium)
# The players' view on the network: Qt's WebSocket client (the phones of its
# tests and benchmark), the QR code's library, and a reader of QR codes for its test.
paquetes+=(qt6-websockets-dev libqrencode-dev zbar-tools)
# Only to make the spreadsheet fixtures again (tests/tablas/hoja_calculo/generar.sh).
[ "${1:-}" = "--hoja-de-calculo" ] && paquetes+=(libreoffice-calc-nogui)
for p in "${paquetes[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
done
[ ${#faltan[@]} -eq 0 ] && exit 0
como=()
[ "$(id -u)" -eq 0 ] || como=(sudo)
echo "Instalando: ${faltan[*]}"
"${como[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${como[@]}" apt-get install -y -q --no-install-recommends "${faltan[@]}"
