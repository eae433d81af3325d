// LEEME.txt, which goes beside the exported files.
#include <string>

#include "tablas/exportacion.h"
#include "tablas/formato.h"

namespace quelvard::tablas {

// Builds the text in two parts: a fixed literal with the instructions, then one line per table
// taken from listaTablas. Nothing is written to disk here, and no UTF-8 mark is put in front, so a
// caller that wants one in the file has to add it before these bytes.
std::string leeme() {
    // Adjacent literals are joined at compile time, so each piece has to carry its own CRLF; a
    // piece without it would run into the next. The limits quoted (23 tables, totals from -150 to
    // 300, 250 characters, 8 MiB, 4096 rows) are plain words, not taken from constants, so a
    // change to the reader's limits or to the CSV layout has to be repeated here by hand. The
    // sample «ï»¿Total» is the three bytes of the UTF-8 mark, EF BB BF, shown as Windows-1252.
    std::string s =
        "TABLAS PROPIAS DE QUELVARD CONSOLE\r\n"
        "==================================\r\n"
        "\r\n"
        "Esta carpeta guarda las 23 tablas de combate de la consola, una por archivo.\r\n"
        "La consola las lee de la carpeta «tablas» de su carpeta de trabajo (la que\r\n"
        "tiene pstandar.ini y Patrones.qvl). Usa cada archivo que encuentre; si falta\r\n"
        "uno usa la tabla integrada, y si uno tiene errores también usa la integrada y\r\n"
        "avisa al arrancar con la lista de errores.\r\n"
        "\r\n"
        "Desde la consola, menú Ayuda > «Tablas en uso…»:\r\n"
        "  Crear tablas editables  escribe aquí las tablas integradas que falten (nunca\r\n"
        "                          sustituye un archivo que ya exista);\r\n"
        "  Abrir la carpeta        abre esta carpeta en el gestor de archivos;\r\n"
        "  Recargar tablas         vuelve a leer los archivos sin reiniciar y sin tocar\r\n"
        "                          el combate en curso;\r\n"
        "y la ventana dice de dónde sale cada tabla, con cada error y cada aviso.\r\n"
        "\r\n"
        "Desde una terminal, compruebe los archivos con:\r\n"
        "    quelvard-tablas comprobar tablas\r\n"
        "Cada error sale como archivo:línea:columna: mensaje (la columna es el número de\r\n"
        "celda, contando desde 1); los avisos señalan lo que vale pero parece un descuido.\r\n"
        "\r\n"
        "FORMATO\r\n"
        "-------\r\n"
        "Texto CSV con una fila de cabecera, tal como lo guarda una hoja de cálculo:\r\n"
        "separado por comas, por punto y coma (lo habitual en castellano) o por\r\n"
        "tabuladores, según lo que use la fila de cabecera; en UTF-8 o en Windows-1252.\r\n"
        "Un texto que lleve el separador, comillas o saltos de línea va entre comillas,\r\n"
        "y una comilla dentro de él se escribe doble (\"\"). Estos archivos empiezan con\r\n"
        "la marca de UTF-8: al abrirlos, elija el juego de caracteres «Unicode (UTF-8)»;\r\n"
        "si la primera celda sale como «ï»¿Total», se ha abierto con otro y hay que\r\n"
        "volver a abrirlo. Importe la primera columna de las tablas de ataque como\r\n"
        "texto, para que «1-5» no se convierta en una fecha.\r\n"
        "\r\n"
        "Tablas de ataque (ataque-*.csv)\r\n"
        "  Cabecera: Total,TA 1,TA 2,...,TA 20\r\n"
        "  Una fila por rango de totales: «96-100», «151» o «-5--1» (de -150 a 300), y\r\n"
        "  20 celdas, una por tipo de armadura. Cada celda está vacía o es «0» (no hay\r\n"
        "  golpes), un número de golpes («12») o golpes con crítico: gravedad de A a E y\r\n"
        "  tipo S (corte), K (aplastamiento) o P (perforación), como «12CS» o «4AK».\r\n"
        "  Las filas pueden ir en cualquier orden, pero no pueden dejar huecos ni\r\n"
        "  solaparse. Un total por debajo de la primera fila es un fallo; uno por encima\r\n"
        "  de la última usa la última fila.\r\n"
        "\r\n"
        "Tablas de críticos (criticos-*.csv)\r\n"
        "  Cabecera: Gravedad,Desde,Hasta,Texto,PV extra,Asaltos aturdido,Asaltos sin\r\n"
        "  parar,Asaltos debe parar,Hemorragia,Modificador,Muere en,Efecto adicional\r\n"
        "  (en la de grandes criaturas la primera columna se llama Columna).\r\n"
        "  Una fila por gravedad (A a E; en grandes criaturas Normal, Mágica, Mithril,\r\n"
        "  Sagrada o Exterm.) y rango de tiradas, de Desde a Hasta (1 a 100; 1 a 251 en\r\n"
        "  grandes criaturas). Cada tirada de cada gravedad debe salir una vez y solo una.\r\n"
        "  El texto tiene como mucho 250 caracteres, todos de Windows-1252 (las letras\r\n"
        "  del castellano sirven; los emojis, no). Los efectos son números enteros:\r\n"
        "    PV extra            golpes que se suman al ataque\r\n"
        "    Asaltos aturdido    asaltos de aturdimiento\r\n"
        "    Asaltos sin parar   asaltos sin poder parar\r\n"
        "    Asaltos debe parar  asaltos en que debe parar\r\n"
        "    Hemorragia          puntos de vida que pierde cada asalto\r\n"
        "    Modificador         penalización (negativa) o bonificación a la BO\r\n"
        "    Muere en            -1 no muere, 0 muere en el acto, n muere en n asaltos\r\n"
        "    Efecto adicional    un número que la consola anota en el enemigo; en las\r\n"
        "                        tablas integradas: 0 nada, 1 suelta el arma,\r\n"
        "                        2 derribado, 3 miembro inútil, 4 hueso roto,\r\n"
        "                        5 inconsciente\r\n"
        "\r\n"
        "Las filas vacías se saltan; las letras valen en mayúsculas o minúsculas. Un\r\n"
        "archivo no puede pasar de 8 MiB ni de 4096 filas. Los nombres de los archivos\r\n"
        "van en minúsculas, tal como salen abajo, y directamente en esta carpeta (no en\r\n"
        "una subcarpeta).\r\n"
        "\r\n"
        "ARCHIVOS\r\n"
        "--------\r\n";
    // Fills the ARCHIVOS section, whose heading ends the literal above. The rows come in the order
    // of listaTablas, so a table added there is listed without touching this loop, while the 23 in
    // the introduction stays as typed.
    for (const DescripcionTabla& d : listaTablas) {
        s += "  " + std::string(d.archivo);
        // Pads the name to 34 bytes so the titles line up: ataque-daga.csv has 15, gets 19 spaces,
        // and its title starts after 2 + 15 + 19 = 36. The size is compared before subtracting
        // because it is unsigned: for 35, 34 - 35 would wrap to a huge count and append would
        // throw. A name of 34 or more gets one space, so it stays apart from its title.
        s.append(d.archivo.size() < 34 ? 34 - d.archivo.size() : 1, ' ');
        // The title goes last, so its length and its accented letters need no padding.
        s += std::string(d.titulo) + "\r\n";
    }
    return s;
}

}  // namespace quelvard::tablas
