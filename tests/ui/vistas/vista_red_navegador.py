#!/usr/bin/python3
"""The players' view on the network in a real browser.

Starts the console of vista_red_programa.cpp (the real main window, offscreen,
serving on 127.0.0.1), opens the page in Debian's Chromium, headless, through
chromium-driver, reads the cards, has the console run commands that change
their words and sees the page follow them without reloading; then saves the
page at a phone's width (390 px, held upright) and a tablet's (1024 px,
across) as PNGs in SALIDA, and checks the cards reflow between the two.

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

        navegador = chromium.abrir(perfil, 390, 844)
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

        def columnas():
            xs = [li.rect['x'] for li in navegador.find_elements(By.CSS_SELECTOR, '#tarjetas li')]
            return len(set(round(x) for x in xs))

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
