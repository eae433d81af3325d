#!/usr/bin/env bash
# Renders every page of the manual as a real browser shows it: Debian's
# Chromium, headless, 1280 pixels wide, one PNG of the whole page each, so the
# pages can be looked at before they ship. Nothing is fetched: a fresh,
# throwaway browser profile and no network services.
#   bash manual/renderizar.sh [SALIDA [CONSTRUCCION]]
# SALIDA is build/manual-renderizado by default; the pages are those the build
# folder CONSTRUCCION (build/ by default) makes, brought up to date first.
# Needs chromium, chromium-driver and python3-selenium (scripts/instalar.sh).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
salida=$(realpath -m "${1:-$raiz/build/manual-renderizado}")
construccion=$(realpath -m "${2:-$raiz/build}")
cmake --build "$construccion" --target quelvard_manual >/dev/null
mkdir -p "$salida"
perfil=$(mktemp -d)
trap 'rm -rf "$perfil"' EXIT
for programa in chromium chromedriver; do
  command -v "$programa" >/dev/null || { echo "Falta $programa: bash scripts/instalar.sh lo instala." >&2; exit 1; }
done

/usr/bin/python3 - "$construccion/manual/html" "$salida" "$perfil" "$raiz/scripts" <<'PYTHON'
import base64, pathlib, sys

manual, salida, perfil = (pathlib.Path(a) for a in sys.argv[1:4])
sys.path.insert(0, sys.argv[4])
import navegador as chromium

navegador = chromium.abrir(perfil, 1280, 900)
try:
    for pagina in sorted(manual.glob('*.html')):
        navegador.get(pagina.as_uri())
        alto = navegador.execute_script('return Math.ceil(document.documentElement.scrollHeight)')
        navegador.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                  {'width': 1280, 'height': alto, 'deviceScaleFactor': 1, 'mobile': False})
        imagen = navegador.execute_cdp_cmd('Page.captureScreenshot', {'format': 'png', 'captureBeyondViewport': True})
        destino = salida / (pagina.stem + '.png')
        destino.write_bytes(base64.b64decode(imagen['data']))
        # Pictures the page names but the browser could not show.
        rotas = navegador.execute_script(
            'return Array.from(document.images).filter(i => !i.complete || i.naturalWidth === 0).map(i => i.src)')
        aviso = f'  imágenes rotas: {rotas}' if rotas else ''
        print(f'{destino} (1280x{alto}){aviso}')
        navegador.execute_cdp_cmd('Emulation.clearDeviceMetricsOverride', {})
finally:
    navegador.quit()
PYTHON
