"""Debian's Chromium, headless, driven through Debian's chromium-driver with
python3-selenium: nothing is downloaded, the profile is a fresh folder of the
caller's, and no network service of the browser's own runs. Used by
manual/renderizar.sh and tests/ui/vistas/vista_red_navegador.py."""
import os

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


# The fonts the browser may use when told to use one only: the faces of that
# family at normal width (the condensed faces carry the family's name too).
SOLO_UNA_FUENTE = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
<selectfont><acceptfont><pattern>
<patelt name="family"><string>{familia}</string></patelt><patelt name="width"><int>100</int></patelt>
</pattern></acceptfont></selectfont>
<selectfont><rejectfont><pattern></pattern></rejectfont></selectfont>
</fontconfig>
"""


def abrir(perfil, ancho, alto, solo_fuente=None):
    """Chromium with its profile in `perfil`; with `solo_fuente`, that family
    is the only font it finds, whatever a page asks for."""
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
    if solo_fuente is not None:
        # fontconfig reads the user's file from the same XDG folder.
        carpeta = os.path.join(perfil, 'config', 'fontconfig')
        os.makedirs(carpeta, exist_ok=True)
        with open(os.path.join(carpeta, 'fonts.conf'), 'w', encoding='utf-8') as f:
            f.write(SOLO_UNA_FUENTE.format(familia=solo_fuente))
    # The driver Debian installs, so Selenium never looks for one on the network.
    return webdriver.Chrome(service=Service('/usr/bin/chromedriver', env=entorno), options=opciones)
