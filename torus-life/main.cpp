// Entry point of torus-life: a full-screen Game of Life on a torus. The main thread sets up
// the screen and renders; an event thread handles input (see render.h and gest_event.h).
#include "render.h"
#include "run_state.h"
#include "texts.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

// A standard descriptor left closed by whoever started the program would be taken by the next
// file it opens, the X connection among them, and messages would be written into it.
static void openClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF)
            // The lowest free descriptor is `fd`, as those below it are open.
            open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
}

// bounded-life's examples, beside this program as an install (or the build tree) lays them out,
// whatever its prefix; else those of the prefix it was built for.
static std::string examplesFolder() {
    std::string folder = GOL_EXAMPLES_FULL_DIR;
    if (char* base = SDL_GetBasePath()) {
        const auto beside =
            (std::filesystem::path(base) / GOL_EXAMPLES_FROM_BINDIR).lexically_normal();
        SDL_free(base);
        std::error_code error;
        if (std::filesystem::is_directory(beside, error))
            folder = beside.string();
    }
    return folder;
}

enum class Command { play, answered, refused };

// No argument plays; --help or --version alone is answered; anything else is refused.
static Command readArguments(int argc, char** argv) {
    if (argc == 1)
        return Command::play;
    const std::string_view option = argc == 2 ? argv[1] : "";
    if (option == "--help") {
        std::fputs(texts::usage, stdout);
        std::fputs(texts::help, stdout);
        std::printf("%s\n", examplesFolder().c_str());
    } else if (option == "--version") {
        std::fputs(texts::version, stdout);
    } else {
        std::fputs(texts::usage, stderr);
        return Command::refused;
    }
    return Command::answered;
}

int main(int argc, char** argv) {
    openClosedStandardStreams();
    // A reader of standard output that goes away ends what it reads, not the session: a write
    // then fails, and the game goes on.
    std::signal(SIGPIPE, SIG_IGN);
    // Line-buffered, so every message is seen as soon as it is written, even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    switch (readArguments(argc, argv)) {
    case Command::answered:
        return 0;
    case Command::refused:
        return 2;
    case Command::play:
        break;
    }
    running = 1;
    game_state = 0;
    MainLoop();
    return 0;
}
