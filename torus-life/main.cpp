// Entry point of torus-life: a full-screen Game of Life on a torus. The main thread sets up
// the screen and renders; an event thread handles input (see render.cpp and gest_event.cpp).
#include "gest_event.h"
#include "render.h"

#include <cstdio>

int main() {
    // Line-buffered, so every message is seen as soon as it is written, even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    running = 1;
    game_state = 0;
    MainLoop();
    return 0;
}
