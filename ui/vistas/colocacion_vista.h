#pragma once
// Where the players' view opens, from the screens' geometries alone, so that
// every arrangement of screens can be tried in a test: the window system of a
// test machine has one screen (Xvfb's two heads overlap at 0,0).
//
// Every rectangle is in the desktop's coordinates and is a window's frame
// (title bar and borders included): what the console and the view take up.
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace quelvard {

struct PantallaVista {
    QRect geometria;   // the whole screen
    QRect disponible;  // without the desktop's panels
};

// Where the view was when it was last closed.
struct RecordadoVista {
    QRect marco;
    bool pantallaCompleta = false;
};

struct ColocacionVista {
    int pantalla = -1;  // index into the screens; -1 when there are none
    QRect marco;        // the view's frame when not full screen, inside that screen's available area
    bool pantallaCompleta = false;
};

// The screen the console is on: the one that holds most of `consola`, else
// the one nearest to its centre; -1 when there are no screens.
int pantallaDeLaConsola(const std::vector<PantallaVista>& pantallas, const QRect& consola);

// Where the view opens for the console's frame `consola`, at `tamano` unless
// a remembered size says otherwise, never smaller than `minimo` (both brought
// within the screen):
// - a remembered place is used only where its centre lies on a screen's
//   available area (moved and shrunk to lie wholly there): as it was on a
//   second screen; on the console's screen only when there is no second
//   screen and it does not cover the console;
// - else, with a second screen (one that does not overlap the console's: a
//   mirror of it is no second screen), the first of them in `pantallas`,
//   full screen;
// - else beside the console on its screen, on the side where the view keeps
//   most of its size: right, left, below or above, in that order when equal.
//   Where no side leaves room for `minimo`, the view takes `minimo` against
//   the screen's edge on the side where it covers the least of the console.
ColocacionVista colocarVista(const std::vector<PantallaVista>& pantallas, const QRect& consola, QSize tamano,
                             QSize minimo, const std::optional<RecordadoVista>& recordado);

}  // namespace quelvard
