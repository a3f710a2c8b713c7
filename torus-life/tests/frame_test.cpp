// Menu and game frames drawn by SDL's software renderer into a surface, checked pixel by pixel
// against the images and the font the build laid in Res/: on a 1920 x 1080 screen in detail,
// on every common screen for what must stay in view, and in a window that is not the screen.
#include "game_scene.h"
#include "picture.h"
#include "render.h"
#include "software_screen.h"
#include "texts.h"
#include "utility.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int W = 1920;
constexpr int H = 1080;
Pixels loadImage(const char* relative) {
    const Pixels p = loadPixels(resourcePath(relative).c_str());
    EXPECT_NE(p.surface, nullptr) << relative;
    return p;
}

class Frame : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0);
        screen = softwareScreen(W, H);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        ASSERT_NE(RobotoFont, nullptr);
        background = loadImage(texts::backgroundImage);
        column = loadImage(texts::columnImage);
        ASSERT_EQ(background.surface->w, W) << "the background is made for this screen";
    }

    // Checks that `text`, rendered the way the program renders it, sits with its top-left at
    // (x, y): black where the glyphs are, `under(x, y)` elsewhere.
    template <class Under> static void expectText(const char* text, int bottom, Under under) {
        SDL_Surface* glyphs = TTF_RenderText_Solid(RobotoFont, text, SDL_Color{0, 0, 0, 255});
        ASSERT_NE(glyphs, nullptr);
        const int left = W / 2 - glyphs->w / 2;
        const int top = bottom - glyphs->h;
        int mismatches = 0, inked = 0;
        for (int y = 0; y < glyphs->h; ++y)
            for (int x = 0; x < glyphs->w; ++x) {
                const bool ink = static_cast<const Uint8*>(glyphs->pixels)[y * glyphs->pitch + x];
                inked += ink;
                const Uint32 expected = ink ? black : under(left + x, top + y);
                mismatches += screen.at(left + x, top + y) != expected;
            }
        SDL_FreeSurface(glyphs);
        EXPECT_GT(inked, 0);
        EXPECT_EQ(mismatches, 0) << "\"" << text << "\" at (" << left << ", " << top << ")";
    }

    static Pixels screen;
    static Pixels background;
    static Pixels column;
};
Pixels Frame::screen;
Pixels Frame::background;
Pixels Frame::column;

class MenuFrame : public Frame, public ::testing::WithParamInterface<int32_t> {};

TEST_P(MenuFrame, TitleButtonAndNumberSitWhereTheScreenCentreSays) {
    MAPSIZE = GetParam();
    drawMenu();
    const SDL_Point t = textureSize(titleTexture);
    const SDL_Point p = textureSize(playButtonTexture);
    EXPECT_EQ(inkBox(screen, 0, H / 2), (Box{W / 2 - t.x / 2, H / 2 - t.y, t.x, t.y})) << "title";
    const int buttonTop = H / 2 + t.y;
    EXPECT_EQ(inkBox(screen, H / 2, buttonTop + p.y / 2),
              (Box{W / 2 - (p.x / 2) / 2, buttonTop, p.x / 2, p.y / 2}))
        << "play button, half size, one title height below the middle";
    const std::string number = std::to_string(GetParam());
    int numberHeight = 0;
    TTF_SizeText(RobotoFont, number.c_str(), nullptr, &numberHeight);
    const int bottom = static_cast<int>(H / 1.2 - numberHeight) + numberHeight;
    expectText(number.c_str(), bottom, [](int, int) { return white; });
    EXPECT_EQ(inkBox(screen, bottom, H), Box{}) << "nothing below the number";
}

INSTANTIATE_TEST_SUITE_P(Sizes, MenuFrame, ::testing::Values(20, 7, 1));

class GameFrame : public Frame, public ::testing::WithParamInterface<int32_t> {};

// Live cells on a checkerboard, so every cell's neighbours are of the other kind.
Picture checkerboard(int32_t n) {
    Picture p(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'));
    for (size_t row = 0; row < p.size(); ++row)
        for (size_t col = 0; col < p.size(); ++col)
            if ((row + col) % 2 == 0)
                p[row][col] = 'O';
    return p;
}

TEST_P(GameFrame, CellsFillTheirSquaresOverTheBackgroundBetweenTheColumns) {
    const int32_t n = GetParam();
    const Picture pattern = checkerboard(n);
    loadPicture(pattern);
    stable = 0;
    drawGame();

    const MapGeometry g = mapGeometry(W, H, n);
    int wrong = 0;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            const bool live = pattern[static_cast<size_t>(row)][static_cast<size_t>(col)] == 'O';
            const int x0 = g.left + g.cell * col;
            const int y0 = g.cell * row;
            for (const SDL_Point corner :
                 {SDL_Point{x0, y0}, SDL_Point{x0 + g.cell - 1, y0}, SDL_Point{x0, y0 + g.cell - 1},
                  SDL_Point{x0 + g.cell - 1, y0 + g.cell - 1}}) {
                const Uint32 expected = live ? black : background.at(corner.x, corner.y);
                wrong += screen.at(corner.x, corner.y) != expected;
            }
        }
    EXPECT_EQ(wrong, 0) << "cell corners off their colour, cell size " << g.cell;

    const int cw = column.surface->w;
    const int rightColumn = g.left + g.side + cw / 2;
    const int shaftRow = column.surface->h / 2;
    const int middle = H / 2;
    for (int x = 0; x < W; ++x) {
        Uint32 expected = background.at(x, middle);
        if (x < cw)
            expected = column.at(x, shaftRow);
        else if (x >= rightColumn && x < rightColumn + cw)
            expected = column.at(x - rightColumn, shaftRow);
        else if (x >= g.left && x < g.left + g.side)
            continue; // the map's own row
        ASSERT_EQ(screen.at(x, middle), expected) << "x = " << x;
    }
    // The columns reach 50 pixels past the screen: the capital's groove, 28 of 600 rows down
    // the image, lands 6 to 12 pixels below the top edge.
    const Uint32 groove = column.at(cw / 2, 29);
    EXPECT_EQ(screen.at(cw / 2, 9), groove);
    EXPECT_EQ(screen.at(rightColumn + cw / 2, 9), groove);

    for (int y = g.side; y < H; ++y)
        for (int x = g.left; x < g.left + g.side; ++x)
            ASSERT_EQ(screen.at(x, y), background.at(x, y)) << "strip below the grid at " << y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, GameFrame, ::testing::Values(20, 7, 1));

TEST_F(Frame, NoticeShowsCentredAboveTheMiddleLineOnlyWhenStable) {
    loadPicture(Picture(20, std::string(20, '.')));
    int w = 0, h = 0;
    TTF_SizeText(RobotoFont, texts::stableNotice, &w, &h);
    stable = 0;
    drawGame();
    for (int y = H / 2 - h; y < H / 2; ++y)
        for (int x = W / 2 - w / 2; x < W / 2 - w / 2 + w; ++x)
            ASSERT_EQ(screen.at(x, y), background.at(x, y)) << "no notice while not stable";
    stable = 1;
    drawGame();
    // Spelled out: the words the user reads, whatever the program's own constant says.
    expectText("Stable state reached", H / 2, [](int x, int y) { return background.at(x, y); });
}

// On a screen taller than it is wide the grid is wider than the screen: it is cut off at both
// sides, and the cells that stay on screen still fill their squares.
TEST(PortraitFrame, GridWiderThanTheScreenIsCutOffAtItsSides) {
    constexpr int w = 600, h = 1000;
    ASSERT_EQ(TTF_Init(), 0);
    const Pixels tall = softwareScreen(w, h);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const int cw = textureSize(columnTexture).x;

    // Cells of 100 pixels on a grid of 1000 whose left edge is at x = -200.
    Picture p(10, std::string(10, '.'));
    p[0][0] = p[0][4] = p[9][7] = p[9][9] = 'O';
    loadPicture(p);
    stable = 0;
    drawGame();
    const MapGeometry g = mapGeometry(w, h, 10);
    ASSERT_EQ(g.left, -200);
    ASSERT_LT(cw, 200) << "the left column must leave column 4 in view";
    EXPECT_EQ(tall.at(250, 50), black);
    EXPECT_EQ(tall.at(550, 950), black);
    EXPECT_NE(tall.at(350, 50), black) << "a dead cell shows the background";
    EXPECT_NE(tall.at(450, 950), black) << "a dead cell shows the background";

    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_FreeSurface(tall.surface);
}

// A screen of any size, drawn by the software renderer into a surface of the window's size,
// which is the screen's unless a test says otherwise.
struct Screen {
    SDL_Point size{};
    Pixels pixels;

    Screen(SDL_Point screen, SDL_Point windowSize) : size(screen) {
        pixels = softwareScreen(screen, windowSize);
    }
    explicit Screen(SDL_Point screen) : Screen(screen, screen) {}
    ~Screen() {
        // The textures go with their renderer; the font is the screen's own too.
        TTF_CloseFont(RobotoFont);
        RobotoFont = nullptr;
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        SDL_FreeSurface(pixels.surface);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    bool inkedRow(int y) const {
        for (int x = 0; x < pixels.surface->w; ++x)
            if (pixels.at(x, y) != white)
                return true;
        return false;
    }
};

// Landscape screens in use, 4:3, 5:4, 16:10, 16:9 and 21:9, from 1024 x 768 to 8K.
const SDL_Point screenSizes[] = {
    {1024, 768},  {1280, 720},  {1280, 800},  {1280, 1024}, {1366, 768},  {1440, 900},
    {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080}, {1920, 1200}, {2048, 1536},
    {2560, 1080}, {2560, 1440}, {2560, 1600}, {2560, 2048}, {3440, 1440}, {3840, 2160},
    {3840, 2400}, {5120, 2160}, {5120, 2880}, {7680, 4320},
};

class EveryScreen : public ::testing::TestWithParam<SDL_Point> {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
};

std::string screenName(const ::testing::TestParamInfo<SDL_Point>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

// Read from the pixels alone: the title whole on screen, then below the middle line exactly two
// bands of ink with white between them, the whole half-size button and then the number.
TEST_P(EveryScreen, MenuShowsTheWholeTitleAndTheButtonAboveTheNumber) {
    const Screen screen(GetParam());
    const int w = screen.size.x, h = screen.size.y;
    MAPSIZE = 20;
    drawMenu();
    const SDL_Point t = textureSize(titleTexture);
    const SDL_Point p = textureSize(playButtonTexture);
    ASSERT_GT(t.x, 0);
    ASSERT_GT(p.x, 0);
    const Box title = inkBox(screen.pixels, 0, h / 2);
    ASSERT_EQ(title, (Box{w / 2 - t.x / 2, h / 2 - t.y, t.x, t.y})) << "the title, uncut";
    EXPECT_GE(title.x, 0);
    EXPECT_GE(title.y, 0);
    // Pixel for pixel, so the keys written in it read as they do in the image.
    const Pixels image = loadImage(texts::titleImage);
    EXPECT_EQ(imageMismatches(screen.pixels, image, title.x, title.y), 0)
        << "title pixels unlike the image";
    SDL_FreeSurface(image.surface);

    std::vector<std::pair<int, int>> bands; // [first, last] rows of ink
    for (int y = h / 2; y < h; ++y)
        if (screen.inkedRow(y)) {
            if (bands.empty() || bands.back().second != y - 1)
                bands.emplace_back(y, y);
            else
                bands.back().second = y;
        }
    ASSERT_EQ(bands.size(), 2u) << "the button and the number, apart";
    const Box button = inkBox(screen.pixels, bands[0].first, bands[0].second + 1);
    EXPECT_EQ(button, (Box{w / 2 - (p.x / 2) / 2, h / 2 + t.y, p.x / 2, p.y / 2}))
        << "the button, whole and at half size";
    const Box number = inkBox(screen.pixels, bands[1].first, bands[1].second + 1);
    int numberWidth = 0, lineHeight = 0;
    TTF_SizeText(RobotoFont, "20", &numberWidth, &lineHeight);
    const int numberTop = static_cast<int>(h / 1.2 - lineHeight);
    EXPECT_GE(number.y, numberTop) << "the number's ink lies within its line";
    EXPECT_LE(number.y + number.h, numberTop + lineHeight);
    EXPECT_LT(button.y + button.h, numberTop) << "the button ends above the number's line";
}

// The left column stands clear of the grid at every map size: the worst is a grid as high as
// the screen, which sizes 1 and H give on every screen. With every cell of column 0 live, the
// grid's left edge is black from top to bottom, and the column's last pixel is its own.
TEST_P(EveryScreen, LeftColumnStandsClearOfTheGridAtEveryMapSize) {
    const Screen screen(GetParam());
    const int h = screen.size.y;
    const int cw = textureSize(columnTexture).x;
    ASSERT_GT(cw, 0);
    for (const int32_t n : {1, 2, 7, 20, h / 3, h}) {
        SCOPED_TRACE(n);
        Picture p(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'));
        for (std::string& row : p)
            row[0] = 'O';
        loadPicture(p);
        stable = 0;
        drawGame();
        const MapGeometry g = mapGeometry(screen.size.x, h, n);
        ASSERT_LE(cw, g.left);
        int covered = 0;
        for (int y = 0; y < g.side; ++y)
            covered += screen.pixels.at(g.left, y) != black;
        EXPECT_EQ(covered, 0) << "rows of the grid's left edge that are not black";
        EXPECT_NE(screen.pixels.at(cw - 1, h / 2), black) << "the column's own edge";
        EXPECT_NE(screen.pixels.at(g.left - 1, h / 2), black) << "nothing left of the grid";
    }
}

// Both columns wholly on screen and clear of a grid of live cells, read from the pixels: along
// a row through their shafts, the column image's own row shows whole exactly twice, the first
// copy ending before the grid's first black pixel and the second starting after its last.
// The worst case is a grid as high as the screen, which sizes 1 and H give on every screen.
TEST_P(EveryScreen, BothColumnsAreWhollyOnScreenAndClearOfTheGrid) {
    const Screen screen(GetParam());
    const int w = screen.size.x, h = screen.size.y;
    const Pixels image = loadImage(texts::columnImage);
    ASSERT_NE(image.surface, nullptr);
    const int cw = image.surface->w;
    // Half way down the shaft, well clear of the capital and the base on any screen.
    const int row = h / 2;
    const int shaftRow = image.surface->h / 2;
    for (const int32_t n : {20, h}) {
        SCOPED_TRACE(n);
        loadPicture(Picture(static_cast<size_t>(n), std::string(static_cast<size_t>(n), 'O')));
        stable = 0;
        drawGame();
        std::vector<int> copies;
        for (int x = 0; x + cw <= w; ++x) {
            int same = 0;
            while (same < cw && screen.pixels.at(x + same, row) == image.at(same, shaftRow))
                ++same;
            if (same == cw)
                copies.push_back(x);
        }
        int firstBlack = -1, lastBlack = -1;
        for (int x = 0; x < w; ++x)
            if (screen.pixels.at(x, row) == black) {
                firstBlack = firstBlack < 0 ? x : firstBlack;
                lastBlack = x;
            }
        ASSERT_EQ(copies.size(), 2u) << "whole columns along row " << row;
        ASSERT_GE(firstBlack, 0) << "the grid's live cells";
        EXPECT_LT(copies[0] + cw, firstBlack) << "the left column clear of the grid";
        EXPECT_GT(copies[1], lastBlack + 1) << "the right column clear of the grid";
    }
    SDL_FreeSurface(image.surface);
}

INSTANTIATE_TEST_SUITE_P(Landscape, EveryScreen, ::testing::ValuesIn(screenSizes), screenName);

// Where the game scene serves, the game frame is the very frame the pieces draw: the scene
// paints the live cells itself, and must paint them where and as drawMap does, under columns
// it may hold or not. A scattered soup, so that every cell size meets live and dead neighbours.
TEST(SceneFrame, IsTheFrameThePiecesDraw) {
    ASSERT_EQ(TTF_Init(), 0);
    for (const SDL_Point size : {SDL_Point{1920, 1080}, SDL_Point{1024, 768}, SDL_Point{700, 600}})
        for (const int32_t n : {1, 7, 20, 333, size.y}) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y) + ", map " +
                         std::to_string(n));
            const Screen screen(size);
            Picture p(static_cast<size_t>(n), std::string(static_cast<size_t>(n), '.'));
            uint32_t seed = 12345;
            for (std::string& row : p)
                for (char& cell : row) {
                    seed = seed * 1103515245u + 12345u;
                    cell = (seed >> 16) % 3 == 0 ? 'O' : '.';
                }
            loadPicture(p);
            MAPSIZE = n;
            stable = 0;
            drawGame();
            const Pixels fromScene = makePixels(size.x, size.y);
            SDL_BlitSurface(screen.pixels.surface, nullptr, fromScene.surface, nullptr);
            ASSERT_TRUE(drawScene()) << "the scene must serve this screen";

            SDL_RenderClear(renderer);
            drawBackground();
            drawBackground2();
            drawMap();
            drawColumns();
            int differ = 0;
            for (int y = 0; y < size.y; ++y)
                for (int x = 0; x < size.x; ++x)
                    differ += fromScene.at(x, y) != screen.pixels.at(x, y);
            SDL_FreeSurface(fromScene.surface);
            EXPECT_EQ(differ, 0) << "pixels where the scene's frame and the pieces' differ";
        }
}

// A window that did not get the screen's size draws every frame unscaled at the screen's
// geometry, which the clicks use: on a 1920 x 1080 screen, cell (0, 0) of a 20 x 20 map covers
// x 420 to 473 and y 0 to 53 in a window of 1600 x 900 as on the screen, and in one larger
// than the screen the frame keeps its place.
TEST(WindowNotTheScreen, FramesAreDrawnUnscaledAtTheScreensGeometry) {
    ASSERT_EQ(TTF_Init(), 0);
    for (const SDL_Point window : {SDL_Point{1600, 900}, SDL_Point{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(window.x) + " x " + std::to_string(window.y));
        const Screen screen({1920, 1080}, window);
        loadPicture({"O...................", "....................", "....................",
                     "....................", "....................", "....................",
                     "....................", "....................", "....................",
                     "....................", "....................", "....................",
                     "....................", "....................", "....................",
                     "....................", "....................", "....................",
                     "....................", "...................."});
        stable = 0;
        drawGame();
        for (const auto& [x, y] : {std::pair{420, 0}, {473, 0}, {420, 53}, {473, 53}})
            EXPECT_EQ(screen.pixels.at(x, y), black) << x << ", " << y;
        for (const auto& [x, y] : {std::pair{419, 27}, {474, 27}, {447, 54}, {372, 27}})
            EXPECT_NE(screen.pixels.at(x, y), black) << x << ", " << y;

        MAPSIZE = 20;
        drawMenu();
        const SDL_Point t = textureSize(titleTexture);
        EXPECT_EQ(inkBox(screen.pixels, 0, 540), (Box{960 - t.x / 2, 540 - t.y, t.x, t.y}))
            << "the title where the screen's middle puts it";
    }
}

} // namespace
