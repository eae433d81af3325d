#!/usr/bin/env bash
# Writes the seeds of fuzz_tablas into fuzz/corpus/tablas/ from the tables
# quelvard-tablas exports: one whole attack table, the starts of the critical
# tables, cut variants (mid-row, mid-quote), small hand-made tables and the
# edge cases (empty, header only, CRLF and LF, a byte order mark).
#
#   bash fuzz/semillas_tablas.sh [CARPETA_DE_CONSTRUCCION]   (build/ by default)
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
construccion=${1:-$raiz/build}
programa="$construccion/herramienta_tablas/quelvard-tablas"
[ -x "$programa" ] || cmake --build "$construccion" --target quelvard-tablas >/dev/null
exportadas=$(mktemp -d)
trap 'rm -rf "$exportadas"' EXIT
"$programa" exportar "$exportadas" >/dev/null

destino="$raiz/fuzz/corpus/tablas"
rm -rf "$destino"
mkdir -p "$destino"
cp "$exportadas/ataque-daga.csv" "$destino/ataque_entera.csv"
head -c 3000 "$exportadas/ataque-maza.csv" >"$destino/ataque_cortada"
head -n 60 "$exportadas/criticos-corte.csv" >"$destino/criticos_inicio.csv"
head -c 2500 "$exportadas/criticos-perforacion.csv" >"$destino/criticos_cortada"
head -n 40 "$exportadas/criticos-grandes-criaturas.csv" >"$destino/gc_inicio.csv"
# Cut inside a quoted text.
head -n 3 "$exportadas/criticos-aplastamiento.csv" | head -c 230 >"$destino/comilla_abierta"

cabecera_ataque="Total$(for t in $(seq 1 20); do printf ',TA %d' "$t"; done)"
fila() { printf '%s' "$1"; for t in $(seq 1 20); do printf ',%s' "$2"; done; printf '\n'; }
{ echo "$cabecera_ataque"; fila "-5--1" ""; fila "0-50" "3"; fila "51-100" "8CS"; fila "101" "12EK"; } \
  >"$destino/ataque_pequena.csv"
{ printf '\xEF\xBB\xBF%s\r\n' "$cabecera_ataque"; fila "100-300" "4AP" | sed 's/$/\r/'; } >"$destino/ataque_bom_crlf.csv"
echo "$cabecera_ataque" >"$destino/solo_cabecera.csv"
cabecera_criticos="Gravedad,Desde,Hasta,Texto,PV extra,Asaltos aturdido,Asaltos sin parar,Asaltos debe parar,Hemorragia,Modificador,Muere en,Efecto adicional"
{
  echo "$cabecera_criticos"
  for g in A B C D E; do
    printf '%s,1,50,"Golpe %s, con ""comillas""\nen dos líneas",1,0,0,0,0,-5,-1,0\n' "$g" "$g"
    printf '%s,51,100,Tajo %s,2,1,1,1,2,-10,3,4\n' "$g" "$g"
  done
} >"$destino/criticos_pequena.csv"
{
  echo "${cabecera_criticos/Gravedad/Columna}"
  for c in Normal Mágica Mithril Sagrada Exterm.; do printf '%s,1,251,Golpe,1,0,0,0,0,0,-1,0\n' "$c"; done
} >"$destino/gc_pequena.csv"
: >"$destino/vacio"

# Semicolons and tabs (no text of an attack table holds a comma), Windows-1252.
sed 's/,/;/g' "$destino/ataque_pequena.csv" >"$destino/ataque_punto_y_coma.csv"
sed 's/,/\t/g' "$destino/ataque_pequena.csv" >"$destino/ataque_tabuladores.csv"
iconv -f UTF-8 -t WINDOWS-1252 "$destino/criticos_pequena.csv" >"$destino/criticos_pequena_1252.csv"
iconv -f UTF-8 -t WINDOWS-1252 "$destino/gc_pequena.csv" | sed 's/,/;/g' >"$destino/gc_1252_punto_y_coma.csv"
hojas="$raiz/tests/tablas/hoja_calculo"
head -c 2500 "$hojas/castellano/criticos-corte.csv" >"$destino/calc_castellano_criticos"
head -c 2500 "$hojas/tabuladores/ataque-daga.csv" >"$destino/calc_tabuladores_ataque"
head -c 2500 "$hojas/desde_xlsx/criticos-corte.csv" >"$destino/calc_xlsx_criticos"
head -c 2500 "$hojas/doble_conversion/criticos-corte.csv" >"$destino/calc_doble_conversion"
head -c 1500 "$hojas/marca_mal_leida/ataque-daga.csv" >"$destino/calc_marca_mal_leida"
echo "semillas de fuzz_tablas: $(ls "$destino" | wc -l) en $destino"
