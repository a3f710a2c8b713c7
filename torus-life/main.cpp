// Entry point of torus-life: a full-screen Game of Life on a torus. The main thread sets up
// the screen and renders; an event thread handles input (see render.cpp and gest_event.cpp).
#include "gest_event.h"
#include "render.h"
#include "texts.h"

#include <cstdio>
#include <string_view>

// Answers --help or --version when it is the only argument; any other argument is ignored.
static bool answerOption(int argc, char** argv) {
    if (argc != 2)
        return false;
    const std::string_view option = argv[1];
    if (option == "--help")
        std::fputs(texts::help, stdout);
    else if (option == "--version")
        std::fputs(texts::version, stdout);
    else
        return false;
    return true;
}

int main(int argc, char** argv) {
    // Line-buffered, so every message is seen as soon as it is written, even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (answerOption(argc, argv))
        return 0;
    running = 1;
    game_state = 0;
    MainLoop();
    return 0;
}
