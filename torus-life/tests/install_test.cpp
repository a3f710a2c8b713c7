// torus-life installed as a user installs it: `cmake --install` into a fresh prefix, then the
// installed binary started full screen on Xvfb from a folder without Res/, so that its images
// and font can only come from the prefix's share/torus-life/Res/. Its desktop entry must pass
// desktop-file-validate and name the installed program and icon.
#include "desktop.h"
#include "scratch_files.h"
#include "screen_pixels.h"
#include "texts.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int W = 1920;
constexpr int H = 1080;

// Runs a command to its end; its output is kept for the failure message.
e2e::Process run(const std::vector<std::string>& argv) {
    e2e::Process p = e2e::spawn(argv, "");
    EXPECT_TRUE(e2e::waitForExit(p, 60000)) << argv.front();
    return p;
}

std::map<std::string, std::string> desktopEntryKeys(const fs::path& path) {
    std::map<std::string, std::string> keys;
    std::ifstream entry(path);
    for (std::string line; std::getline(entry, line);)
        if (const auto equals = line.find('='); equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    return keys;
}

// An image read back as 0xRRGGBB pixels, freed with it.
struct Png {
    Pixels pixels;
    explicit Png(const fs::path& path) : pixels(loadPixels(path.c_str())) {}
    ~Png() { SDL_FreeSurface(pixels.surface); }
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
};

// Pixels of `title` that differ from the screen where the menu draws it: unscaled, centred,
// its bottom edge on the middle line.
int titleMismatches(const e2e::Image& screen, const Png& title) {
    const SDL_Surface* t = title.pixels.surface;
    return imageMismatches(screen, title.pixels, W / 2 - t->w / 2, H / 2 - t->h);
}

// Black pixels where the menu writes the map size in the font.
int sizeTextPixels(const e2e::Image& screen) {
    int count = 0;
    for (int y = 820; y < 900; ++y)
        for (int x = 900; x < 1020; ++x)
            count += screen.at(x, y) == e2e::rgb(0, 0, 0);
    return count;
}

class Installed : public e2e::DesktopTest {
  protected:
    void TearDown() override {
        e2e::DesktopTest::TearDown();
        for (const fs::path& dir : {prefix, elsewhere})
            if (!dir.empty())
                fs::remove_all(dir);
    }

    fs::path prefix = scratch::makeDir("torus-life-prefix");
    fs::path elsewhere = scratch::makeDir("torus-life-elsewhere");
};

TEST_F(Installed, FindsItsImagesAndFontUnderShareFromAnyFolder) {
    if (std::string(DESKTOP_FILE_VALIDATE).empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    startDisplay(W, H);
    if (IsSkipped())
        return;
    ASSERT_FALSE(prefix.empty());
    ASSERT_FALSE(elsewhere.empty());
    const e2e::Process install = run({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix",
                                      prefix.string(), "--component", "torus-life"});
    ASSERT_EQ(e2e::exitCode(install), 0) << install.out << install.err;

    const fs::path entry = prefix / "share/applications/torus-life.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    const e2e::Process validation = run({DESKTOP_FILE_VALIDATE, entry.string()});
    EXPECT_EQ(e2e::exitCode(validation), 0);
    EXPECT_EQ(validation.out + validation.err, "");
    auto keys = desktopEntryKeys(entry);
    EXPECT_EQ(keys["Exec"], "torus-life");
    const Png icon(prefix / "share/icons/hicolor/128x128/apps" / (keys["Icon"] + ".png"));
    ASSERT_NE(icon.pixels.surface, nullptr) << IMG_GetError();
    EXPECT_EQ(icon.pixels.surface->w, 128);
    EXPECT_EQ(icon.pixels.surface->h, 128);

    e2e::Process& p =
        track(e2e::spawn({(prefix / "bin/torus-life").string()}, displayName, elsewhere.string()));
    ASSERT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;
    const Png title(prefix / "share/torus-life" / texts::titleImage);
    ASSERT_NE(title.pixels.surface, nullptr) << IMG_GetError();
    const e2e::Image menu = waitForScreen([&](const e2e::Image& s) {
        return titleMismatches(s, title) == 0 && sizeTextPixels(s) > 50;
    });
    EXPECT_EQ(titleMismatches(menu, title), 0);
    EXPECT_GT(sizeTextPixels(menu), 50) << "the map size is written in the installed font";

    ASSERT_TRUE(xdotool({"key", "x"}));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.out.find(texts::loadFailed), std::string::npos) << p.out;
    EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing is written to the working directory";
}

} // namespace
