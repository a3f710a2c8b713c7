// torus-life as a user meets it: the real binary, full screen on a 1920 x 1080 Xvfb display,
// driven by xdotool key presses and clicks, watched through screenshots and its output.
#include "desktop.h"
#include "picture.h"
#include "scratch_files.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int W = 1920;
constexpr int H = 1080;
constexpr std::uint32_t white = e2e::rgb(255, 255, 255);
constexpr std::uint32_t black = e2e::rgb(0, 0, 0);

struct Cell {
    int row, col;
};

class TorusLife : public e2e::DesktopTest {
  protected:
    // A working directory of its own, without Res/, so the program finds the Res/ beside it.
    void makeWorkingDirectory() {
        dir = scratch::makeDir("torus-e2e");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        e2e::DesktopTest::TearDown();
        if (!dir.empty())
            fs::remove_all(dir);
    }

    e2e::Process& start() {
        e2e::Process& p = track(e2e::spawn({TORUS_LIFE_BINARY}, displayName, dir.string()));
        EXPECT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;
        return p;
    }

    bool key(const std::string& name) { return xdotool({"key", name}); }

    // With MAPSIZE 18 every cell is 60 pixels and the grid starts at x = 420.
    bool click(Cell c) {
        return xdotool({"mousemove", std::to_string(420 + 60 * c.col + 30),
                        std::to_string(60 * c.row + 30), "click", "1"});
    }
    static bool allBlack(const e2e::Image& shot, const std::vector<Cell>& cells) {
        for (const Cell& c : cells)
            if (shot.at(420 + 60 * c.col + 30, 60 * c.row + 30) != black)
                return false;
        return true;
    }
    // Black pixels in rows [top, bottom) and columns [left, right).
    static int blackIn(const e2e::Image& shot, int left, int top, int right, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += shot.at(x, y) == black;
        return count;
    }

    fs::path dir;
};

TEST_F(TorusLife, MenuSizeGliderStepsSaveStillLifeAndQuit) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    e2e::Process& p = start();

    // The menu: title above the middle line, the size 20 in black near the bottom.
    const e2e::Image menu = waitForScreen([](const e2e::Image& s) {
        return s.at(5, 5) == white && s.at(W / 2, H / 2 - 20) != white &&
               blackIn(s, 900, 820, 1020, 900) > 50;
    });
    ASSERT_GT(blackIn(menu, 900, 820, 1020, 900), 50) << p.out << p.err;
    keep(menu, "torus-life-menu");

    ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(key("Down"));
    ASSERT_TRUE(key("Up"));
    const e2e::Image resized = waitForScreen([&](const e2e::Image& s) {
        for (int y = 820; y < 900; ++y)
            for (int x = 900; x < 1020; ++x)
                if (s.at(x, y) != menu.at(x, y))
                    return true;
        return false;
    });
    ASSERT_GT(blackIn(resized, 900, 820, 1020, 900), 50) << "the number is redrawn, not gone";
    ASSERT_TRUE(key("Return"));
    waitForScreen([](const e2e::Image& s) { return s.at(W / 2, H / 2 - 20) != white; });

    const std::vector<Cell> glider{{1, 2}, {2, 3}, {3, 1}, {3, 2}, {3, 3}};
    for (const Cell& c : glider)
        ASSERT_TRUE(click(c));
    const e2e::Image drawn =
        waitForScreen([&](const e2e::Image& s) { return allBlack(s, glider); });
    ASSERT_TRUE(allBlack(drawn, glider));

    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(key("Right"));
    ASSERT_TRUE(key("s"));
    ASSERT_TRUE(e2e::waitForOutput(p, texts::savedMap)) << p.out << p.err;
    Picture moved(18, std::string(18, '.'));
    for (const Cell& c : glider)
        moved[static_cast<size_t>(c.row + 1)][static_cast<size_t>(c.col + 1)] = 'O';
    EXPECT_EQ(scratch::readFile(dir / texts::mapFile), mapFileOf(moved));

    // Clear the glider, draw a block: the next generation changes nothing.
    for (const Cell& c : glider)
        ASSERT_TRUE(click({c.row + 1, c.col + 1}));
    const std::vector<Cell> block{{10, 2}, {10, 3}, {11, 2}, {11, 3}};
    for (const Cell& c : block)
        ASSERT_TRUE(click(c));
    ASSERT_TRUE(key("Right"));
    const e2e::Image still = waitForScreen([&](const e2e::Image& s) {
        return allBlack(s, block) && blackIn(s, 660, H / 2 - 70, 1260, H / 2) > 500;
    });
    EXPECT_TRUE(allBlack(still, block));
    EXPECT_GT(blackIn(still, 660, H / 2 - 70, 1260, H / 2), 500) << "the notice";
    EXPECT_EQ(blackIn(still, 660, H / 2, 1260, H / 2 + 70), 0) << "nothing below the middle line";
    keep(still, "torus-life");

    ASSERT_TRUE(key("x"));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.out, std::string(texts::savedMap) + "\n");
}

TEST_F(TorusLife, MissingFilesAreNamedAndTheProgramStillRuns) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    fs::create_directory(dir / texts::resDir);
    e2e::Process& p = start();

    const auto blank = [](const e2e::Image& s) {
        for (int y = 0; y < H; y += 7)
            for (int x = 0; x < W; x += 7)
                if (s.at(x, y) != white)
                    return false;
        return true;
    };
    EXPECT_TRUE(blank(waitForScreen(blank))) << "a menu with no images and no text";
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(click({5, 5}));
    EXPECT_TRUE(allBlack(waitForScreen([](const e2e::Image& s) {
                             return allBlack(s, {{5, 5}});
                         }),
                         {{5, 5}}));

    closeWindow(waitForWindow(texts::windowTitle));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    std::istringstream lines(p.out);
    std::vector<std::string> missing;
    for (std::string line; std::getline(lines, line);)
        missing.push_back(line);
    const std::vector<std::string> files{texts::fontFile, texts::titleImage, texts::playButtonImage,
                                         texts::columnImage, texts::backgroundImage};
    ASSERT_EQ(missing.size(), files.size()) << p.out;
    for (size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(missing[i].rfind(std::string(texts::loadFailed) + files[i] + ": ", 0), 0u)
            << missing[i];
}

// Needs no display at all: there is none to be had.
TEST(TorusLifeSetUp, NoDisplayEndsWithTheWindowMessageAndStatusOne) {
    e2e::Process p =
        e2e::spawn({TORUS_LIFE_BINARY}, ":no-such-display", "", {"SDL_VIDEODRIVER=x11"});
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 1) << p.err;
    EXPECT_EQ(p.out, texts::videoFailed);
}

// --help and --version answer on standard output before any screen is set up.
TEST(TorusLifeOptions, HelpAndVersionAreWrittenWithoutAScreen) {
    const struct {
        const char* option;
        const char* output;
    } cases[] = {{"--help", texts::help}, {"--version", texts::version}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        e2e::Process p = e2e::spawn({TORUS_LIFE_BINARY, c.option}, ":no-display");
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0);
        EXPECT_EQ(p.out, c.output);
        EXPECT_EQ(p.err, "");
    }
}

} // namespace
