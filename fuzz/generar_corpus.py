#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/: a few
valid files and the edge cases that matter (short, empty, extreme numbers,
oversized length bytes, CRLF, missing sections). Run from anywhere:

    python3 fuzz/generar_corpus.py

The shipped data files in datos/ are copied in as well. Files found by
fuzzing (reproducers) live next to these and are kept; this script only
rewrites the files it names.
"""
import os
import sqlite3
import struct
import zlib

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(RAIZ, "fuzz", "corpus")
INT_MIN, INT_MAX = -2**31, 2**31 - 1


def escribir(objetivo, nombre, datos):
    carpeta = os.path.join(CORPUS, objetivo)
    os.makedirs(carpeta, exist_ok=True)
    with open(os.path.join(carpeta, nombre), "wb") as f:
        f.write(datos)


def envolver(v):
    """As a 32-bit field stores it."""
    return (v + 2**31) % 2**32 - 2**31


def cadena(texto, capacidad, longitud=None):
    b = texto.encode("cp1252")
    n = len(b) if longitud is None else longitud
    return bytes([n]) + b[:capacidad].ljust(capacidad, b"\0")


# ---- Group files: ten 364-byte records ----

ENTEROS = ["pv", "pvMax", "bo", "asaltosAturdido", "asaltosSinParar", "asaltosDebeParar", "ta",
           "hemorragia", "modificadores", "muereEn", "efectoAdicional", "boPrinc", "boSec",
           "nivelHeridas", "bd", "bdFija", "bdAtaque"]


def enemigo(**c):
    r = b"".join(struct.pack("<i", envolver(c.get(k, 0))) for k in ENTEROS)
    r += bytes([c.get("armaPrinc", 0), c.get("armaSec", 0), c.get("armaActual", 0),
                c.get("vivo", 0), c.get("escudo", 0)])
    r += cadena(c.get("descripcion", ""), 30, c.get("lonDescripcion"))
    r += cadena(c.get("ultimoCritico", ""), 250, c.get("lonCritico"))
    r += bytes([c.get("aturdible", 0), c.get("sufreHemorragias", 0), c.get("criticosGC", 0)])
    r += bytes(c.get("hueco", b"\0\0"))
    r += struct.pack("<i", envolver(c.get("efectoNuevo", 0)))
    assert len(r) == 364
    return r


VACIO = "No disponible o"


def vivo(descripcion, pv, ta, bo, bd, bdFija=0, **extra):
    c = dict(pv=pv, pvMax=pv, bo=bo, boPrinc=bo, boSec=bo - 10, ta=ta, muereEn=-1, bd=bd, bdFija=bdFija,
             bdAtaque=bd, armaPrinc=19, armaSec=14, armaActual=19, vivo=1, aturdible=1, sufreHemorragias=1,
             descripcion=descripcion)
    c.update(extra)
    return enemigo(**c)


def grupos():
    inicio = b"".join(enemigo(descripcion=VACIO) for _ in range(8)) + enemigo() * 2
    cierre = enemigo(ta=1, muereEn=-1, descripcion=VACIO) * 10
    combate = b"".join([
        vivo("Orco Nivel 3", 40, 9, 50, 20, 10),
        vivo("Orco Nivel 3", 12, 9, 45, 20, 10, asaltosAturdido=2, efectoNuevo=1, nivelHeridas=2,
             modificadores=-20, hemorragia=3, ultimoCritico="Golpe en la pierna: +5 PV; sangra 3."),
        vivo("Troll Nivel 12", 150, 11, 90, 30, 0, criticosGC=1, escudo=1),
        vivo("Uruk-hai Nivel 5", 60, 17, 70, 35, 15, muereEn=2, asaltosSinParar=1, asaltosDebeParar=3,
             efectoNuevo=4),
        vivo("Hombre Alto Nivel 4", -5, 13, 60, 25, 5, vivo=0),
        vivo("Hombre Nivel 3", 1, 1, 0, 0, 0, muereEn=0),
        vivo("Olog-hai Nivel 9", 120, 20, 100, 50, 20, aturdible=0, sufreHemorragias=0),
        enemigo(descripcion=VACIO, ta=1, muereEn=-1),
        enemigo(descripcion="oculto", pv=7, hemorragia=1, asaltosAturdido=5),
        enemigo(descripcion="", ultimoCritico="critico sin enemigo", pv=3, muereEn=4, efectoNuevo=2),
    ])
    extremos = b"".join(
        enemigo(**{k: (INT_MIN if (i + j) % 2 else INT_MAX) for j, k in enumerate(ENTEROS)},
                armaPrinc=255, armaSec=20, armaActual=254, vivo=0xFF, escudo=0x80,
                descripcion="X" * 30, lonDescripcion=255, ultimoCritico="Y" * 250, lonCritico=255,
                aturdible=0xFF, sufreHemorragias=2, criticosGC=0xFF, hueco=b"\xff\xff",
                efectoNuevo=INT_MIN if i % 2 else INT_MAX)
        for i in range(10))
    limites = b"".join([
        vivo("pvMax cero", 0, 0, 0, 0, pvMax=0),
        vivo("ta grande", 10, 21, 0, 0),
        vivo("ta minima", 10, INT_MIN, 0, 0),
        vivo("pv minimo", INT_MIN, 5, INT_MIN, INT_MAX, INT_MIN),
        vivo("pv maximo", INT_MAX, 5, INT_MAX, INT_MIN, INT_MAX, hemorragia=INT_MIN),
        vivo("heridas raras", 10, 5, 0, 0, nivelHeridas=7, pvMax=40, modificadores=INT_MIN),
        vivo("cuenta atras", 10, 5, 0, 0, muereEn=1, asaltosAturdido=INT_MAX, efectoNuevo=5),
        vivo("negativos", 10, 5, 0, 0, asaltosAturdido=-1, asaltosSinParar=-1, asaltosDebeParar=-1,
             muereEn=-7, hemorragia=-3),
        enemigo(pv=INT_MAX, hemorragia=-1),
        enemigo(pv=INT_MIN, hemorragia=1, asaltosAturdido=INT_MAX),
    ])
    assert all(len(g) == 3640 for g in (inicio, cierre, combate, extremos, limites))
    escribir("grupo", "vacio", b"")
    escribir("grupo", "un_byte", b"\x01")
    escribir("grupo", "corto_3639", combate[:3639])
    escribir("grupo", "inicio.pnj", inicio)
    escribir("grupo", "cierre.pnj", cierre)
    escribir("grupo", "combate.pnj", combate)
    escribir("grupo", "extremos.pnj", extremos)
    escribir("grupo", "limites.pnj", limites)
    escribir("grupo", "todo_ff.pnj", b"\xff" * 3640)
    escribir("grupo", "largo.pnj", combate + b"cola que se conserva\r\n" * 40)


# ---- Template files: 25 slots of 144 bytes ----

def patron(descripcion, pv=30, nivel=3, boPrinc=50, boSec=30, bd=20, ta=9, bdFija=0, inf=2, sup=10,
           armaPrinc=2, armaSec=13, escudo=1, aturdible=1, hemorragias=1, gc=0, usado=1, lon=None):
    r = struct.pack("<9i", pv, nivel, boPrinc, boSec, bd, ta, bdFija, inf, sup)
    r += bytes([armaPrinc, armaSec, escudo, aturdible, hemorragias, gc, usado])
    r += cadena(descripcion, 100, lon)
    assert len(r) == 144
    return r


LIBRE = bytes(144)


def tabla(*ranuras):
    t = b"".join(ranuras) + LIBRE * (25 - len(ranuras))
    assert len(t) == 3600
    return t


def patrones():
    tres = tabla(patron("Orco Nivel 3"), patron("Troll Nivel 12", pv=150, nivel=12, gc=1, ta=11, inf=1, sup=1),
                 patron("Lobo Nivel 2", pv=20, nivel=2, armaPrinc=0, armaSec=0, escudo=0, inf=3, sup=30))
    escribir("patrones", "vacio", b"")
    escribir("patrones", "corto_3599", tres[:3599])
    escribir("patrones", "nueva.qvl", tabla())
    escribir("patrones", "tres.qvl", tres)
    escribir("patrones", "llena.qvl", b"".join(patron("Raza %d Nivel %d" % (k, k), nivel=k) for k in range(25)))
    escribir("patrones", "hueco.qvl", tabla(patron("Uno Nivel 1"), patron("Dos Nivel 2"), LIBRE,
                                            patron("Cuatro Nivel 4")))
    escribir("patrones", "extremos.qvl", tabla(
        patron("Z" * 100, pv=INT_MIN, nivel=INT_MAX, boPrinc=INT_MAX, boSec=INT_MIN, bd=INT_MAX,
               ta=INT_MIN, bdFija=INT_MIN, inf=INT_MAX, sup=INT_MIN, armaPrinc=255, armaSec=200,
               escudo=0xFF, aturdible=2, hemorragias=0, gc=0x80, usado=0xFF, lon=255),
        patron("sin nivel", inf=INT_MIN, sup=INT_MAX),
        patron("rango vacio Nivel 9", inf=10, sup=1),
        patron("Nivel 99999999999999999999", inf=1, sup=24),
        patron("", lon=0, pv=0, ta=0)))
    escribir("patrones", "largo.qvl", tres + b"\x00\x01cola" * 100)
    # Not a template file: one byte of a template out of what the editor writes.
    escribir("patrones", "ajena_descripcion.qvl", tabla(patron("Orco Nivel 3"), patron("Lobo Nivel 2", lon=101)))
    escribir("patrones", "ajena_arma.qvl", tabla(patron("Orco Nivel 3", armaPrinc=20)))
    escribir("patrones", "ajena_marca.qvl", tabla(patron("Orco Nivel 3", usado=2), patron("Lobo Nivel 2")))
    escribir("patrones", "ajena_azar.qvl", bytes((k * 193 + 71) % 251 for k in range(3600)))
    muestra = os.path.join(RAIZ, "datos", "Patrones.qvl")
    if os.path.exists(muestra):
        with open(muestra, "rb") as f:
            escribir("patrones", "muestra.qvl", f.read())


# ---- Standard races files: text, one section per race ----

RAZAS = ["Hombre", "Hombre Alto", "Orco", "Uruk-hai", "Troll", "Olog-hai"]
ARMAS = ["Sin Arma", "Espada Bastarda", "Espada Larga", "Espada Corta", "Espada 2 Manos", "Garrote", "Lanza",
         "Martillo de Guerra", "Arco Compuesto", "Arco Corto", "Arco Largo", "Ballesta Ligera",
         "Ballesta Pesada", "Bastón / Cayado", "Daga", "Hacha", "Maza", "Hacha de Batalla", "Cimitarra",
         "Espada Ancha"]


def seccion(cabecera, valores):
    lineas = [cabecera]
    for i, v in enumerate(valores):
        lineas += ["rotulo %d:" % (i + 1), v]
    return lineas


def valores(i):
    return [str(30 + 10 * i), str(i + 1), str(40 + i), str(20 + i), str(10 * i), str(1 + 3 * i), str(i),
            str(1 + i), str(5 + 4 * i), ARMAS[(3 * i + 2) % 20], ARMAS[(7 * i + 5) % 20],
            "no" if i % 2 else "si", "si", "No" if i % 3 else "no", "no" if i < 4 else ""]


def texto(lineas, fin="\n"):
    return (fin.join(lineas) + fin).encode("cp1252")


def pstandar():
    todas = ["; comentario"] + sum((seccion("[%s]" % r, valores(i)) + [""] for i, r in enumerate(RAZAS)), [])
    escribir("pstandar", "vacio", b"")
    escribir("pstandar", "todas.ini", texto(todas))
    escribir("pstandar", "todas_crlf.ini", texto(todas, "\r\n"))
    escribir("pstandar", "sin_fin_de_linea.ini", texto(seccion("[Orco]", valores(2)))[:-1])
    escribir("pstandar", "solo_orco.ini", texto(seccion("[Orco]", valores(2))))
    escribir("pstandar", "cabeceras_sin_valores.ini", texto(["[%s]" % r for r in RAZAS]))
    escribir("pstandar", "cortada.ini", texto(seccion("[Troll]", valores(4))[:12]))
    escribir("pstandar", "repetida.ini", texto(seccion("[Orco]", valores(1)) + seccion("[Orco]", valores(5))))
    escribir("pstandar", "no_entero.ini", texto(seccion("[Hombre]", ["12a"] + valores(0)[1:])))
    escribir("pstandar", "cabeceras_casi.ini", texto(["[orco]", "[Orco] ", " [Orco]", "[Orco"] +
                                                     seccion("[Uruk-hai]", valores(3))))
    extremos = ["2147483647", "-2147483648", "+0000000000012", "  -5", "\t7", "2147483647", "-2147483648",
                "2147483647", "-2147483648", "Hacha de mano", "Bastón/Cayado", "No", "", "no", "no"]
    escribir("pstandar", "extremos.ini", texto(seccion("[Olog-hai]", extremos)))
    fuera = ["2147483648", "1", "1", "1", "1", "1", "1", "1", "1"] + valores(0)[9:]
    escribir("pstandar", "fuera_de_rango.ini", texto(seccion("[Hombre Alto]", fuera)))
    rango_vacio = valores(0)[:7] + ["2147483647", "-2147483648"] + valores(0)[9:]
    escribir("pstandar", "rango_vacio.ini", texto(seccion("[Hombre]", rango_vacio)))
    escribir("pstandar", "armas.ini", b"".join(
        texto(seccion("[%s]" % r, valores(i)[:9] + [ARMAS[(2 * i) % 20], ARMAS[(2 * i + 1) % 20]] + valores(i)[11:]))
        for i, r in enumerate(RAZAS)))
    muestra = os.path.join(RAIZ, "datos", "pstandar.ini")
    if os.path.exists(muestra):
        with open(muestra, "rb") as f:
            escribir("pstandar", "muestra.ini", f.read())


def simular():
    """The words of the simulator's command line, one per line."""
    def palabras(*p):
        return "\n".join(p).encode("utf-8")
    escribir("simular", "vacio", b"")
    escribir("simular", "todas.txt", palabras("--semilla", "7", "--ataques", "5", "--combates", "3", "--bo", "60",
                                              "--bd", "10", "--pv", "55", "--ta", "9-12", "--aturdido", "4",
                                              "--asaltos", "30", "--csv"))
    escribir("simular", "extremos.txt", palabras("--bo", "10000", "--bd", "-10000", "--pv", "1000000", "--ta", "20",
                                                 "--semilla", "9223372036854775807", "--ataques", "100000000"))
    escribir("simular", "armas.txt", palabras("--arma", "Bast\u00f3n / Cayado", "--arma", "ESPADA-A-2-MANOS",
                                              "--arma", "18", "--arma", "0"))
    escribir("simular", "malas.txt", palabras("--ta", "12-9", "--arma", "Espada Bastarda", "--pv"))
    escribir("simular", "fuera_de_rango.txt", palabras("--ataques", "99999999999999999999"))
    escribir("simular", "ayuda.txt", palabras("--ayuda"))

# ---- The combat store: its records (first byte 0), a database (1) or change lines of its first version (2) ----

def guardado_estado(grupo, asalto=1, seleccion=0, atacantes=(0,) * 8):
    r = b"QVCE" + struct.pack("<I", 1) + grupo + struct.pack("<ii", asalto, seleccion)
    r += struct.pack("<8i", *atacantes)
    r += struct.pack("<I", zlib.crc32(r) & 0xFFFFFFFF)
    assert len(r) == 3692
    return r


def guardado_instantanea(grupo, asalto=1):
    r = b"QVCI" + struct.pack("<I", 1) + grupo + struct.pack("<i", asalto)
    r += struct.pack("<I", zlib.crc32(r) & 0xFFFFFFFF)
    assert len(r) == 3656
    return r


def guardado_mesa(seleccion=1, opcion=1, atacantes=(3, 0, 0, 0, 0, 0, 0, 0), pagina=8, casillas=0b1000, parapeto=1,
                  tirada=70, critico=77, tipo=3, gravedad=4):
    r = b"QVCM" + struct.pack("<I", 1) + struct.pack("<ii", seleccion, opcion) + struct.pack("<8i", *atacantes)
    r += struct.pack("<iIiiiii", pagina, casillas, parapeto, tirada, critico, tipo, gravedad)
    r += struct.pack("<I", zlib.crc32(r) & 0xFFFFFFFF)
    assert len(r) == 80
    return r


# The schema of the store's first version, and the step that takes it to the second.
ESQUEMA_V1 = """
    CREATE TABLE combate(clave TEXT PRIMARY KEY, valor);
    CREATE TABLE diario(id INTEGER PRIMARY KEY, momento INTEGER, asalto INTEGER, enemigo INTEGER,
      enemigo_texto TEXT, orden TEXT, tecleado TEXT, resultado TEXT, cambios TEXT, clase INTEGER,
      deshecha_por INTEGER);
    CREATE INDEX diario_deshecha ON diario(deshecha_por);
    CREATE TABLE actual(ranura INTEGER PRIMARY KEY, entrada INTEGER, estado BLOB);
    CREATE TABLE pila(id INTEGER PRIMARY KEY, marca INTEGER, estado BLOB);"""
MIGRACION_2 = """
    CREATE TABLE cambio(entrada INTEGER NOT NULL, n INTEGER NOT NULL, ranura INTEGER NOT NULL,
      campo TEXT NOT NULL, antes, despues, PRIMARY KEY(entrada, n)) WITHOUT ROWID;
    ALTER TABLE actual ADD COLUMN mesa BLOB;"""


def base_de_datos(preparar):
    ruta = os.path.join(CORPUS, "diario", "tmp.db")
    if os.path.exists(ruta):
        os.remove(ruta)
    db = sqlite3.connect(ruta)
    preparar(db)
    db.commit()
    db.close()
    with open(ruta, "rb") as f:
        base = f.read()
    os.remove(ruta)
    return base


def diario_v2():
    inicio = b"".join(enemigo(descripcion=VACIO) for _ in range(8)) + enemigo() * 2
    combate = b"".join([vivo("Orco Nivel 3", 40, 9, 50, 20, 10), vivo("Troll", 150, 11, 90, 30)]) + \
        enemigo(descripcion=VACIO) * 8
    herido = b"".join([vivo("Orco Nivel 3", 35, 9, 50, 20, 10), vivo("Troll", 150, 11, 90, 30)]) + \
        enemigo(descripcion=VACIO) * 8
    escribir("diario", "instantanea_combate", b"\0" + guardado_instantanea(combate, 3))
    mesa = guardado_mesa()
    escribir("diario", "mesa", b"\0" + mesa)
    escribir("diario", "mesa_suma_mala", b"\0" + mesa[:-1] + bytes([mesa[-1] ^ 1]))

    # The second version, as the console writes it: start, a group, an attack
    # (its changes field by field), a note, an undo that names what it took back.
    def v2(db):
        db.executescript(ESQUEMA_V1 + MIGRACION_2 + "PRAGMA user_version=2;")
        filas = [(0, 0, "", "Consola iniciada", "", "", "", 3, None),
                 (1, 0, "", "Abrir Grupo", "orcos.pnj", "Grupo abierto: orcos.pnj, 2 enemigos: Orco Nivel 3, Troll",
                  "", 4, None),
                 (1, 1, "Orco Nivel 3", "Atacar", "75", "5 Puntos de Vida\nTirada 75; BD -20; total 55", "", 0, 5),
                 (1, 0, "", "Opciones de BD", "", "", "Asignar atacantes y dividir la BD en partes iguales", 5, None),
                 (1, 0, "", "Deshacer", "", "Deshace: Atacar [75] a Orco Nivel 3 (1)", "", 1, None)]
        for i, f in enumerate(filas):
            db.execute("INSERT INTO diario(momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado,"
                       " cambios, clase, deshecha_por) VALUES(?,?,?,?,?,?,?,?,?,?)", (1765000000000 + i * 1000,) + f)
        cambios = [(2, 0, 1, "descripcion", "No disponible o", "Orco Nivel 3"), (2, 1, 1, "pv", 0, 40),
                   (2, 2, 2, "descripcion", "No disponible o", "Troll"), (2, 3, 0, "asalto", 0, 1),
                   (3, 0, 1, "pv", 40, 35), (3, 1, 1, "bdAtaque", 20, 10), (5, 0, 1, "pv", 35, 40)]
        db.executemany("INSERT INTO cambio(entrada, n, ranura, campo, antes, despues) VALUES(?,?,?,?,?,?)", cambios)
        db.execute("INSERT INTO actual VALUES(0, 4, ?, ?)", (guardado_instantanea(herido), mesa))
        db.execute("INSERT INTO actual VALUES(1, 5, ?, ?)", (guardado_instantanea(combate), mesa))
        db.execute("INSERT INTO pila VALUES(0, 1, ?)", (guardado_instantanea(inicio, 0),))
        db.execute("INSERT INTO pila VALUES(1, 3, ?)", (guardado_instantanea(combate),))
        db.execute("INSERT INTO pila VALUES(?, 5, ?)", (1 << 40, guardado_instantanea(herido),))
    base = base_de_datos(v2)
    escribir("diario", "base_v2_combate", b"\1" + base)
    escribir("diario", "base_v2_cortada", b"\1" + base[:len(base) * 2 // 3])

    # The first version with its change lines, which the migration reads.
    def v1(db):
        db.executescript(ESQUEMA_V1 + "PRAGMA user_version=1;")
        lineas = ("Ranura 1 (Orco): pv 0 \u2192 40\nRanura 1 (Orco): descripcion \"No disponible o\" \u2192 \"Orco\"\n"
                  "Ranura 1 (Orco): escudo no \u2192 s\u00ed (2)\nRanura 9 (x): pv 0 \u2192 3\nAsalto 0 \u2192 1\n"
                  "una nota")
        db.execute("INSERT INTO diario(momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios,"
                   " clase) VALUES(1, 1, 0, '', 'Abrir Grupo', '/home/dj/orcos.pnj', '', ?, 0)", (lineas,))
        db.execute("INSERT INTO actual VALUES(1, 1, ?)", (guardado_estado(combate, 1, 1, (2, 0, 0, 0, 0, 0, 0, 0)),))
        db.execute("INSERT INTO pila VALUES(0, 1, ?)", (guardado_estado(inicio, 0, 0),))
    escribir("diario", "base_v1_lineas", b"\1" + base_de_datos(v1))

    escribir("diario", "lineas_v1", b"\2" + ("Ranura 2 (Orco): armaActual 9 \u2192 14\n"
                                                "Ranura 3 (A): ): pv 1 \u2192 2): ultimoCritico \"\" \u2192 \"x \u2192 y\"\n"
                                                "Asalto -1 \u2192 2147483647\nRanura 11 (x): pv 1 \u2192 2\n"
                                                "Ranura 1 (x): efectoNuevo 0 \u2192 4").encode("utf-8"))


def numero(n):
    """A count of the store's differences: seven bits a byte, the high bit saying another follows."""
    r = b""
    while n >= 0x80:
        r += bytes([(n & 0x7F) | 0x80])
        n >>= 7
    return r + bytes([n])


def diferencia(grupo, asalto=1, base=None, distancia=0):
    """A stack's snapshot as the store's third version keeps it (QVCD): against
    the whole snapshot `base` (the group's and round's 3644 bytes), or whole."""
    estado = grupo + struct.pack("<i", asalto)
    x = bytes(a ^ b for a, b in zip(estado, base)) if base is not None else estado
    if base is None:
        distancia = 0
    rachas, i = b"", 0
    while i < len(x):
        z = 0
        while i + z < len(x) and x[i + z] == 0:
            z += 1
        i += z
        j = i
        while j < len(x) and x[j] != 0:
            j += 1
        rachas += numero(z) + numero(j - i) + x[i:j]
        i = j
    cabecera = b"QVCD" + struct.pack("<IIII", 1, distancia, len(rachas), zlib.crc32(estado) & 0xFFFFFFFF)
    return cabecera + struct.pack("<I", zlib.crc32(cabecera + rachas) & 0xFFFFFFFF) + rachas


MIGRACION_3 = "CREATE INDEX diario_inicio ON diario(id) WHERE clase = 3;"


def diario_v3():
    inicio = b"".join(enemigo(descripcion=VACIO) for _ in range(8)) + enemigo() * 2
    combate = b"".join([vivo("Orco Nivel 3", 40, 9, 50, 20, 10), vivo("Troll", 150, 11, 90, 30)]) + \
        enemigo(descripcion=VACIO) * 8
    herido = b"".join([vivo("Orco Nivel 3", 35, 9, 50, 20, 10), vivo("Troll", 150, 11, 90, 30)]) + \
        enemigo(descripcion=VACIO) * 8
    base = combate + struct.pack("<i", 1)
    entera = diferencia(combate, 1)
    contra = diferencia(herido, 2, base, 3)
    # A difference read against the whole snapshot before it: its length, the whole one, the difference.
    def par(entera_, diferencia_):
        return b"\3" + struct.pack("<H", len(entera_)) + entera_ + diferencia_
    escribir("diario", "diferencia_entera", par(b"", entera))
    escribir("diario", "diferencia_contra", par(entera, contra))
    escribir("diario", "diferencia_otra_base", par(diferencia(inicio, 0), contra))
    escribir("diario", "diferencia_cortada", par(entera, contra[:len(contra) - 3]))
    escribir("diario", "diferencia_suma_mala", par(entera, contra[:-1] + bytes([contra[-1] ^ 1])))
    escribir("diario", "diferencia_sin_base", par(b"", contra))

    # The third version: snapshots as differences, one garbled, one against a base past the bottom.
    def v3(db):
        db.executescript(ESQUEMA_V1 + MIGRACION_2 + MIGRACION_3 + "PRAGMA user_version=3;")
        filas = [(0, 0, "", "Consola iniciada", "", "", "", 3, None),
                 (1, 0, "", "Abrir Grupo", "orcos.pnj", "Grupo abierto: orcos.pnj, 2 enemigos: Orco Nivel 3, Troll",
                  "", 4, None),
                 (1, 1, "Orco Nivel 3", "Atacar", "75", "5 Puntos de Vida\nTirada 75; BD -20; total 55", "", 0, None),
                 (2, 0, "", "Otro Asalto", "", "", "", 0, None)]
        for i, f in enumerate(filas):
            db.execute("INSERT INTO diario(momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado,"
                       " cambios, clase, deshecha_por) VALUES(?,?,?,?,?,?,?,?,?,?)", (1765000000000 + i * 1000,) + f)
        cambios = [(2, 0, 1, "descripcion", "No disponible o", "Orco Nivel 3"), (2, 1, 1, "pv", 0, 40),
                   (2, 2, 2, "descripcion", "No disponible o", "Troll"), (2, 3, 0, "asalto", 0, 1),
                   (3, 0, 1, "pv", 40, 35), (4, 0, 0, "asalto", 1, 2)]
        db.executemany("INSERT INTO cambio(entrada, n, ranura, campo, antes, despues) VALUES(?,?,?,?,?,?)", cambios)
        mesa = guardado_mesa()
        db.execute("INSERT INTO actual VALUES(1, 3, ?, ?)", (guardado_instantanea(herido), mesa))
        db.execute("INSERT INTO actual VALUES(0, 4, ?, ?)", (guardado_instantanea(herido, 2), mesa))
        cero = inicio + struct.pack("<i", 0)
        db.execute("INSERT INTO pila VALUES(0, 1, ?)", (diferencia(inicio, 0),))
        db.execute("INSERT INTO pila VALUES(1, 3, ?)", (diferencia(combate, 1, cero, 1),))
        db.execute("INSERT INTO pila VALUES(2, 4, ?)", (diferencia(herido, 1, cero, 2),))
        db.execute("INSERT INTO pila VALUES(3, 4, ?)", (diferencia(herido, 2, cero, 9),))
        db.execute("INSERT INTO pila VALUES(?, 4, ?)", (1 << 40, diferencia(herido, 2),))
        db.execute("INSERT INTO pila VALUES(?, 4, ?)", ((1 << 40) + 1, diferencia(herido, 2)[:-2] + b"\xff\xff",))
    base_v3 = base_de_datos(v3)
    escribir("diario", "base_v3_diferencias", b"\1" + base_v3)
    escribir("diario", "base_v3_cortada", b"\1" + base_v3[:len(base_v3) * 3 // 4])


def diario():
    inicio = b"".join(enemigo(descripcion=VACIO) for _ in range(8)) + enemigo() * 2
    combate = b"".join([vivo("Orco Nivel 3", 40, 9, 50, 20, 10), vivo("Troll", 150, 11, 90, 30)]) + \
        enemigo(descripcion=VACIO) * 8
    bueno = guardado_estado(combate, 3, 1, (1, 2, 0, 0, 0, 0, 0, 0))
    escribir("diario", "estado_inicio", b"\0" + guardado_estado(inicio, 0))
    escribir("diario", "estado_combate", b"\0" + bueno)
    escribir("diario", "estado_cortado", b"\0" + bueno[:2000])
    escribir("diario", "estado_suma_mala", b"\0" + bueno[:-1] + bytes([bueno[-1] ^ 1]))
    escribir("diario", "vacio", b"")
    # A small database as the first version wrote it: start, open, an attack, an undo.
    def v1(db):
        db.executescript(ESQUEMA_V1 + "PRAGMA user_version=1;")
        herido = b"".join([vivo("Orco Nivel 3", 35, 9, 50, 20, 10), vivo("Troll", 150, 11, 90, 30)]) + \
            enemigo(descripcion=VACIO) * 8
        filas = [(1, 0, "", "Consola iniciada", "", "", "", 3, None),
                 (1, 0, "", "Abrir Grupo", "orcos.pnj", "", "", 0, None),
                 (1, 1, "Orco Nivel 3", "Atacar", "75", "Tirada 75", "pv 40 \u2192 35", 0, 4),
                 (1, 0, "", "Deshacer", "", "", "pv 35 \u2192 40", 1, None)]
        for i, f in enumerate(filas):
            db.execute("INSERT INTO diario(momento, asalto, enemigo, enemigo_texto, orden, tecleado, resultado, cambios,"
                       " clase, deshecha_por) VALUES(?,?,?,?,?,?,?,?,?,?)", (1765000000000 + i,) + f)
        db.execute("INSERT INTO actual VALUES(1, 3, ?)", (guardado_estado(herido, 1, 1),))
        db.execute("INSERT INTO actual VALUES(0, 4, ?)", (guardado_estado(combate, 1, 1),))
        db.execute("INSERT INTO pila VALUES(0, 1, ?)", (guardado_estado(inicio, 0, 0),))
        db.execute("INSERT INTO pila VALUES(1, 2, ?)", (guardado_estado(combate, 1, 0),))
        db.execute("INSERT INTO pila VALUES(?, 4, ?)", (1 << 40, guardado_estado(herido, 1, 0)))
    base = base_de_datos(v1)
    escribir("diario", "base_combate", b"\1" + base)
    escribir("diario", "base_cortada", b"\1" + base[:len(base) // 2])
    escribir("diario", "no_es_base", b"\1" + b"SQLite format 3\0" + b"\xff" * 200)
    diario_v2()
    diario_v3()


# ---- The party's file and the order's record ----

def jugador(nombre, ta, bono=None, bo=None, longitud=None):
    banderas = (1 if bono is not None else 0) | (2 if bo is not None else 0)
    return cadena(nombre, 30, longitud) + bytes([banderas]) + struct.pack("<iii", ta, bono or 0, bo or 0)


def archivo_jugadores(*jugadores, firma=b"QVJG", version=1):
    cuerpo = b"".join(jugadores).ljust(12 * 44, b"\0")
    return firma + struct.pack("<i", version) + cuerpo


def registro_orden(fases, lineas, actual, siguiente, empezado=0):
    """lineas: (id, clase, ta, ranuras, fase, origen, ini, dado, bono, regla, marca, caidos, banderas, nombre)."""
    r = b"QVOA" + struct.pack("<IiiiiII", 1, len(fases), len(lineas), actual, siguiente, empezado, 0)
    for f in fases:
        r += cadena(f, 30) + b"\0"
    for l in lineas:
        r += struct.pack("<iiiIiiiiiiiII", *l[:13]) + cadena(l[13], 30) + b"\0"
    return r + struct.pack("<I", zlib.crc32(r))


def orden():
    partida = archivo_jugadores(jugador("Brena", 12, 5, 70), jugador("Tork", 17, None, 85), jugador("Íñigo", 1, -2))
    escribir("orden", "jugadores", b"\0" + partida)
    escribir("orden", "jugadores_cortos", b"\0" + partida[:100])
    escribir("orden", "jugadores_extremos", b"\0" + archivo_jugadores(jugador("X", INT_MIN, INT_MAX, INT_MIN, 255),
                                                                        jugador("", 3), jugador("Y", INT_MAX)))
    escribir("orden", "jugadores_otra_version", b"\0" + archivo_jugadores(jugador("Brena", 12), version=2))
    fases = ["Conjuros", "Proyectiles", "Movimiento", "Cuerpo a cuerpo"]
    lineas = [(1, 0, 12, 0, 3, 1, 15, 0, 5, 0, 3, 0, 2, "Brena"),
              (2, 0, 17, 0, 1, 2, 9, 7, 2, 1, 0, 0, 0, "Tork"),
              (3, 1, 1, 0b111, 3, 2, 9, 9, 0, 3, 0, 0b010, 0, "Orco Nivel 2"),
              (5, 1, 1, 0b1000, 3, 0, 0, 0, 0, 0, 0, 0, 1, "Lobo"),
              (6, 1, 1, 0b10000, 3, 1, 9, 0, 0, 0, 4, 0, 4, "Lobo")]
    escribir("orden", "orden", b"\1" + registro_orden(fases, lineas, 2, 7, 1))
    escribir("orden", "orden_sin_fases", b"\1" + registro_orden([], lineas[:3], 1, 4))
    escribir("orden", "orden_vacio", b"\1" + registro_orden([], [], 0, 1))
    escribir("orden", "orden_ids_repetidos", b"\1" + registro_orden(fases, [lineas[0], lineas[0]], 1, 2))
    extremos = [(INT_MAX - 1, 7, INT_MIN, 0xFFFFFFFF, INT_MAX, 9, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN,
                 0xFFFFFFFF, 0xFFFFFFFF, "Z")]
    escribir("orden", "orden_extremos", b"\1" + registro_orden(fases, extremos, INT_MIN, INT_MAX))
    bueno = registro_orden(fases, lineas, 2, 7, 1)
    escribir("orden", "orden_suma_mala", b"\1" + bueno[:-1] + bytes([bueno[-1] ^ 1]))


# ---- The players' view on the network (fuzz_red): the first byte chooses ----

TESTIGO = "00112233445566778899aabbccddeeff"
APERTURA = ("Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
            "Sec-WebSocket-Version: 13\r\n")


def peticion(ruta, extra="", metodo="GET"):
    return ("%s %s HTTP/1.1\r\nHost: 192.168.1.20:8622\r\n%s\r\n" % (metodo, ruta, extra)).encode()


def trama_cliente(primero, datos, mascara=b"\x37\xfa\x21\x3d"):
    n = len(datos)
    bit = 0x80 if mascara else 0
    if n < 126:
        t = bytes([primero, bit | n])
    elif n <= 0xFFFF:
        t = bytes([primero, bit | 126]) + struct.pack(">H", n)
    else:
        t = bytes([primero, bit | 127]) + struct.pack(">Q", n)
    return t + mascara + (bytes(b ^ mascara[i % 4] for i, b in enumerate(datos)) if mascara else datos)


def red():
    canal = "/%s/canal" % TESTIGO
    # Heads (limit 8 KiB): the channel's opening, pipelined requests, openings that are not.
    escribir("red", "apertura_canal", b"\0" + peticion(canal, APERTURA))
    escribir("red", "apertura_con_trama", b"\0" + peticion(canal, APERTURA) + trama_cliente(0x8A, b""))
    escribir("red", "apertura_sin_mascara_detras", b"\0" + peticion(canal, APERTURA) + trama_cliente(0x81, b"x", b""))
    escribir("red", "apertura_version_8", b"\0" + peticion(canal, APERTURA.replace("Version: 13", "Version: 8")))
    escribir("red", "apertura_dos_claves", b"\0" + peticion(canal, APERTURA + "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\n"))
    escribir("red", "apertura_firefox", b"\0" + peticion(canal, APERTURA.replace("Connection: Upgrade",
                                                                                 "Connection: keep-alive, Upgrade")))
    escribir("red", "encadenadas", b"\0" + peticion("/%s/vista.css" % TESTIGO) + peticion("/%s/vista.js" % TESTIGO))
    escribir("red", "encadenada_sin_testigo", b"\0" + peticion("/%s/" % TESTIGO) + peticion("/"))
    escribir("red", "encadenada_con_cuerpo", b"\0" + peticion("/%s/" % TESTIGO) +
             peticion("/%s/" % TESTIGO, "Content-Length: 5\r\n", "POST") + b"hola!")
    # Frames from a phone (0xFE; the next byte, how many of the following cut them into pieces).
    pong, ping = trama_cliente(0x8A, b""), trama_cliente(0x89, b"hola")
    escribir("red", "tramas_buenas", b"\xfe\x02\x01\x05" + pong + ping + trama_cliente(0x81, "Bastón".encode()) +
             trama_cliente(0x01, b"a") + ping + trama_cliente(0x80, b"b") + trama_cliente(0x88, b"\x03\xe8adios"))
    escribir("red", "tramas_sin_mascara", b"\xfe\x00" + pong + trama_cliente(0x81, b"hola", b""))
    escribir("red", "tramas_reservadas", b"\xfe\x00" + trama_cliente(0xC1, b"x") + trama_cliente(0x83, b""))
    escribir("red", "tramas_control_largo", b"\xfe\x00" + trama_cliente(0x89, b"p" * 126))
    escribir("red", "tramas_grande", b"\xfe\x00" + trama_cliente(0x82, b"a" * 1025))
    escribir("red", "tramas_16_bits", b"\xfe\x01\x03" + trama_cliente(0x81, b"a" * 300))
    escribir("red", "tramas_no_utf8", b"\xfe\x00" + trama_cliente(0x81, b"\xc3") + trama_cliente(0x88, b"\x03\xe8\xff"))
    escribir("red", "tramas_cierres", b"\xfe\x00" + trama_cliente(0x88, b"\x03\xed") + trama_cliente(0x88, b""))
    # Connections coming, sending their heads and going (0xFD; limits, then one operation a byte).
    escribir("red", "aforo", b"\xfd\x03\x04\x02\x02" + bytes([0, 4, 8, 12, 16, 1, 5, 2, 3, 0, 0, 0, 0, 0, 1, 6, 7, 2]))
    escribir("red", "aforo_asedio", b"\xfd\x02\x03\x08\x03" + bytes([0, 4, 8, 12] * 6 + [1, 2, 3] * 4))


if __name__ == "__main__":
    grupos()
    patrones()
    pstandar()
    simular()
    diario()
    orden()
    red()
