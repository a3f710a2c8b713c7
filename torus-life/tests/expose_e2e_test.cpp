// torus-life's real window on a 1920 x 1080 Xvfb display, covered for a moment by another
// window. The X server keeps no copy of what was covered, and nothing the program shows has
// changed, so only the window system's expose brings the picture back: in the menu and in the
// game, with SDL's default renderer and on its software path.
#include "desktop.h"
#include "texts.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int W = 1920;
constexpr int H = 1080;
constexpr std::uint32_t red = e2e::rgb(255, 0, 0);
constexpr std::uint32_t white = e2e::rgb(255, 255, 255);

// Points under the cover, in the screen's top left quarter.
const std::vector<std::pair<int, int>> probes{{10, 10}, {300, 200}, {500, 500}, {899, 499}};

struct Path {
    const char* name;
    std::vector<std::string> env;
};

class CoveredWindow : public e2e::DesktopTest, public ::testing::WithParamInterface<Path> {
  protected:
    static bool samePixels(const e2e::Image& a, const e2e::Image& b) {
        for (const auto& [x, y] : probes)
            if (a.at(x, y) != b.at(x, y))
                return false;
        return true;
    }
    static bool allRed(const e2e::Image& s) {
        for (const auto& [x, y] : probes)
            if (s.at(x, y) != red)
                return false;
        return true;
    }
    // Shows a red window over the top left quarter, then takes it away; true once the
    // program has drawn what `before` showed there again.
    bool coverAndUncover(const e2e::Image& before, const std::string& name) {
        auto* d = static_cast<Display*>(xdisplay);
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = red;
        const Window cover = XCreateWindow(d, DefaultRootWindow(d), 0, 0, W / 2, H / 2, 0,
                                           CopyFromParent, InputOutput, CopyFromParent,
                                           CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(d, cover);
        XSync(d, False);
        const e2e::Image covered = waitForScreen(allRed);
        EXPECT_TRUE(allRed(covered)) << name << ": the cover shows";
        XDestroyWindow(d, cover);
        XSync(d, False);
        const e2e::Image after =
            waitForScreen([&](const e2e::Image& s) { return samePixels(s, before); });
        if (!samePixels(after, before)) {
            keep(after, "torus-life-uncovered-" + name);
            return false;
        }
        return true;
    }
};

TEST_P(CoveredWindow, AnUncoveredWindowIsDrawnAgain) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    e2e::Process& p = track(e2e::spawn({TORUS_LIFE_BINARY}, displayName, "", GetParam().env));
    ASSERT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;

    const e2e::Image menu = waitForScreen([](const e2e::Image& s) {
        return s.at(10, 10) == white && s.at(W / 2, H / 2 - 20) != white;
    });
    ASSERT_EQ(menu.at(10, 10), white) << p.out << p.err;
    EXPECT_TRUE(coverAndUncover(menu, "menu")) << "the menu";

    ASSERT_TRUE(xdotool({"key", "Return"}));
    const e2e::Image game =
        waitForScreen([](const e2e::Image& s) { return s.at(10, 10) != white; });
    ASSERT_NE(game.at(10, 10), white) << "the game's left column";
    EXPECT_TRUE(coverAndUncover(game, "game")) << "the game";

    ASSERT_TRUE(xdotool({"key", "x"}));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, CoveredWindow,
    ::testing::Values(Path{"DefaultRenderer", {}},
                      Path{"SoftwarePath",
                           {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}}),
    [](const ::testing::TestParamInfo<Path>& path) { return std::string(path.param.name); });

} // namespace
