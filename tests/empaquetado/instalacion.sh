#!/usr/bin/env bash
# Installs the build folder $1 into a temporary prefix and checks the tree:
# every file in its place, the console bound to the private libtablas.so of
# that prefix through its RUNPATH, the samples beside it, the version $2 in
# the metainfo and the manual pages, the manual as manual/ holds it, and the
# menu entry and metainfo valid.
set -euo pipefail
construccion=$1 version=$2
prefijo=$(mktemp -d)
trap 'rm -rf "$prefijo"' EXIT
fallo() { echo "instalación: $*" >&2; exit 1; }

cmake --install "$construccion" --prefix "$prefijo/otro sitio" >/dev/null
p="$prefijo/otro sitio"
esperados=(games/quelvard-console lib/games/quelvard-console/libtablas.so
           share/quelvard-console/pstandar.ini share/quelvard-console/Patrones.qvl
           share/quelvard-console/grupo-de-ejemplo.pnj
           share/applications/quelvard-console.desktop
           share/icons/hicolor/scalable/apps/quelvard-console.svg
           share/metainfo/org.example.quelvard_console.metainfo.xml
           share/man/man6/quelvard-console.6.gz
           games/quelvard-tablas share/man/man6/quelvard-tablas.6.gz
           share/doc/quelvard-console/copyright share/doc/quelvard-console/changelog.gz
           share/doc/quelvard-console/manual/index.html share/doc-base/quelvard-console.quelvard-console)
for lado in 16 22 24 32 48 64 128 256; do
  esperados+=("share/icons/hicolor/${lado}x${lado}/apps/quelvard-console.png")
done
for archivo in "${esperados[@]}"; do
  [ -f "$p/$archivo" ] || fallo "falta $archivo"
done
# Width and height are the big-endian words at bytes 16 and 20 of a PNG.
for lado in 16 22 24 32 48 64 128 256; do
  medidas=$(od -An -tu1 -j16 -N8 "$p/share/icons/hicolor/${lado}x${lado}/apps/quelvard-console.png" | tr -s ' ' | sed 's/^ //')
  palabra="$((lado >> 24 & 255)) $((lado >> 16 & 255)) $((lado >> 8 & 255)) $((lado & 255))"
  [ "$medidas" = "$palabra $palabra" ] || fallo "el icono de $lado no mide $lado x $lado ($medidas)"
done

# Bound through the RUNPATH, relative to itself, to this prefix's provider.
readelf -d "$p/games/quelvard-console" | grep -F 'RUNPATH' | grep -qF '[$ORIGIN/../lib/games/quelvard-console]' \
  || fallo "RUNPATH inesperado: $(readelf -d "$p/games/quelvard-console" | grep -E 'RPATH|RUNPATH')"
enlazada=$(env -u LD_LIBRARY_PATH ldd "$p/games/quelvard-console" | sed -n 's/^[[:space:]]*libtablas\.so => \(.*\) (0x[0-9a-f]*)$/\1/p')
[ "$(readlink -f "$enlazada")" = "$(readlink -f "$p/lib/games/quelvard-console/libtablas.so")" ] \
  || fallo "libtablas.so se toma de «$enlazada»"

grep -q "<release version=\"$version\"" "$p/share/metainfo/org.example.quelvard_console.metainfo.xml" \
  || fallo "la metainfo no lleva la versión $version"
zcat "$p/share/man/man6/quelvard-console.6.gz" | grep -q "^\.TH QUELVARD-CONSOLE 6 .*\"Quelvard Console $version\"" \
  || fallo "la página de manual no lleva la versión $version"
zcat "$p/share/doc/quelvard-console/changelog.gz" | head -n 1 | grep -qF "quelvard-console ($version)" \
  || fallo "el changelog no empieza por la versión $version"

# The manual: the pages of manual/indice.txt, the style sheet and the pictures
# of manual/imagenes/, nothing else, readable by everyone; the licence's text
# stays out (the copyright file points to Debian's).
raiz=$(cd "$(dirname "$0")/../.." && pwd)
manual="$p/share/doc/quelvard-console/manual"
esperado=$( { grep -v '^#' "$raiz/manual/indice.txt" | cut -d'|' -f1; echo estilo.css;
              (cd "$raiz/manual" && ls imagenes/*.png); } | sort)
instalado=$(cd "$manual" && find . -type f | sed 's|^\./||' | sort)
[ "$esperado" = "$instalado" ] || fallo "el manual instalado no es el de manual/: $(diff <(echo "$esperado") <(echo "$instalado") | tr '\n' ' ')"
while read -r archivo; do
  cmp -s "$raiz/manual/$archivo" "$manual/$archivo" || fallo "el manual instalado cambia $archivo"
done < <(cd "$raiz/manual" && ls estilo.css imagenes/*.png)
ilegibles=$(find "$manual" \( -type f ! -perm -0444 \) -o \( -type d ! -perm -0555 \))
[ -z "$ilegibles" ] || fallo "no todos pueden leer: $ilegibles"
[ ! -e "$p/share/doc/quelvard-console/COPYING" ] || fallo "COPYING instalado junto al copyright"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/quelvard-console.desktop"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$p/share/metainfo/org.example.quelvard_console.metainfo.xml" >/dev/null \
    || appstreamcli validate --no-net "$p/share/metainfo/org.example.quelvard_console.metainfo.xml"
fi
if command -v man >/dev/null; then
  for pagina in "$p"/share/man/man6/*.6.gz; do
    avisos=$(LC_ALL=C.UTF-8 MANROFFSEQ='' man --warnings -E UTF-8 -l "$pagina" 2>&1 >/dev/null)
    [ -z "$avisos" ] || fallo "$(basename "$pagina"): $avisos"
  done
fi
echo "instalación completa en $p"
