#!/usr/bin/env python3
"""Writes datos/pstandar.ini, the standard races file, in Windows-1252 with CRLF
line ends. Each section: the header, then 15 pairs of lines (caption, value).

    python3 generation/tools/escribir_pstandar.py datos/pstandar.ini
"""
import sys

ROTULOS = [
    "Puntos de vida (PV):",
    "Nivel:",
    "BO con el arma principal:",
    "BO con el arma secundaria:",
    "BD (incluye la BD fija):",
    "Tipo de armadura (TA, de 1 a 20):",
    "BD fija (se aplica a todos los ataques del asalto):",
    "Número de aparición, mínimo:",
    "Número de aparición, máximo:",
    "Arma principal:",
    "Arma secundaria:",
    "Lleva escudo (si / no):",
    "Puede quedar aturdido (si / no):",
    "Sufre hemorragias (si / no):",
    "Recibe críticos de Grandes Criaturas (si / no):",
]

# pv, nivel, BO princ., BO sec., BD, TA, BD fija, aparición mín., máx.,
# arma principal, arma secundaria (nombres exactos de las armas), escudo,
# aturdible, hemorragias, críticos de Grandes Criaturas
RAZAS = [
    ("[Hombre]", [50, 3, 50, 30, 20, 9, 0, 2, 10, "Espada Larga", "Bastón / Cayado", "si", "si", "si", "no"]),
    ("[Hombre Alto]", [70, 5, 75, 55, 30, 13, 10, 1, 6, "Espada Larga", "Arco Largo", "si", "si", "si", "no"]),
    ("[Orco]", [40, 2, 40, 25, 15, 9, 0, 3, 12, "Cimitarra", "Arco Corto", "si", "si", "si", "no"]),
    ("[Uruk-hai]", [65, 4, 65, 45, 25, 15, 5, 2, 9, "Cimitarra", "Arco Compuesto", "si", "si", "si", "no"]),
    ("[Troll]", [150, 8, 90, 70, 10, 11, 0, 1, 3, "Garrote", "Sin Arma", "no", "si", "si", "si"]),
    ("[Olog-hai]", [180, 10, 110, 80, 25, 12, 5, 1, 3, "Martillo de Guerra", "Maza", "si", "si", "si", "si"]),
]


def main(salida):
    lineas = [
        "; Quelvard Console: PNJ estándar de cada raza para la generación de grupos.",
        "; Cada sección: la cabecera y 15 parejas de líneas (rótulo y valor).",
        "; Las armas se escriben como en la consola; en las casillas sólo \"no\" es falso.",
        "",
    ]
    for cabecera, valores in RAZAS:
        lineas.append(cabecera)
        for rotulo, valor in zip(ROTULOS, valores):
            lineas.append(rotulo)
            lineas.append(str(valor))
        lineas.append("")
    with open(salida, "wb") as f:
        f.write("".join(l + "\r\n" for l in lineas).encode("cp1252"))


if __name__ == "__main__":
    main(sys.argv[1])
