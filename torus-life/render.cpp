// Screen set-up, assets and the two frames. Positions come from the display size and the
// textures' own sizes on every frame, so the layout follows whatever screen and images there
// are; a missing image or font leaves a gap, never a crash.
#include "render.h"

#include "gest_event.h"
#include "map.h"
#include "texts.h"
#include "utility.h"

#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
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
static constexpr SDL_Color liveCell{0, 0, 0, 255};
// Opaque: SDL_ttf's solid mode keeps the colour's alpha, and an alpha of 0 would hide the text.
static constexpr SDL_Color textColour{0, 0, 0, 255};
// How far the columns reach beyond the top and bottom of the screen.
static constexpr int columnOverhang = 50;
// Least time between two frames; vertical synchronisation does the real pacing.
static constexpr Uint32 frameBudgetMs = 0;

[[noreturn]] static void failSetUp(const char* message) {
    std::fputs(message, stdout);
    std::exit(1);
}

static void reportMissing(const std::string& path) {
    std::printf("%s%s: %s\n", texts::loadFailed, path.c_str(), SDL_GetError());
}

std::string resourcePath(const char* relative) {
    std::error_code error;
    if (std::filesystem::is_directory(texts::resDir, error))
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
        if (std::filesystem::is_directory(folder + texts::resDir, error))
            return folder + relative;
    return relative;
}

void CreateWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        failSetUp(texts::videoFailed);
    // Without a display size every cell would be 0 pixels wide; no window can work with that.
    if (SDL_GetCurrentDisplayMode(0, &ScreenDimension) != 0 || ScreenDimension.w <= 0 ||
        ScreenDimension.h <= 0)
        failSetUp(texts::windowFailed);
    window = SDL_CreateWindow(texts::windowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              ScreenDimension.w, ScreenDimension.h,
                              SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_INPUT_GRABBED |
                                  SDL_WINDOW_SHOWN);
    if (!window)
        failSetUp(texts::windowFailed);
    renderer = SDL_CreateRenderer(window, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                      SDL_RENDERER_TARGETTEXTURE);
    if (!renderer)
        failSetUp(texts::rendererFailed);
    if (TTF_Init() == -1)
        std::exit(1);
}

static SDL_Texture* loadTexture(const char* relative) {
    const std::string path = resourcePath(relative);
    SDL_Surface* surface = IMG_Load(path.c_str());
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
    TTF_Font* font = TTF_OpenFont(path.c_str(), fontPointSize);
    if (!font)
        reportMissing(path);
    return font;
}

void loadAssets() {
    RobotoFont = openFont();
    titleTexture = loadTexture(texts::titleImage);
    playButtonTexture = loadTexture(texts::playButtonImage);
    columnTexture = loadTexture(texts::columnImage);
    backgroundTexture = loadTexture(texts::backgroundImage);
}

static SDL_Point textureSize(SDL_Texture* texture) {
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
    SDL_RenderClear(renderer);
    drawBackground();
    drawBackground2();
    drawMap();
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

void MainLoop() {
    CreateWindow();
    loadAssets();
    Uint32 lastFrame = SDL_GetTicks();
    std::thread events;
    try {
        events = std::thread(EventLoop);
    } catch (const std::system_error&) {
        failSetUp(texts::threadFailed);
    }
    while (running != 0) {
        // Only the thread that made the window may pump the window system's events; the
        // event thread takes them from SDL's queue.
        SDL_PumpEvents();
        const Uint32 now = SDL_GetTicks();
        const Uint32 elapsed = now - lastFrame;
        if (elapsed > frameBudgetMs) {
            lastFrame = now;
            drawFrame();
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(frameBudgetMs - elapsed));
        }
    }
    // The event thread finishes its drain before anything it touches goes away.
    events.join();
}
