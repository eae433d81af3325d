"""Debian's Chromium, headless, driven through Debian's chromium-driver with
python3-selenium: nothing is downloaded, the profile is a fresh folder of the
caller's, and no network service of the browser's own runs. Used by
manual/renderizar.sh and tests/ui/vistas/vista_red_navegador.py."""
import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def abrir(perfil, ancho, alto):
    opciones = webdriver.ChromeOptions()
    opciones.binary_location = '/usr/bin/chromium'
    for a in ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--hide-scrollbars', f'--user-data-dir={perfil}',
              f'--window-size={ancho},{alto}']:
        opciones.add_argument(a)
    if os.geteuid() == 0:
        opciones.add_argument('--no-sandbox')
    # Chromium's crash reporter writes into the XDG folders whatever the
    # profile: they go inside the caller's folder too, never the user's.
    entorno = dict(os.environ, XDG_CONFIG_HOME=os.path.join(perfil, 'config'),
                   XDG_CACHE_HOME=os.path.join(perfil, 'cache'))
    # The driver Debian installs, so Selenium never looks for one on the network.
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver', env=entorno), options=opciones)
