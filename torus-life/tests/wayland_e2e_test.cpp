// torus-life on a Wayland desktop: Weston nested in Xvfb, the program run with DISPLAY unset,
// full screen on Weston's output. The menu appears, a key starts the game, a click toggles the
// cell under it (as the saved map shows), and x closes the window.
#include "desktop.h"
#include "grid_points.h"
#include "picture.h"
#include "scratch_files.h"
#include "texts.h"
#include "window_identity.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Weston's output, on which the program is full screen.
constexpr int W = 1200;
constexpr int H = 1000;
constexpr std::uint32_t white = e2e::rgb(255, 255, 255);
constexpr std::uint32_t black = e2e::rgb(0, 0, 0);

class TorusLifeWayland : public e2e::DesktopTest {
  protected:
    void TearDown() override {
        e2e::DesktopTest::TearDown();
        if (!dir.empty())
            fs::remove_all(dir);
    }
    fs::path dir;
};

// The compositor ties the window to the program's menu entry by its app id.
TEST_F(TorusLifeWayland, TheWindowBearsItsMenuEntrysName) {
    startDisplay(1280, 1024);
    if (IsSkipped())
        return;
    e2e::Weston weston;
    startWeston(weston, W, H);
    if (IsSkipped() || HasFatalFailure())
        return;
    dir = scratch::makeDir("torus-wayland");
    ASSERT_FALSE(dir.empty());
    e2e::Process& p =
        spawnOnWayland(weston, {TORUS_LIFE_BINARY}, dir.string(), {e2e::waylandRequestLog});
    EXPECT_TRUE(e2e::waitForAppId(p, "life.gameoflife.TorusLife"));
    e2e::sendSignal(p, SIGTERM);
    EXPECT_TRUE(e2e::waitForExit(p));
}

TEST_F(TorusLifeWayland, MenuKeysClickSaveAndQuit) {
    startDisplay(1280, 1024);
    if (IsSkipped())
        return;
    e2e::Weston weston;
    startWeston(weston, W, H);
    if (IsSkipped() || HasFatalFailure())
        return;
    // A working directory without Res/, so the program finds the Res/ beside it.
    dir = scratch::makeDir("torus-wayland");
    ASSERT_FALSE(dir.empty());
    // X gives the keys to the window under the pointer: Weston's, where the pointer stays.
    ASSERT_TRUE(xdotool({"mousemove", "5", "995"}));
    e2e::Process& p = spawnOnWayland(weston, {TORUS_LIFE_BINARY}, dir.string());

    // The menu: white at the corner, the title across the row 42 % of the way down.
    const auto menu = [](const e2e::Image& s) {
        int coloured = 0;
        for (int x = 0; x < W; x += 2)
            coloured += s.at(x, H * 42 / 100) != white;
        return s.at(20, 20) == white && coloured > 200;
    };
    const e2e::Image shown = waitForScreen(menu);
    keep(shown, "torus-life-wayland-menu");
    ASSERT_TRUE(menu(shown)) << p.out << p.err;

    ASSERT_TRUE(xdotool({"key", "Return"}));
    // The game: a grid as high as the screen, in the middle, 20 cells of 50 pixels.
    constexpr GridPoints grid{(W - H) / 2, H / 20};
    // The game: the left column where the menu was white, the background above the grid.
    const auto game = [&](const e2e::Image& s) {
        return s.at(20, 20) != white && s.at(W / 2, 20) != white;
    };
    // Weston makes the window full screen in steps, each a frame: clicks go where the cells
    // are once the picture has stayed the same for a while.
    e2e::Image last;
    int unchanged = 0;
    const auto settled = [&](const e2e::Image& s) {
        unchanged = game(s) && s.pixels == last.pixels ? unchanged + 1 : 0;
        last = s;
        return unchanged >= 6;
    };
    waitForScreen(settled);
    ASSERT_GE(unchanged, 6) << "the game frame did not settle; " << p.out << p.err;
    // The pointer enters the program's surface before it clicks there. Once the program is
    // full screen, Weston's pointer was seen to stand about 117 pixels above X's on a loaded
    // machine (the click then landed two rows up); moved to the output's corner first, where
    // both stop, they agree again.
    ASSERT_TRUE(xdotool({"mousemove", "0", "0"}));
    ASSERT_TRUE(xdotool({"mousemove", std::to_string(grid.x(3)), std::to_string(grid.y(2))}));
    ASSERT_TRUE(xdotool({"click", "1"}));
    // Weston draws the pointer on its output: it is moved off the cell before it is looked at.
    ASSERT_TRUE(xdotool({"mousemove", "5", "995"}));
    const auto drawn = [&](const e2e::Image& s) { return s.at(grid.x(3), grid.y(2)) == black; };
    const e2e::Image clicked = waitForScreen(drawn);
    EXPECT_TRUE(drawn(clicked)) << keep(clicked, "torus-life-wayland-click")
                                << "; before: " << keep(last, "torus-life-wayland-before-click");
    ASSERT_TRUE(xdotool({"key", "s"}));
    ASSERT_TRUE(e2e::waitForOutput(p, texts::savedMap)) << p.out << p.err;
    Picture saved(20, std::string(20, '.'));
    saved[2][3] = 'O';
    EXPECT_EQ(scratch::readFile(dir / texts::mapFile), mapFileOf(saved));
    keep(screenshot(), "torus-life-wayland-game");

    ASSERT_TRUE(xdotool({"key", "x"}));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.out, std::string(texts::savedMap) + "\n");
}

} // namespace
