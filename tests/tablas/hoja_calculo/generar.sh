#!/usr/bin/env bash
# Writes the fixtures of this folder with a real spreadsheet program: the
# tables `quelvard-tablas exportar` writes, opened and saved again by
# LibreOffice Calc (headless, Debian's libreoffice-calc-nogui) the ways a game
# master in a Spanish setup saves them. The outputs are committed, so the test
# command does not need LibreOffice; run this again only to make them anew.
#
#   bash tests/tablas/hoja_calculo/generar.sh [CARPETA_DE_CONSTRUCCION]   (build/ by default)
#
# Folders written (each file named as the table it holds):
#   castellano/         what Calc saves by default in a Spanish setup: «;» and Windows-1252
#   utf8_punto_y_coma/  «;» in UTF-8
#   tabuladores/        tabs in UTF-8
#   desde_xlsx/         saved as .xlsx, then that saved as CSV with Calc's defaults (commas, Windows-1252)
#   desde_ods/          saved as .ods, then that saved as CSV the Spanish way («;», Windows-1252)
#   doble_conversion/   the UTF-8 file of utf8_punto_y_coma/ opened as Windows-1252 and saved as UTF-8
#   marca_mal_leida/    the exported file (with its byte order mark) opened as Windows-1252 and saved as UTF-8
# Every one reads to the same tables as the export, except the last two,
# which are refused at their first wrong line.
set -euo pipefail
aqui=$(cd "$(dirname "$0")" && pwd)
raiz=$(cd "$aqui/../../.." && pwd)
construccion=${1:-$raiz/build}
programa="$construccion/herramienta_tablas/quelvard-tablas"
[ -x "$programa" ] || cmake --build "$construccion" --target quelvard-tablas >/dev/null
bash "$raiz/scripts/instalar.sh" --hoja-de-calculo

temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT
# A profile of its own, so the user's LibreOffice settings play no part.
calc() { soffice -env:UserInstallation="file://$temporal/perfil" --headless "$@" >/dev/null 2>&1; }
# Import options: separator, quote, character set (76 UTF-8, 1 Windows-1252),
# first line, and the first column as text (so «96-100» never becomes a date).
importar_utf8='CSV:44,34,76,1,1/2'
importar_1252='CSV:44,34,1,1,1/2'
# Export options: separator (44 «,», 59 «;», 9 tab), quote, character set, first line.
csv() { echo "csv:Text - txt - csv (StarCalc):$1,34,$2,1"; }

"$programa" exportar "$temporal/exportadas" >/dev/null
tablas=(ataque-daga.csv criticos-corte.csv)

convertir() {  # destination, import options, export filter, files...
  local destino=$1 importar=$2 filtro=$3
  shift 3
  rm -rf "$aqui/$destino"
  mkdir -p "$aqui/$destino"
  calc --infilter="$importar" --convert-to "$filtro" --outdir "$aqui/$destino" "$@"
}

cd "$temporal/exportadas"
convertir castellano "$importar_utf8" "$(csv 59 1)" "${tablas[@]}" criticos-grandes-criaturas.csv
convertir utf8_punto_y_coma "$importar_utf8" "$(csv 59 76)" "${tablas[@]}"
convertir tabuladores "$importar_utf8" "$(csv 9 76)" "${tablas[@]}"

mkdir -p "$temporal/xlsx" "$temporal/ods"
calc --infilter="$importar_utf8" --convert-to xlsx --outdir "$temporal/xlsx" "${tablas[@]}"
calc --infilter="$importar_utf8" --convert-to ods --outdir "$temporal/ods" "${tablas[@]}"
rm -rf "$aqui/desde_xlsx" "$aqui/desde_ods"
mkdir -p "$aqui/desde_xlsx" "$aqui/desde_ods"
calc --convert-to csv --outdir "$aqui/desde_xlsx" "$temporal"/xlsx/*.xlsx
calc --convert-to "$(csv 59 1)" --outdir "$aqui/desde_ods" "$temporal"/ods/*.ods

cd "$aqui/utf8_punto_y_coma"
convertir doble_conversion 'CSV:59,34,1,1,1/2' "$(csv 59 76)" criticos-corte.csv
cd "$temporal/exportadas"
convertir marca_mal_leida "$importar_1252" "$(csv 44 76)" ataque-daga.csv

for carpeta in castellano utf8_punto_y_coma tabuladores desde_xlsx desde_ods doble_conversion marca_mal_leida; do
  echo "$carpeta: $(cd "$aqui/$carpeta" && ls | tr '\n' ' ')"
done
