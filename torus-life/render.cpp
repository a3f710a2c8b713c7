// Screen set-up, assets and the two frames. Positions come from the display size and the
// textures' own sizes on every frame, so the layout follows whatever screen and images there
// are; a missing image or font leaves a gap, never a crash. The game frame's lower layers come
// from the game scene (game_scene.h) where it can serve. The render loop presents a frame only
// when it would differ from the one on screen (frame_change.h).
#include "render.h"

#include "frame_change.h"
#include "game_scene.h"
#include "gest_event.h"
#include "handoff.h"
#include "map.h"
#include "texts.h"
#include "utility.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

SDL_DisplayMode ScreenDimension{};
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
TTF_Font* RobotoFont = nullptr;
SDL_Texture* titleTexture = nullptr;
SDL_Texture* playButtonTexture = nullptr;
SDL_Texture* columnTexture = nullptr;
SDL_Texture* backgroundTexture = nullptr;

static constexpr int fontPointSize = 50;
static constexpr SDL_Color screenFill{255, 255, 255, 255};
// Opaque: SDL_ttf's solid mode keeps the colour's alpha, and an alpha of 0 would hide the text.
static constexpr SDL_Color textColour{0, 0, 0, 255};
// How far the columns reach beyond the top and bottom of the screen.
static constexpr int columnOverhang = 50;
// Refresh rate assumed when the display does not tell its own.
static constexpr int defaultRefreshRate = 60;

[[noreturn]] static void failSetUp(const char* message) {
    std::fputs(message, stdout);
    // Before any library's exit handler can end the process its own way.
    std::fflush(stdout);
    std::exit(1);
}

static void reportMissing(const std::string& path) {
    std::printf("%s%s: %s\n", texts::loadFailed, path.c_str(), SDL_GetError());
}

std::string resourcePath(const char* relative) {
    std::error_code error;
    if (std::filesystem::exists(relative, error))
        return relative;
    // Beside the executable in the build tree; under share/ next to bin/ once installed, which
    // holds for any prefix given to `cmake --install`; last, the prefix the build was set up for.
    std::vector<std::string> folders;
    if (char* base = SDL_GetBasePath()) {
        folders = {base, std::string(base) + "../share/torus-life/"};
        SDL_free(base);
    }
    folders.push_back(std::string(texts::installedDataDir) + "/");
    for (const std::string& folder : folders)
        if (std::filesystem::exists(folder + relative, error))
            return folder + relative;
    return relative;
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

void CreateWindow() {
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

// Opens `path` for reading if it is a regular file: a FIFO or a device under Res/ would block
// the start-up or never end. Null, with SDL's error set, otherwise.
static SDL_RWops* openRegularFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        SDL_SetError("%s", std::strerror(errno));
        return nullptr;
    }
    struct stat status {};
    std::FILE* file = nullptr;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || !(file = fdopen(fd, "rb"))) {
        SDL_SetError("%s", texts::notAFile);
        close(fd);
        return nullptr;
    }
    return SDL_RWFromFP(file, SDL_TRUE);
}

// Whether the PNG in `file` claims a size a screen can use. Its header says so before a single
// pixel is decoded; a few bytes claiming 65535 x 65535 would otherwise cost gigabytes.
static bool sizeWithinBounds(SDL_RWops* file) {
    constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    std::array<unsigned char, 24> header{};
    const bool read = SDL_RWread(file, header.data(), header.size(), 1) == 1;
    SDL_RWseek(file, 0, RW_SEEK_SET);
    // Not a PNG, or a short one: the decoder says what is wrong with it.
    if (!read || std::string_view(reinterpret_cast<const char*>(header.data()), 8) != signature)
        return true;
    const auto bigEndian = [&](size_t at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
               uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
    };
    const uint32_t w = bigEndian(16);
    const uint32_t h = bigEndian(20);
    const auto largest = static_cast<uint32_t>(texts::largestImageSide);
    if (w <= largest && h <= largest)
        return true;
    SDL_SetError(texts::imageTooLarge, w, h, texts::largestImageSide);
    return false;
}

static SDL_Surface* loadPng(const std::string& path) {
    SDL_RWops* file = openRegularFile(path);
    if (!file)
        return nullptr;
    SDL_Surface* surface = sizeWithinBounds(file) ? IMG_LoadPNG_RW(file) : nullptr;
    SDL_RWclose(file);
    return surface;
}

static SDL_Texture* loadTexture(const char* relative) {
    const std::string path = resourcePath(relative);
    SDL_Surface* surface = loadPng(path);
    if (!surface) {
        reportMissing(path);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture)
        reportMissing(path);
    return texture;
}

static TTF_Font* openFont() {
    const std::string path = resourcePath(texts::fontFile);
    SDL_RWops* file = openRegularFile(path);
    TTF_Font* font = file ? TTF_OpenFontRW(file, 1, fontPointSize) : nullptr;
    if (!font)
        reportMissing(path);
    return font;
}

void loadAssets() {
    // Textures of an earlier renderer went with it.
    forgetScene();
    RobotoFont = openFont();
    titleTexture = loadTexture(texts::titleImage);
    playButtonTexture = loadTexture(texts::playButtonImage);
    columnTexture = loadTexture(texts::columnImage);
    backgroundTexture = loadTexture(texts::backgroundImage);
}

SDL_Point textureSize(SDL_Texture* texture) {
    SDL_Point size{0, 0};
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
    return size;
}

static void copyTexture(SDL_Texture* texture, const SDL_Rect& where) {
    if (texture)
        SDL_RenderCopy(renderer, texture, nullptr, &where);
}

static void setColour(const SDL_Color& c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// Copies `text` unscaled, centred on the screen's vertical middle line, with its bottom edge
// at `bottom` (the top is truncated toward zero).
static void drawText(const char* text, double bottom) {
    if (!RobotoFont)
        return;
    SDL_Surface* surface = TTF_RenderText_Solid(RobotoFont, text, textColour);
    if (!surface)
        return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const SDL_Rect where{ScreenDimension.w / 2 - surface->w / 2,
                         static_cast<int>(bottom - surface->h), surface->w, surface->h};
    copyTexture(texture, where);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
}

void drawBackground() {
    setColour(screenFill);
    const SDL_Rect screen{0, 0, ScreenDimension.w, ScreenDimension.h};
    SDL_RenderFillRect(renderer, &screen);
}

void drawTitle() {
    const SDL_Point t = textureSize(titleTexture);
    const int w = ScreenDimension.w;
    const int h = ScreenDimension.h;
    copyTexture(titleTexture, {w / 2 - t.x / 2, h / 2 - t.y, t.x, t.y});
}

void drawPlayButton() {
    const int titleHeight = textureSize(titleTexture).y;
    const SDL_Point p = textureSize(playButtonTexture);
    const SDL_Point half{p.x / 2, p.y / 2};
    const int w = ScreenDimension.w;
    const int h = ScreenDimension.h;
    copyTexture(playButtonTexture, {w / 2 - half.x / 2, h / 2 + titleHeight, half.x, half.y});
}

void drawMAPSIZE() {
    const std::string number = std::to_string(MAPSIZE.load());
    drawText(number.c_str(), ScreenDimension.h / 1.2);
}

void drawMenu() {
    SDL_RenderClear(renderer);
    drawBackground();
    drawTitle();
    drawPlayButton();
    drawMAPSIZE();
    SDL_RenderPresent(renderer);
}

void drawBackground2() {
    copyTexture(backgroundTexture, {0, 0, ScreenDimension.w, ScreenDimension.h});
}

void drawMap() {
    std::vector<SDL_Rect> live;
    {
        std::lock_guard lock(mapMutex);
        const auto n = static_cast<int32_t>(map.size());
        if (n == 0)
            return;
        const MapGeometry g = mapGeometry(ScreenDimension.w, ScreenDimension.h, n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                if (map[static_cast<size_t>(i)][j] == 1)
                    live.push_back({g.left + g.cell * j, g.cell * i, g.cell, g.cell});
    }
    setColour(liveCell);
    SDL_RenderFillRects(renderer, live.data(), static_cast<int>(live.size()));
}

void drawColumns() {
    const int columnWidth = textureSize(columnTexture).x;
    const int h = ScreenDimension.h;
    const MapGeometry g = mapGeometry(ScreenDimension.w, h, MAPSIZE);
    const int top = -columnOverhang;
    const int height = h + 2 * columnOverhang;
    copyTexture(columnTexture, {0, top, columnWidth, height});
    copyTexture(columnTexture, {g.left + g.side + columnWidth / 2, top, columnWidth, height});
}

void drawStable() {
    drawText(texts::stableNotice, ScreenDimension.h / 2);
}

void drawGame() {
    const bool fromScene = drawScene();
    if (!fromScene) {
        SDL_RenderClear(renderer);
        drawBackground();
        drawBackground2();
        drawMap();
    }
    if (!fromScene || !sceneHoldsColumns())
        drawColumns();
    if (stable != 0)
        drawStable();
    SDL_RenderPresent(renderer);
}

static void drawFrame() {
    if (game_state == 0)
        drawMenu();
    else
        drawGame();
}

// Least time between two frames: the display's refresh period. With vertical synchronisation
// every present waits for the display anyway; without it, as on a virtual display, this keeps
// a burst of changes from drawing frames nobody sees on a core of its own.
static std::chrono::microseconds framePeriod() {
    const int rate =
        ScreenDimension.refresh_rate > 0 ? ScreenDimension.refresh_rate : defaultRefreshRate;
    return std::chrono::microseconds(1000000 / rate);
}

// Longest the render thread sleeps in the window system with nothing to do. Whatever changes a
// frame comes in through the window system, which wakes it first; this only bounds a wake-up
// that never came.
static constexpr int idleWaitMs = 100;

// What the frame on screen was drawn from; nothing before the first frame. Render thread only.
static std::optional<FrameInputs> onScreen;
static std::chrono::steady_clock::time_point nextFrame;

// Brings the window system's events into SDL's queue and tells the event thread: only the
// thread that made the window may pump them, and the event thread takes them from the queue.
// With nothing to do this sleeps until the window system has an event; while the event thread
// is still busy with the last pump it only pumps, so the window system is heard once a frame.
static void takeWindowSystemEvents() {
    if (drainOutstanding())
        SDL_PumpEvents();
    else
        SDL_WaitEventTimeout(nullptr, idleWaitMs);
    announcePump();
}

// Draws and presents a frame when it would differ from the one on screen, at most once a
// refresh period.
static void presentIfChanged() {
    if (onScreen == currentFrameInputs())
        return;
    std::this_thread::sleep_until(nextFrame);
    const auto now = std::chrono::steady_clock::now();
    // A frame that ran late sets the pace from now on, rather than a burst to catch up.
    nextFrame = std::max(nextFrame + framePeriod(), now);
    // Read before drawing: a change made while the frame is drawn brings another one.
    onScreen = currentFrameInputs();
    drawFrame();
}

void renderPass() {
    takeWindowSystemEvents();
    awaitDrain(framePeriod());
    presentIfChanged();
}

void MainLoop() {
    CreateWindow();
    loadAssets();
    // The sentinel marks the end of an SDL_PollEvent pass; nothing here polls, and the event
    // thread's SDL_PeepEvents would leave it in the queue.
    SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
    nextFrame = std::chrono::steady_clock::now();
    // The first frame goes up at once, before the loop waits for the window system.
    presentIfChanged();
    std::thread events;
    try {
        events = std::thread(EventLoop);
    } catch (const std::system_error&) {
        failSetUp(texts::threadFailed);
    }
    while (running != 0)
        renderPass();
    // The event thread finishes its drain before anything it touches goes away.
    events.join();
}
