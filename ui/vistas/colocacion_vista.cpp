/*
 * Chooses a screen and a frame by rectangle arithmetic alone, keeping nothing between calls.
 * colocarVista asks pantallaDeLaConsola for the console's screen, then tries the remembered place,
 * a second screen and the four candidates of alLado, returning at the first step that serves.
 * Overlap and distance between screens are judged on geometria, while frames are placed within
 * disponible. Sizes are cut to the zone before positions are clamped, because std::clamp needs a
 * lower bound no higher than its upper one.
 */
#include "ui/vistas/colocacion_vista.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace quelvard {

namespace {

std::int64_t area(const QRect& r) {
    return r.isEmpty() ? 0 : static_cast<std::int64_t>(r.width()) * r.height();
}

// `tamano` no smaller than `minimo` and no larger than `zona`.
QSize ajustar(QSize tamano, QSize minimo, const QRect& zona) {
    // The order matters: the zone is applied last, so it wins when `minimo` itself does not fit.
    return tamano.expandedTo(minimo).boundedTo(zona.size());
}

// `r` moved, and shrunk where it is larger, to lie wholly inside `zona`.
QRect meterEn(const QRect& r, const QRect& zona) {
    const QSize t = r.size().boundedTo(zona.size());
    // `t` is already no wider than the zone, so the upper bound cannot fall below the lower. A 500
    // wide frame at x 1700 in a zone of 0 to 1919 moves to 1420.
    const int x = std::clamp(r.x(), zona.left(), zona.left() + zona.width() - t.width());
    const int y = std::clamp(r.y(), zona.top(), zona.top() + zona.height() - t.height());
    return {QPoint(x, y), t};
}

QRect centrado(QSize tamano, const QRect& zona) {
    const QSize t = tamano.boundedTo(zona.size());
    return {QPoint(zona.left() + (zona.width() - t.width()) / 2, zona.top() + (zona.height() - t.height()) / 2), t};
}

// The places beside the console `k` (its part inside `d`) for a view that
// would be `quiere` and must be at least `minimo`: right, left, below, above.
std::array<QRect, 4> alLado(const QRect& d, const QRect& k, const QRect& consola, QSize quiere, QSize minimo) {
    // QRect's right() is left + width - 1, so these differences are exact counts of free pixels: a
    // console ending at 1199 on a screen ending at 1919 leaves 720.
    const int derecha = d.right() - k.right();
    const int izquierda = k.left() - d.left();
    const int abajo = d.bottom() - k.bottom();
    const int arriba = k.top() - d.top();
    // Beside the console where there is room; against the screen's edge where there is not.
    const auto ancho = [&](int hueco) { return std::min(quiere.width(), std::max(hueco, minimo.width())); };
    const auto alto = [&](int hueco) { return std::min(quiere.height(), std::max(hueco, minimo.height())); };
    // Lines the view up with the console's top, pushed back inside `d`. `quiere` must fit in `d`,
    // which the caller ensures.
    const int y = std::clamp(consola.top(), d.top(), d.top() + d.height() - quiere.height());
    const int x = std::clamp(consola.left(), d.left(), d.left() + d.width() - quiere.width());
    const int wd = ancho(derecha), wi = ancho(izquierda), ha = alto(abajo), hr = alto(arriba);
    // With 720 pixels free, a wish of 900 and a minimum of 640, the view is 720 wide from x 1200.
    // With 300 free it stays 640 wide, starts at 1280 and covers part of the console.
    return {QRect(wd <= derecha ? k.right() + 1 : d.right() + 1 - wd, y, wd, quiere.height()),
            QRect(wi <= izquierda ? k.left() - wi : d.left(), y, wi, quiere.height()),
            QRect(x, ha <= abajo ? k.bottom() + 1 : d.bottom() + 1 - ha, quiere.width(), ha),
            QRect(x, hr <= arriba ? k.top() - hr : d.top(), quiere.width(), hr)};
}

}  // namespace

int pantallaDeLaConsola(const std::vector<PantallaVista>& pantallas, const QRect& consola) {
    int mejor = -1;
    std::int64_t mayor = 0;
    for (std::size_t i = 0; i < pantallas.size(); ++i) {
        const std::int64_t a = area(pantallas[i].geometria.intersected(consola));
        // Strictly greater, so the first of two equal screens stays, and one with no overlap is
        // not taken here.
        if (a > mayor) {
            mayor = a;
            mejor = static_cast<int>(i);
        }
    }
    if (mejor >= 0) return mejor;
    // Wholly off every screen: the nearest.
    std::int64_t menor = std::numeric_limits<std::int64_t>::max();
    const QPoint centro = consola.center();
    for (std::size_t i = 0; i < pantallas.size(); ++i) {
        const QRect& g = pantallas[i].geometria;
        // Distance along one axis, 0 while the centre lies within the screen's span. Widened to 64
        // bits before subtracting, so the squares below do not overflow an int.
        const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t{g.left()} - centro.x(), std::int64_t{centro.x()} - g.right()});
        const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t{g.top()} - centro.y(), std::int64_t{centro.y()} - g.bottom()});
        if (dx * dx + dy * dy < menor) {
            menor = dx * dx + dy * dy;
            mejor = static_cast<int>(i);
        }
    }
    return mejor;
}

ColocacionVista colocarVista(const std::vector<PantallaVista>& pantallas, const QRect& consola, QSize tamano,
                             QSize minimo, const std::optional<RecordadoVista>& recordado) {
    const int c = pantallaDeLaConsola(pantallas, consola);
    if (c < 0) return {-1, QRect(QPoint(0, 0), tamano.expandedTo(minimo)), false};
    const QRect& deLaConsola = pantallas[static_cast<std::size_t>(c)].geometria;
    std::vector<int> segundas;
    // Sharing any part with the console's screen rules a screen out, and the console's own drops
    // out because it overlaps itself.
    for (std::size_t i = 0; i < pantallas.size(); ++i)
        if (!pantallas[i].geometria.intersects(deLaConsola)) segundas.push_back(static_cast<int>(i));
    const auto esSegunda = [&](int i) { return std::find(segundas.begin(), segundas.end(), i) != segundas.end(); };

    const bool hayRecordado = recordado && !recordado->marco.isEmpty();
    if (hayRecordado) {
        for (std::size_t i = 0; i < pantallas.size(); ++i) {
            const QRect& zona = pantallas[i].disponible;
            if (!zona.contains(recordado->marco.center())) continue;
            const QRect marco = meterEn(QRect(recordado->marco.topLeft(), ajustar(recordado->marco.size(), minimo, zona)), zona);
            const int p = static_cast<int>(i);
            if (esSegunda(p)) return {p, marco, recordado->pantallaCompleta};
            // With a second screen present, a place remembered on the console's screen is passed
            // over and the search goes on below.
            if (segundas.empty() && !marco.intersects(consola)) return {p, marco, false};
            break;
        }
    }
    // The remembered size is kept even when its place was rejected.
    const QSize quiere = hayRecordado ? recordado->marco.size() : tamano;

    if (!segundas.empty()) {
        const int s = segundas.front();
        const QRect& zona = pantallas[static_cast<std::size_t>(s)].disponible;
        // The centred frame is still worked out, as the one for when the view is not full screen.
        return {s, centrado(ajustar(quiere, minimo, zona), zona), true};
    }

    const QRect& d = pantallas[static_cast<std::size_t>(c)].disponible;
    const QSize cabe = ajustar(quiere, minimo, d);
    const QRect k = consola.intersected(d);
    // The console may lie wholly outside the available area, under a panel or off the screen; then
    // there is no side to measure from.
    if (k.isEmpty()) return {c, centrado(cabe, d), false};
    const std::array<QRect, 4> lados = alLado(d, k, consola, cabe, minimo.boundedTo(d.size()));
    QRect mejor = lados[0];
    for (const QRect& lado : lados) {
        const std::int64_t tapa = area(lado.intersected(consola)), tapaMejor = area(mejor.intersected(consola));
        // Least console covered first, then the larger area; a full tie keeps the earlier side.
        // For a 1200 by 800 console at the corner of a 1920 by 1080 area, a wish of 900 by 700 and
        // a minimum of 640 by 480, the right side gives 720 by 700 covering nothing, while below
        // needs 480 rows, has 280 and covers 200, so right wins.
        if (tapa < tapaMejor || (tapa == tapaMejor && area(lado) > area(mejor))) mejor = lado;
    }
    return {c, mejor, false};
}

}  // namespace quelvard
