// The game scene in a real window on a private Xvfb display, with the renderer SDL gives the
// program there (Mesa's llvmpipe OpenGL) and with SDL's software path: after each change the
// game can make (a few cells, a generation, several of them between two frames, none, cells
// written without the record of changed rows, another screen size, a cleared map, a map of
// another size) the scene paints again only the rows that changed, and its frame must still be,
// pixel for pixel, the frame drawn piece by piece from nothing.
#include "changed_rows.h"
#include "desktop.h"
#include "game_scene.h"
#include "map.h"
#include "picture.h"
#include "render.h"
#include "utility.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The window, and the largest screen the steps lay the frame out for.
constexpr int W = 3840;
constexpr int H = 2160;

Picture soup(int32_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution live(0.35);
    Picture p(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'));
    for (auto& row : p)
        for (auto& c : row)
            c = live(random) ? 'O' : '.';
    return p;
}

std::vector<Uint32> readScreen() {
    std::vector<Uint32> pixels(static_cast<size_t>(W) * H);
    EXPECT_EQ(
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), W * 4), 0)
        << SDL_GetError();
    for (auto& p : pixels)
        p &= 0xFFFFFF;
    return pixels;
}

// The game frame under the notice as drawGame draws it when the scene cannot serve.
std::vector<Uint32> framePieceByPiece() {
    SDL_RenderClear(renderer);
    drawBackground();
    drawBackground2();
    drawMap();
    drawColumns();
    return readScreen();
}

std::vector<Uint32> frameFromScene() {
    EXPECT_TRUE(drawScene());
    if (!sceneHoldsColumns())
        drawColumns();
    return readScreen();
}

// The first pixel of the screen's part of the window where the two frames differ. (Beyond it, in
// a window larger than the screen, a frame draws nothing of its own.)
std::string firstDifference(const std::vector<Uint32>& seen, const std::vector<Uint32>& wanted) {
    for (int y = 0; y < ScreenDimension.h; ++y)
        for (int x = 0; x < ScreenDimension.w; ++x) {
            const size_t i = static_cast<size_t>(y) * W + static_cast<size_t>(x);
            if (seen[i] != wanted[i]) {
                std::ostringstream text;
                text << "pixel (" << x << ", " << y << ") is 0x" << std::hex << seen[i]
                     << ", drawn piece by piece 0x" << wanted[i];
                return text.str();
            }
        }
    return "";
}

void setCells(const Picture& p) {
    std::lock_guard lock(mapMutex);
    for (size_t row = 0; row < p.size(); ++row)
        for (size_t col = 0; col < p.size(); ++col)
            map[row][col] = p[row][col] == 'O' ? 1 : 0;
    ++mapVersion;
}

struct Step {
    const char* name;
    SDL_Point screen;
    std::function<void()> change;
};

const Step steps[] = {
    {"a soup, MAPSIZE 40", {1920, 1080}, [] { loadPicture(soup(40, 1)); }},
    {"cells toggled in the first, a middle and the last row",
     {1920, 1080},
     [] {
         toggleCell(0, 5);
         toggleCell(17, 39);
         toggleCell(39, 0);
     }},
    {"a generation", {1920, 1080}, [] { updateMap(map); }},
    {"a toggle, a generation and a toggle before one frame",
     {1920, 1080},
     [] {
         toggleCell(3, 3);
         updateMap(map);
         toggleCell(30, 30);
     }},
    // The frame must not take the toggle's row for the only one changed.
    {"cells written straight into the map, then a toggle",
     {1920, 1080},
     [] {
         Picture p = currentPicture();
         p[5] = std::string(40, 'O');
         setCells(p);
         toggleCell(30, 1);
     }},
    {"cells written straight into the map, then a generation",
     {1920, 1080},
     [] {
         setCells(soup(40, 3));
         updateMap(map);
     }},
    {"a new version with no cell changed", {1920, 1080}, [] { setCells(currentPicture()); }},
    {"a larger screen", {W, H}, [] { toggleCell(20, 20); }},
    {"the map cleared", {W, H}, [] { setCells(Picture(40, std::string(40, '.'))); }},
    {"a map of another size", {1920, 1080}, [] { loadPicture(soup(27, 2)); }},
    {"a blinker's step in it",
     {1920, 1080},
     [] {
         Picture p(27, std::string(27, '.'));
         p[12][13] = p[13][13] = p[14][13] = 'O';
         setCells(p);
     }},
    {"and the next", {1920, 1080}, [] { updateMap(map); }},
};

struct Path {
    const char* name;
    const char* driver; // SDL_RENDER_DRIVER, or null for SDL's default
};

class SceneInAWindow : public e2e::DesktopTest, public ::testing::WithParamInterface<Path> {};

TEST_P(SceneInAWindow, EveryFrameAfterAChangeIsTheWholeFrame) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    std::filesystem::current_path(TORUS_LIFE_DIR);
    setenv("DISPLAY", displayName.c_str(), 1);
    if (GetParam().driver != nullptr) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam().driver);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0);
    window = SDL_CreateWindow("scene", 0, 0, W, H, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    SCOPED_TRACE(info.name);
    ScreenDimension.w = 1920;
    ScreenDimension.h = 1080;
    loadAssets();
    ASSERT_NE(backgroundTexture, nullptr) << "the frames are to show the background";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ScreenDimension.w = step.screen.x;
        ScreenDimension.h = step.screen.y;
        MAPSIZE = static_cast<int32_t>(map.size());
        step.change();
        MAPSIZE = static_cast<int32_t>(map.size());
        const std::vector<Uint32> scene = frameFromScene();
        EXPECT_EQ(firstDifference(scene, framePieceByPiece()), "");
    }
    SDL_DestroyRenderer(renderer);
    forgetScene();
    renderer = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    TTF_Quit();
    SDL_Quit();
    SDL_ResetHints();
}

INSTANTIATE_TEST_SUITE_P(Paths, SceneInAWindow,
                         ::testing::Values(Path{"SDLsDefault", nullptr},
                                           Path{"SoftwarePath", "software"}),
                         [](const auto& path) { return std::string(path.param.name); });

} // namespace
