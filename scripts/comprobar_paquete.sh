#!/usr/bin/env bash
# Checks the Debian package for real on this (throwaway) machine: installs it,
# validates the menu entry and the metainfo, starts the installed console under
# Xvfb as a normal user from /, checks that its main window comes up and that
# it seeded the user's folder, that the user can read the installed manual,
# then removes the package and checks that nothing of it is left.
#   bash scripts/comprobar_paquete.sh            builds the package with paquete.sh
#   bash scripts/comprobar_paquete.sh CARPETA    packs the build folder CARPETA (already built)
# Needs root or sudo.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
como=()
[ "$(id -u)" -eq 0 ] || como=(sudo)
usuario=quelvard-prueba
fallo() { echo "comprobar_paquete: $*" >&2; exit 1; }

if [ $# -ge 1 ]; then
  carpeta=$(cd "$1" && pwd)
  cmake --build "$carpeta" --target quelvard_instalables -j"$(nproc)" >/dev/null
  rm -f "$carpeta"/quelvard-console_*_amd64.deb
  (cd "$carpeta" && cpack -G DEB >/dev/null)
  paquete=$(ls "$carpeta"/quelvard-console_*_amd64.deb)
else
  paquete=$(bash "$raiz/scripts/paquete.sh" | tail -n 1)
fi
if ! informeLintian=$(lintian --fail-on error,warning "$paquete" 2>&1); then
  echo "$informeLintian" >&2
  fallo "lintian encuentra errores o avisos en el paquete"
fi
version=$(dpkg-deb -f "$paquete" Version)
echo "Paquete: $paquete"

# A package of the same version already installed would not be replaced.
if dpkg-query -W -f='${Status}' quelvard-console 2>/dev/null | grep -q 'install ok installed'; then
  "${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q quelvard-console >/dev/null
fi
"${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$paquete" >/dev/null
instalado=$(dpkg-query -W -f='${Version}' quelvard-console)
[ "$instalado" = "$version" ] || fallo "instalada la versión $instalado en lugar de $version"

desktop-file-validate /usr/share/applications/quelvard-console.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.example.quelvard_console.metainfo.xml >/dev/null \
  || appstreamcli validate --no-net /usr/share/metainfo/org.example.quelvard_console.metainfo.xml
grep -q "<release version=\"$version\"" /usr/share/metainfo/org.example.quelvard_console.metainfo.xml \
  || fallo "la metainfo no lleva la versión $version"
man -l /usr/share/man/man6/quelvard-console.6.gz >/dev/null

# A normal user with a home of their own and no data folder yet.
# A user this check creates, it removes again with its home.
creado=0
if ! id -u "$usuario" >/dev/null 2>&1; then
  "${como[@]}" useradd -m -s /bin/sh "$usuario"
  creado=1
fi
casa=$(getent passwd "$usuario" | cut -d: -f6)
"${como[@]}" rm -rf "$casa/.local/share/quelvard-console"
partida="$casa/.local/share/quelvard-console/partida"
informe=$(mktemp -d)
chmod 777 "$informe"
limpiar() {
  rm -rf "$informe"
  if [ "$creado" -eq 1 ]; then "${como[@]}" userdel -r "$usuario" >/dev/null 2>&1 || true; fi
}
trap limpiar EXIT

# Run as the user, on a virtual display: wait for the main window to be
# mapped, note where the console works and what its window says, then end it.
cat > "$informe/dentro.sh" <<'DENTRO'
set -u
informe=$1
quelvard-console > "$informe/salida" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
  ventana=$(xwininfo -root -tree 2>/dev/null | grep -F '"Quelvard Console v' | awk '{print $1}' | head -n 1)
  if [ -n "$ventana" ] && xwininfo -id "$ventana" | grep -q 'Map State: IsViewable'; then
    xwininfo -id "$ventana" | sed -n 's/^xwininfo: Window id: [^ ]* //p' > "$informe/titulo"
    xprop -id "$ventana" WM_CLASS > "$informe/clase"
    readlink "/proc/$pid/cwd" > "$informe/carpeta"
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && echo vivo > "$informe/vivo"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
DENTRO
cd /
"${como[@]}" runuser -u "$usuario" -- env -i HOME="$casa" PATH=/usr/games:/usr/bin:/bin LANG=C.UTF-8 \
  xvfb-run -a -s '-screen 0 1024x768x24' sh "$informe/dentro.sh" "$informe"

[ -f "$informe/vivo" ] || { cat "$informe/salida" >&2; fallo "la consola instalada no siguió en marcha"; }
[ -f "$informe/titulo" ] || { cat "$informe/salida" >&2; fallo "no apareció la ventana principal"; }
# The title the window system shows is the window's caption, nothing added.
grep -qE "^\"Quelvard Console v$version\"\$" "$informe/titulo" || fallo "título inesperado: $(cat "$informe/titulo")"
grep -qF '"quelvard-console"' "$informe/clase" || fallo "WM_CLASS inesperada: $(cat "$informe/clase")"
[ "$(cat "$informe/carpeta")" = "$partida" ] || fallo "trabajaba en $(cat "$informe/carpeta"), no en $partida"
for archivo in pstandar.ini Patrones.qvl grupo-de-ejemplo.pnj; do
  cmp -s "/usr/share/quelvard-console/$archivo" "$partida/$archivo" || fallo "falta $archivo en $partida"
  [ "$(stat -c %U "$partida/$archivo")" = "$usuario" ] || fallo "$archivo no es del usuario"
done
echo "La consola instalada abrió $(cat "$informe/titulo") y trabajó en $partida."

# The manual F1 opens: there, and every page and picture readable by the user.
manual=/usr/share/doc/quelvard-console/manual
"${como[@]}" runuser -u "$usuario" -- test -r "$manual/index.html" || fallo "$usuario no puede leer $manual/index.html"
ilegibles=$("${como[@]}" runuser -u "$usuario" -- find "$manual" \( ! -readable -o \( -type d ! -executable \) \) -print 2>&1)
[ -z "$ilegibles" ] || fallo "$usuario no puede leer del manual: $ilegibles"
echo "El manual instalado ($(find "$manual" -name '*.html' | wc -l) páginas, $(find "$manual" -name '*.png' | wc -l) imágenes) lo lee $usuario."

"${como[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -q quelvard-console >/dev/null
! dpkg-query -W -f='${Status}' quelvard-console 2>/dev/null | grep -q 'installed' || fallo "el paquete sigue instalado"
for resto in /usr/games/quelvard-console /usr/lib/games/quelvard-console /usr/share/quelvard-console \
             /usr/share/applications/quelvard-console.desktop /usr/share/doc/quelvard-console \
             /usr/share/doc-base/quelvard-console.quelvard-console; do
  [ ! -e "$resto" ] || fallo "queda $resto tras quitar el paquete"
done
echo "El paquete $(basename "$paquete") se instaló, funcionó y se quitó limpiamente."
