// Screen set-up: the video driver, the full-screen window and its renderer, the text library,
// and the bound that keeps the window within what the renderer can draw. A display that shows
// nothing is no display: the program then ends as when there is none.
#include "screen.h"

#include "icon_picture.h"
#include "map.h"
#include "texts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

SDL_DisplayMode ScreenDimension{};
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;

void failSetUp(const char* message) {
    std::fputs(message, stdout);
    // Before any library's exit handler can end the process its own way.
    std::fflush(stdout);
    std::exit(1);
}

// SDL's drivers that show nothing: it falls back on one of them when no display answers.
static bool showsNothing(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// Whether SDL_VIDEODRIVER, a comma-separated list, names `driver`.
static bool askedFor(std::string_view driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string_view list = asked ? asked : "";
    while (!list.empty()) {
        const size_t comma = std::min(list.find(','), list.size());
        if (list.substr(0, comma) == driver)
            return true;
        list.remove_prefix(std::min(comma + 1, list.size()));
    }
    return false;
}

// Largest window side the renderer can serve: beyond it the graphics driver would crash. The
// images are bounded by the same side.
static int largestWindowSide = texts::largestImageSide;

// SDL passes the bound on to a window manager only for a resizable window, and nothing stops a
// tool from resizing a window without one: a window made larger is put back full screen. This
// runs on the thread that pumps the window system's events, before the frame that would draw
// into the larger window. (SDL leaves the size of a full-screen window alone, hence the way
// out of full screen and back.)
static int keepWindowWithinBound(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
        (event->window.data1 > largestWindowSide || event->window.data2 > largestWindowSide)) {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, std::min(ScreenDimension.w, largestWindowSide),
                          std::min(ScreenDimension.h, largestWindowSide));
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    return 0;
}

// Tightens the bound to the renderer's largest texture, once there is a renderer.
static void boundWindowSize() {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        largestWindowSide =
            std::min({largestWindowSide, info.max_texture_width, info.max_texture_height});
    SDL_SetWindowMaximumSize(window, largestWindowSide, largestWindowSide);
    // A resize that came while the renderer was being made is undone before the first frame.
    SDL_PumpEvents();
}

// The name of the program's desktop entry, which a desktop ties the window to by its class (X11)
// or app id (Wayland). SDL reads it from the environment when it makes the window, on Wayland
// too (SDL_VIDEO_WAYLAND_WMCLASS, where set, would take precedence there); a value the user set
// is kept.
static constexpr char desktopId[] = "life.gameoflife.TorusLife";

// The side of the window's icon: a task bar's, which window managers scale for Alt-Tab.
static constexpr int iconSide = 48;

// The icon the desktop entry's is drawn from; a window without it only shows the desktop's
// generic one.
static void giveIcon() {
    if (SDL_Surface* drawn = picture::drawPicture(iconSide)) {
        SDL_SetWindowIcon(window, drawn);
        SDL_FreeSurface(drawn);
    }
}

void CreateWindow() {
    setenv("SDL_VIDEO_X11_WMCLASS", desktopId, 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        failSetUp(texts::videoFailed);
    const char* driver = SDL_GetCurrentVideoDriver();
    // A window nobody can see, which the user cannot even close, is no window: without a
    // display that answers, the program ends as when video cannot start at all.
    if (!driver || (showsNothing(driver) && !askedFor(driver))) {
        SDL_Quit();
        failSetUp(texts::videoFailed);
    }
    // Without a display size every cell would be 0 pixels wide; no window can work with that.
    if (SDL_GetCurrentDisplayMode(0, &ScreenDimension) != 0 || ScreenDimension.w <= 0 ||
        ScreenDimension.h <= 0)
        failSetUp(texts::windowFailed);
    // On a screen lower than the starting size every size could only be raised out of reach.
    MAPSIZE = std::min(MAPSIZE.load(), ScreenDimension.h);
    window = SDL_CreateWindow(texts::windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenDimension.w, ScreenDimension.h,
                              SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_INPUT_GRABBED |
                                  SDL_WINDOW_SHOWN);
    if (!window)
        failSetUp(texts::windowFailed);
    giveIcon();
    // Watching before the renderer does, so the window is back within the bound before the
    // renderer makes a surface of the size the event announces.
    SDL_AddEventWatch(keepWindowWithinBound, nullptr);
    renderer = SDL_CreateRenderer(window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                      SDL_RENDERER_TARGETTEXTURE);
    if (!renderer)
        failSetUp(texts::rendererFailed);
    boundWindowSize();
    if (TTF_Init() == -1)
        std::exit(1);
}
