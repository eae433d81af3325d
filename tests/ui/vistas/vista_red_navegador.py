#!/usr/bin/python3
"""The players' view on the network in a real browser.

Starts the console of vista_red_programa.cpp (the real main window, offscreen,
serving on 127.0.0.1), opens the page in Debian's Chromium, headless, through
chromium-driver, with DejaVu Sans as the only font it has (the page's first
font, wider than the fonts phones have), reads the cards, has the console run
commands that change their words and sees the page follow them without
reloading; checks at 360 and 390 px (phones held upright) that no word of any
card is split across lines or runs past its card, the longest words of health
among them; then saves the page at a phone's width (390 px) and a tablet's
(1024 px, across) as PNGs in SALIDA, and checks the cards reflow between the
two.

    vista_red_navegador.py PROGRAMA SALIDA
"""
import os
import subprocess
import sys
import tempfile

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'scripts'))
import navegador as chromium  # noqa: E402

ESPERA = 30  # seconds; generous, for a sanitized console on a busy machine


# Every word of every card whose characters lie on more than one line (split)
# or outside the card's inside (run past it), as "tarjetaN: word …".
PALABRAS_PARTIDAS = r"""
var malas = [];
document.querySelectorAll('#tarjetas li').forEach(function (li) {
  var caja = li.getBoundingClientRect();
  var izquierda = caja.left + li.clientLeft, derecha = izquierda + li.clientWidth;
  li.querySelectorAll('div').forEach(function (d) {
    var texto = d.firstChild;
    if (!texto || texto.nodeType !== Node.TEXT_NODE) return;
    var palabra = /\S+/g, m;
    while ((m = palabra.exec(texto.data)) !== null) {
      var r = document.createRange();
      r.setStart(texto, m.index);
      r.setEnd(texto, m.index + m[0].length);
      var lineas = new Set();
      Array.prototype.forEach.call(r.getClientRects(), function (x) { if (x.width > 0) lineas.add(Math.round(x.top)); });
      if (lineas.size > 1) malas.push(li.id + ': ' + m[0] + ' partida en ' + lineas.size + ' líneas');
      var b = r.getBoundingClientRect();
      if (b.left < izquierda - 0.5 || b.right > derecha + 0.5) malas.push(li.id + ': ' + m[0] + ' se sale de la tarjeta');
    }
  });
});
return malas;
"""


def fallo(mensaje):
    print('no se cumple:', mensaje, file=sys.stderr)
    sys.exit(1)


def main():
    programa, salida = sys.argv[1], sys.argv[2]
    os.makedirs(salida, exist_ok=True)
    consola = subprocess.Popen([programa], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
    perfil = tempfile.mkdtemp(prefix='quelvard-chromium-')
    navegador = None
    try:
        primera = consola.stdout.readline().split()
        if len(primera) != 2 or primera[0] != 'DIRECCION':
            fallo(f'la consola no da su dirección: {primera}')
        direccion = primera[1]

        def orden(texto):
            consola.stdin.write(texto + '\n')
            consola.stdin.flush()
            respuesta = consola.stdout.readline().strip()
            if respuesta != 'HECHO':
                fallo(f'la consola no hace «{texto}»: {respuesta}')

        navegador = chromium.abrir(perfil, 390, 844, solo_fuente='DejaVu Sans')
        navegador.set_page_load_timeout(ESPERA)

        def tamano(ancho, alto, movil):
            navegador.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                      {'width': ancho, 'height': alto, 'deviceScaleFactor': 1, 'mobile': movil})

        def tarjetas():
            return [li.text for li in navegador.find_elements(By.CSS_SELECTOR, '#tarjetas li')]

        def esperar(que, condicion):
            try:
                WebDriverWait(navegador, ESPERA, poll_frequency=0.05).until(lambda _: condicion())
            except Exception:
                fallo(f'{que}; la página muestra {tarjetas()}')

        def columnas():
            xs = [li.rect['x'] for li in navegador.find_elements(By.CSS_SELECTOR, '#tarjetas li')]
            return len(set(round(x) for x in xs))

        def fuentes_de_las_tarjetas():
            raiz = navegador.execute_cdp_cmd('DOM.getDocument', {'depth': -1})['root']['nodeId']
            nodos = navegador.execute_cdp_cmd('DOM.querySelectorAll',
                                              {'nodeId': raiz, 'selector': '#tarjetas li div'})['nodeIds']
            familias = set()
            for nodo in nodos:
                usadas = navegador.execute_cdp_cmd('CSS.getPlatformFontsForNode', {'nodeId': nodo})['fonts']
                familias.update(f['familyName'] for f in usadas)
            return familias

        def palabras_enteras(que):
            """At 360 and 390 px, two cards a row, every word of every card on
            one line and inside its card, in DejaVu Sans."""
            for ancho in (360, 390):
                tamano(ancho, 800, True)
                esperar(f'a {ancho} px las tarjetas no van en 2 columnas', lambda: columnas() == 2)
                # Once the page has fitted its letters to the new width.
                navegador.execute_script('return new Promise(function (r) { requestAnimationFrame(function () { '
                                         'requestAnimationFrame(r); }); })')
                malas = navegador.execute_script(PALABRAS_PARTIDAS)
                if malas:
                    fallo(f'{que}, a {ancho} px: {malas}')
                fuentes = fuentes_de_las_tarjetas()
                if fuentes != {'DejaVu Sans'}:
                    fallo(f'{que}, a {ancho} px, las tarjetas usan {fuentes}')

        tamano(390, 844, True)
        navegador.get(direccion)
        if navegador.execute_script('return document.documentElement.lang') != 'es':
            fallo('la página no dice que está en español')
        if navegador.find_element(By.ID, 'tarjetas').get_attribute('aria-live') != 'polite':
            fallo('un lector de pantalla no oiría los cambios de las tarjetas')
        esperar('la página no se conecta', lambda: navegador.find_element(By.ID, 'conexion').text == 'Conectado')
        inicio = ['Orco Nivel 3\nIleso', 'Lobo gris\nIleso\nSangrando', 'Goblin\nMuerto', 'Capitán de la guardia\nIleso',
                  '', '', '', '']
        esperar('las tarjetas no son las del grupo', lambda: tarjetas() == inicio)
        navegador.execute_cdp_cmd('DOM.enable', {})
        navegador.execute_cdp_cmd('CSS.enable', {})
        # The check sees a word split: the page's old rule, on a word of
        # health in large letters.
        tamano(360, 800, True)
        esperar('a 360 px las tarjetas no van en 2 columnas', lambda: columnas() == 2)
        partida = navegador.execute_script(
            'var d = document.querySelector("#tarjeta2 .salud"), antes = d.textContent;'
            'd.style.overflowWrap = "anywhere"; d.style.fontSize = "3em"; d.textContent = "Moribundo";'
            'var malas = (function () {' + PALABRAS_PARTIDAS + '})();'
            'd.style.overflowWrap = ""; d.style.fontSize = ""; d.textContent = antes; return malas;')
        if not any('Moribundo partida' in m for m in partida):
            fallo(f'la comprobación no ve una palabra partida: {partida}')
        palabras_enteras('con las tarjetas del principio')
        # A mark the page keeps only while it is not loaded again.
        navegador.execute_script('window.sinRecargar = true')

        orden('atacar 1 40')  # 3 hits: 17 of 20
        esperar('el ataque no llega a la página', lambda: tarjetas()[0] == 'Orco Nivel 3\nHerido')
        orden('derribado')
        esperar('«Derribado» no llega a la página', lambda: tarjetas()[0] == 'Orco Nivel 3\nHerido\nDerribado')
        orden('derribado')
        orden('asalto')  # "Lobo gris" bleeds 40 of its 30
        esperar('el final del asalto no llega a la página', lambda: tarjetas()[1] == 'Lobo gris\nMuerto')
        if 'muerto' not in navegador.find_element(By.ID, 'tarjeta2').get_attribute('class'):
            fallo('el muerto no está marcado')
        orden('deshacer')
        esperar('deshacer no llega a la página', lambda: tarjetas()[1] == 'Lobo gris\nIleso\nSangrando')
        orden('asalto')
        esperar('rehacer el asalto no llega a la página', lambda: tarjetas()[1] == 'Lobo gris\nMuerto')
        if navegador.execute_script('return window.sinRecargar') is not True:
            fallo('la página se ha recargado')
        etiqueta = navegador.find_element(By.ID, 'tarjeta2').get_attribute('aria-label')
        if etiqueta != 'Enemigo 2: Lobo gris, Muerto':
            fallo(f'un lector de pantalla lee «{etiqueta}»')

        # The longest words of health, a condition and a description with a
        # long word, on cards of both columns.
        orden('enemigo 5 40 Guardaespaldas')
        orden('atacar 4 150')  # 12 hits: 28 of 40
        orden('atacar 1 150')  # 12 hits: 5 of 20
        orden('atacar 1 40')  # 3 hits: 2 of 20
        orden('derribado')
        largas = ['Orco Nivel 3\nMoribundo\nDerribado', 'Lobo gris\nMuerto', 'Goblin\nMuerto',
                  'Capitán de la guardia\nMalherido', 'Guardaespaldas\nIleso', '', '', '']
        esperar('las palabras largas no llegan a la página', lambda: tarjetas() == largas)
        palabras_enteras('con las palabras más largas')

        for ancho, alto, movil, esperadas in [(390, 844, True, 2), (1024, 768, False, 4)]:
            tamano(ancho, alto, movil)
            esperar(f'a {ancho} px las tarjetas no van en {esperadas} columnas', lambda: columnas() == esperadas)
            ancho_pagina = navegador.execute_script('return document.documentElement.scrollWidth')
            if ancho_pagina > ancho:
                fallo(f'a {ancho} px la página mide {ancho_pagina} px de ancho')
            destino = os.path.join(salida, f'vista-red-{ancho}.png')
            navegador.save_screenshot(destino)
            print(destino)

        # The round's order: shown once the game master plays one, whose turn first.
        tamano(390, 844, True)
        if navegador.find_element(By.ID, 'orden').is_displayed():
            fallo('el orden se ve sin que la consola lo juegue')
        orden('orden')

        def turno():
            return navegador.find_element(By.ID, 'turno').text

        def lineas():
            return [li.text for li in navegador.find_elements(By.CSS_SELECTOR, '#lineas li')]

        esperar('el orden no llega a la página', lambda: navegador.find_element(By.ID, 'orden').is_displayed()
                and turno() != '')
        primero = turno()
        if not primero.startswith('Le toca a: '):
            fallo(f'el turno dice «{primero}»')
        if not any(t.startswith('▶ ') for t in lineas()):
            fallo(f'ninguna línea marca el turno: {lineas()}')
        if navegador.find_elements(By.CSS_SELECTOR, '#lineas .iniciativa'):
            fallo(f'se ven las iniciativas sin que el máster las muestre: {lineas()}')
        orden('siguiente')
        esperar('«Siguiente» no llega a la página', lambda: turno() != primero)
        ancho_pagina = navegador.execute_script('return document.documentElement.scrollWidth')
        if ancho_pagina > 390:
            fallo(f'a 390 px la página con el orden mide {ancho_pagina} px de ancho')
        destino = os.path.join(salida, 'vista-red-orden-390.png')
        navegador.save_screenshot(destino)
        print(destino)
        consola.stdin.write('salir\n')
        consola.stdin.flush()
        if consola.wait(ESPERA) != 0:
            fallo(f'la consola termina con {consola.returncode}')
    finally:
        if navegador is not None:
            navegador.quit()
        if consola.poll() is None:
            consola.kill()
            consola.wait()
        subprocess.run(['rm', '-rf', perfil], check=False)


if __name__ == '__main__':
    main()
