// The console for the browser test (vista_red_navegador.py): the real main
// window, offscreen, with the players' view served on 127.0.0.1, driven by
// lines on the standard input. It prints "DIRECCION <address>" once the
// server listens, then "HECHO" after each command:
//   atacar N TIRADA   selects enemy N and attacks with that roll
//   asalto            "Otro Asalto"
//   deshacer          "Deshacer"
//   derribado         ticks or unticks "Derribado"
//   enemigo N PV TEXTO  puts an enemy described TEXTO (ASCII) with PV hit points in slot N
//   orden             a party of two, "Orden del asalto" opened, one initiative typed
//   siguiente         "Siguiente en el orden"
//   salir             leaves
#include <QApplication>
#include <QCheckBox>
#include <QSocketNotifier>
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/ui/comun/principal_comun.h"
#include "vista_red_comun.h"
#include "ui/base/campo_numerico.h"
#include "ui/base/dialogos.h"
#include "ui/principal/interfaz.h"
#include "ui/vistas/ventana_vista_red.h"

using namespace principal_pruebas;

int main(int argc, char* argv[]) {
    QApplication aplicacion(argc, argv);
    Dialogos::setModoPrueba(true);
    TInterfazPrincipal w(proveedorPrueba());
    grupoDeLaVistaRed(w);
    w.show();

    w.ventanaVistaRed()->setConfiguracion(ConfiguracionVistaRed::soloBucleLocal());
    w.Ver_VistaRedClick();
    if (!w.ventanaVistaRed()->escuchando()) {
        std::cerr << "no escucha: " << Dialogos::mensajesMostrados().join('\n').toStdString() << '\n';
        return 1;
    }
    std::cout << "DIRECCION " << w.ventanaVistaRed()->direcciones().value(0).toStdString() << std::endl;

    QSocketNotifier entrada(fileno(stdin), QSocketNotifier::Read);
    QObject::connect(&entrada, &QSocketNotifier::activated, [&] {
        std::string linea;
        if (!std::getline(std::cin, linea) || linea == "salir") {
            entrada.setEnabled(false);
            // exit(), not quit(): quit() closes the windows, and the main window would ask.
            QCoreApplication::exit(0);
            return;
        }
        int n = 0, tirada = 0, resto = 0;
        if (std::sscanf(linea.c_str(), "enemigo %d %d %n", &n, &tirada, &resto) == 2 && resto > 0 && n >= 1 &&
            n <= numEnemigos) {
            w.grupo()[n] = enemigo(linea.c_str() + resto, tirada);
            w.mostrarEnemigo(n);
        } else if (std::sscanf(linea.c_str(), "atacar %d %d", &n, &tirada) == 2) {
            if (auto* boton = hijo<QAbstractButton>(w, QStringLiteral("BotonEnemigo%1").arg(n))) boton->click();
            hijo<CampoNumerico>(w, "EditResultado")->setValor(tirada);
            w.BotonAtacarClick();
        } else if (linea == "asalto") {
            w.BotonEndAsaltoClick();
        } else if (linea == "deshacer") {
            w.Editar_DeshacerClick();
        } else if (linea == "derribado") {
            hijo<QCheckBox>(w, "BoxDerribado")->click();
        } else if (linea == "orden") {
            w.setPartida({{"Brena", 12, {}, {}}, {"Tork", 17, {}, {}}});
            w.Ver_OrdenClick();
            teclearIniciativa(w.ordenAsalto(), w.ordenAsalto().lineas.back().id, 30, w.grupo());
            w.Orden_SiguienteClick();
        } else if (linea == "siguiente") {
            w.Orden_SiguienteClick();
        } else {
            std::cout << "ORDEN DESCONOCIDA " << linea << std::endl;
            return;
        }
        std::cout << "HECHO" << std::endl;
    });
    return QApplication::exec();
}
