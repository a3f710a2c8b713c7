// What the end-to-end tests of bounded-life share: where the program's window lies on the
// screen, its pixels read from a screenshot, and a bounded wait for a number of trace lines.
#pragma once

#include "desktop.h"
#include "trace_de_test.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <string>

struct Point {
    int x, y;
};

// The top-left corner of `fenetre` on the screen of the display `xdisplay`.
inline Point origineFenetre(void* xdisplay, unsigned long fenetre) {
    auto* d = static_cast<Display*>(xdisplay);
    int x = 0, y = 0;
    Window enfant;
    XTranslateCoordinates(d, fenetre, DefaultRootWindow(d), 0, 0, &x, &y, &enfant);
    return {x, y};
}

// The pixel (x, y) of the window whose corner lies at `origine`, on the screenshot `ecran`.
inline auto pixelsDeLaFenetre(const e2e::Image& ecran, Point origine) {
    return [&ecran, origine](int x, int y) { return ecran.at(origine.x + x, origine.y + y); };
}

// Waits, ten seconds at most, until the program has written `motif` `nombre` times.
inline bool attendsOccurrences(e2e::Process& p, const std::string& motif, std::size_t nombre) {
    for (int attente = 0; attente < 10000; attente += 10) {
        e2e::drain(p);
        if (occurrences(p.out, motif) >= nombre)
            return true;
        e2e::sleepMs(10);
    }
    return false;
}
