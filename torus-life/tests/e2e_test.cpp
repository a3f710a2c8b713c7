// torus-life as a user meets it: the real binary, full screen on an Xvfb display (1920 x 1080
// unless a test needs another), driven by xdotool key presses and clicks, watched through
// screenshots and its output; and the same binary with no display at all, with arguments it
// answers or refuses, and with a headless driver asked for.
#include "desktop.h"
#include "grid_points.h"
#include "lone_binary.h"
#include "picture.h"
#include "scratch_files.h"
#include "texts.h"
#include "window_identity.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder of images and font the program looks for.
constexpr char resDir[] = "Res";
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
    static constexpr GridPoints grid{420, 60};
    bool click(Cell c) {
        return xdotool({"mousemove", std::to_string(grid.x(c.col)), std::to_string(grid.y(c.row)),
                        "click", "1"});
    }
    static bool allBlack(const e2e::Image& shot, const std::vector<Cell>& cells) {
        for (const Cell& c : cells)
            if (shot.at(grid.x(c.col), grid.y(c.row)) != black)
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

// A desktop ties the window to the program's menu entry by its class, and shows the icon it
// carries: the one the install ships for a task bar.
TEST_F(TorusLife, TheWindowBearsItsMenuEntrysNameAndIcon) {
    startDisplay(1920, 1080);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    e2e::Process& p = start();
    const unsigned long window = waitForWindow(texts::windowTitle);
    ASSERT_NE(window, 0u);
    // The icon comes just after the window is shown, as a task bar sees it change.
    e2e::WindowIdentity identity;
    for (int waited = 0; identity.iconWidth == 0 && waited < 10000; waited += 50) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        identity = e2e::windowIdentity(xdisplay, window);
    }
    EXPECT_EQ(identity.windowClass, "life.gameoflife.TorusLife");
    EXPECT_EQ(identity.iconWidth, 48);
    EXPECT_EQ(e2e::iconMismatches(identity, TORUS_LIFE_ICON_48), 0);
    e2e::sendSignal(p, SIGTERM);
    ASSERT_TRUE(e2e::waitForExit(p));

    // A class the user gives through SDL's own variable is kept.
    e2e::Process& named = track(e2e::spawn({TORUS_LIFE_BINARY}, displayName, dir.string(),
                                           {"SDL_VIDEO_X11_WMCLASS=chosen-by-the-user"}));
    const unsigned long renamed = waitForWindow(texts::windowTitle);
    ASSERT_NE(renamed, 0u) << named.out << named.err;
    EXPECT_EQ(e2e::windowIdentity(xdisplay, renamed).windowClass, "chosen-by-the-user");
    e2e::sendSignal(named, SIGTERM);
    ASSERT_TRUE(e2e::waitForExit(named));
}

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

// Started from a copy with no Res/ beside it, in a folder whose Res/ is empty: every file is
// named, and the program still runs.
TEST_F(TorusLife, MissingFilesAreNamedAndTheProgramStillRuns) {
    if (lone::installedResExists())
        GTEST_SKIP() << "an installed Res/ would stand in for the missing files";
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    fs::create_directory(dir / resDir);
    const std::string binary = lone::binary(dir);
    ASSERT_FALSE(binary.empty());
    e2e::Process& p = track(e2e::spawn({binary}, displayName, dir.string()));
    ASSERT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;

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

// A working directory's Res/ that holds only a title of the user's own: that title is shown,
// and the button and the font come from the Res/ beside the program.
TEST_F(TorusLife, FilesMissingFromTheWorkingResAreTakenFromTheProgramsOwn) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    fs::create_directory(dir / resDir);
    SDL_Surface* own = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_NE(own, nullptr);
    SDL_FillRect(own, nullptr, SDL_MapRGB(own->format, 255, 0, 0));
    ASSERT_EQ(IMG_SavePNG(own, (dir / texts::titleImage).c_str()), 0);
    SDL_FreeSurface(own);
    e2e::Process& p = start();

    // The title, 40 x 20, ends on the middle line; the button, half of 320 x 96, starts one
    // title height below it (its face 5 pixels in from its left edge); the number is written in
    // the font.
    const auto complete = [](const e2e::Image& s) {
        return s.at(W / 2, H / 2 - 10) == e2e::rgb(255, 0, 0) && s.at(W / 2, H / 2 + 10) == white &&
               s.at(W / 2 - 75, H / 2 + 20 + 24) != white && blackIn(s, 900, 820, 1020, 900) > 50;
    };
    const e2e::Image menu = waitForScreen(complete);
    EXPECT_TRUE(complete(menu));
    ASSERT_TRUE(key("x"));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.out, "") << "nothing is missing";
}

// A window that does not get the screen's size, as under a window manager that refuses full
// screen: the game is drawn unscaled at the screen's geometry, which the clicks use, and what
// does not fit is cut. Cell (0, 0) of the 20 x 20 map stays at x 420 to 473.
TEST_F(TorusLife, AWindowSmallerThanTheScreenShowsTheCellsWhereTheClicksGo) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    e2e::Process& p = start();
    waitForScreen([](const e2e::Image& s) { return s.at(5, 5) == white; });
    const unsigned long id = waitForWindow(texts::windowTitle);
    ASSERT_TRUE(xdotool({"windowsize", std::to_string(id), "1600", "900"}));
    ASSERT_TRUE(key("Return"));
    ASSERT_TRUE(xdotool({"mousemove", "447", "27", "click", "1"}));
    const e2e::Image shot =
        waitForScreen([](const e2e::Image& s) { return s.at(447, 27) == black; });
    for (const auto& [x, y] : {std::pair{420, 0}, {473, 53}, {447, 27}})
        EXPECT_EQ(shot.at(x, y), black) << x << ", " << y;
    // Scaled to the window, the cell would have been drawn at x 350 to 394.
    EXPECT_NE(shot.at(372, 27), black);
    EXPECT_NE(shot.at(474, 27), black);
    ASSERT_TRUE(key("s"));
    ASSERT_TRUE(e2e::waitForOutput(p, texts::savedMap));
    Picture saved(20, std::string(20, '.'));
    saved[0][0] = 'O';
    EXPECT_EQ(scratch::readFile(dir / texts::mapFile), mapFileOf(saved));
    ASSERT_TRUE(key("x"));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
}

// On a screen 16 pixels high the menu starts at size 16, not above what the screen can hold:
// the game is a 16 x 16 map of 1-pixel cells from x = 152, and a click there makes a cell.
TEST_F(TorusLife, AScreenLowerThanTheStartingSizeStartsAtItsHeight) {
    constexpr int w = 320, h = 16;
    startDisplay(w, h);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    e2e::Process& p = start();
    // The title covers the top rows; the white fill shows in the lowest.
    waitForScreen([](const e2e::Image& s) { return s.at(5, 15) == white; });
    ASSERT_TRUE(key("Return"));
    waitForScreen([](const e2e::Image& s) { return s.at(5, 15) != white; });
    ASSERT_TRUE(xdotool({"mousemove", "152", "0", "click", "1"}));
    ASSERT_TRUE(key("s"));
    ASSERT_TRUE(e2e::waitForOutput(p, texts::savedMap)) << p.out;
    Picture saved(16, std::string(16, '.'));
    saved[0][0] = 'O';
    EXPECT_EQ(scratch::readFile(dir / texts::mapFile), mapFileOf(saved));
    ASSERT_TRUE(key("x"));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
}

// Processor time of a running process so far, in clock ticks: its user and system time.
long processorTicks(pid_t pid) {
    const std::string stat = scratch::readFile("/proc/" + std::to_string(pid) + "/stat");
    // The fields after the name in parentheses, from the third: utime and stime are 14 and 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i < 14; ++i)
        fields >> field;
    long user = -1, system = -1;
    fields >> user >> system;
    return user < 0 || system < 0 ? -1 : user + system;
}

// With nothing to do, in the menu as in the game, the program sleeps: over two idle seconds
// it takes a fraction of a second of processor time, where a loop that spins takes two.
TEST_F(TorusLife, NothingToDoTakesNoProcessorTime) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    e2e::Process& p = start();
    for (const char* state : {"the menu", "the game"}) {
        SCOPED_TRACE(state);
        const e2e::Image before = screenshot();
        if (std::string(state) == "the game") {
            ASSERT_TRUE(key("Return"));
            waitForScreen([&](const e2e::Image& s) { return s.pixels != before.pixels; });
        } else {
            waitForScreen([](const e2e::Image& s) { return s.at(5, 5) == white; });
        }
        const long start = processorTicks(p.pid);
        ASSERT_GE(start, 0);
        e2e::sleepMs(2000);
        const double seconds = static_cast<double>(processorTicks(p.pid) - start) /
                               static_cast<double>(sysconf(_SC_CLK_TCK));
        EXPECT_LT(seconds, 0.5) << "processor seconds over two idle seconds";
    }
    ASSERT_TRUE(key("x"));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
}

// Started with any of its standard descriptors closed, the program opens each closed one on
// /dev/null before anything else can take it: none of descriptors 0 to 2 is then the X
// connection (messages written there would break it), and the window appears.
TEST_F(TorusLife, ClosedStandardDescriptorsAreOpenedOnDevNullBeforeTheDisplayTakesOne) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    const char* closers[] = {"<&-", ">&-", "2>&-"};
    for (int closed = 1; closed < 8; ++closed) {
        std::string redirections;
        for (int fd = 0; fd < 3; ++fd)
            if (closed & (1 << fd))
                redirections += std::string(" ") + closers[fd];
        SCOPED_TRACE(redirections);
        e2e::Process& p =
            track(e2e::spawn({"/bin/sh", "-c", "exec \"$0\"" + redirections, TORUS_LIFE_BINARY},
                             displayName, dir.string()));
        ASSERT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;
        for (int fd = 0; fd < 3; ++fd) {
            const fs::path link = "/proc/" + std::to_string(p.pid) + "/fd/" + std::to_string(fd);
            std::error_code error;
            const std::string target = fs::read_symlink(link, error).string();
            EXPECT_FALSE(error) << "descriptor " << fd << " is closed";
            if (closed & (1 << fd))
                EXPECT_EQ(target, "/dev/null") << "descriptor " << fd;
            else
                EXPECT_EQ(target.rfind("socket:", 0), std::string::npos) << "descriptor " << fd;
        }
        // Keys reach the program once it draws.
        waitForScreen([](const e2e::Image& s) { return s.at(5, 5) == white; });
        ASSERT_TRUE(key("x"));
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0);
    }
}

// SDL_VIDEODRIVER naming a list whose first driver is the display's, or set empty, leaves the
// choice to SDL as it does unset: the window appears on the display and the program plays.
TEST_F(TorusLife, AVideoDriverListOrAnEmptyOneOpensTheWindow) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    for (const char* drivers : {"x11,dummy", ""}) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + drivers);
        e2e::Process& p = track(e2e::spawn({TORUS_LIFE_BINARY}, displayName, dir.string(),
                                           {std::string("SDL_VIDEODRIVER=") + drivers}));
        ASSERT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;
        waitForScreen([](const e2e::Image& s) { return s.at(5, 5) == white; });
        ASSERT_TRUE(key("Return"));
        ASSERT_TRUE(click({5, 5}));
        EXPECT_TRUE(allBlack(waitForScreen([](const e2e::Image& s) {
                                 return allBlack(s, {{5, 5}});
                             }),
                             {{5, 5}}));
        ASSERT_TRUE(key("x"));
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(p.out, "");
    }
}

// A copy of the program far from any Res/, started where the data folder it was built for
// holds the build's Res/ (in a mount namespace of its own, so the machine's own folders are
// left alone): it finds every file there, and nothing is missing.
TEST_F(TorusLife, MovedAwayFromItsInstallItFindsTheInstalledRes) {
    const fs::path dataDir = texts::installedDataDir;
    if (lone::installedResExists())
        GTEST_SKIP() << "torus-life is installed here: its own Res/ would answer";
    if (access("/usr/bin/unshare", X_OK) != 0 || !fs::is_directory(dataDir.parent_path()))
        GTEST_SKIP() << "no unshare, or no " << dataDir.parent_path() << " to mount over";
    startDisplay(W, H);
    if (IsSkipped())
        return;
    makeWorkingDirectory();
    const std::string binary = lone::binary(dir);
    ASSERT_FALSE(binary.empty());
    const fs::path builtRes = fs::path(TORUS_LIFE_BINARY).parent_path() / resDir;
    std::vector<std::string> argv{"/usr/bin/unshare", "--mount"};
    if (geteuid() != 0)
        argv.push_back("--map-root-user");
    const std::string script = "mount -t tmpfs torus-data \"$1\" && mkdir -p \"$2\" && "
                               "cp -r \"$3\" \"$2/\" && exec \"$0\"";
    argv.insert(argv.end(), {"/bin/sh", "-c", script, binary, dataDir.parent_path().string(),
                             dataDir.string(), builtRes.string()});
    e2e::Process& p = track(e2e::spawn(argv, displayName, dir.string()));
    const unsigned long window = waitForWindow(texts::windowTitle);
    if (window == 0 && p.err.find("unshare") != std::string::npos)
        GTEST_SKIP() << "no mount namespace to be had: " << p.err;
    ASSERT_NE(window, 0u) << p.out << p.err;
    // The title, from the data folder's Res/, above the middle line.
    const auto titled = [](const e2e::Image& s) {
        return s.at(5, 5) == white && s.at(W / 2, H / 2 - 20) != white;
    };
    EXPECT_TRUE(titled(waitForScreen(titled)));
    ASSERT_TRUE(key("x"));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.out, "") << "files the program did not find";
}

// No display to be had: DISPLAY unset, or naming a display where no server listens, as a user
// meets it with SDL's own choice of driver, and with the X11 driver asked for. The program does
// not fall back on a driver that shows nothing.
TEST(TorusLifeSetUp, NoDisplayEndsWithTheWindowMessageAndStatusOne) {
    // Above the numbers the harness's silent display takes, and free of any socket, named or
    // abstract, that Xlib would find.
    int dead = 1500;
    while (e2e::displaySocketExists(dead))
        ++dead;
    const std::string deadDisplay = ":" + std::to_string(dead);
    const struct {
        const char* name;
        std::vector<std::string> argv;
        std::string display;
        std::vector<std::string> env;
    } cases[] = {
        {"DISPLAY unset", {"/usr/bin/env", "-u", "DISPLAY", TORUS_LIFE_BINARY}, "", {}},
        {"DISPLAY naming a dead display", {TORUS_LIFE_BINARY}, deadDisplay, {}},
        {"the X11 driver asked for",
         {TORUS_LIFE_BINARY},
         ":no-such-display",
         {"SDL_VIDEODRIVER=x11"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::Process p = e2e::spawn(c.argv, c.display, "", c.env);
        ASSERT_TRUE(e2e::waitForExit(p, 5000)) << "still running: it found a display to hide in";
        EXPECT_EQ(e2e::exitCode(p), 1) << p.err;
        // Spelled out: the words the user reads, whatever the program's own constant says.
        EXPECT_EQ(p.out, "Couldn't create window.");
    }
}

// A display that takes the connection and never answers, as a stopped or hung server: the
// program gives up on it after a few seconds as when there is no display, and until then
// SIGTERM and SIGINT end it as they end a program that catches neither. A SIGINT ignored by
// whoever started it, as a shell does for a job in the background, stays ignored, and a
// SIGTERM it blocked stays blocked.
TEST(TorusLifeSetUp, ADisplayThatNeverAnswersIsGivenUpAndSignalsEndTheWait) {
    // SDL, and so the program, takes SIGINT only when it finds the signal's default action.
    std::signal(SIGINT, SIG_DFL);
    const struct {
        const char* name;
        int signal; // 0: none sent
        bool ignoredByStarter;
        bool blockedByStarter = false;
    } cases[] = {
        {"nothing sent", 0, false},
        {"SIGTERM", SIGTERM, false},
        {"SIGINT", SIGINT, false},
        {"SIGINT ignored by whoever started it", SIGINT, true},
        {"SIGTERM blocked by whoever started it", SIGTERM, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::SilentDisplay silent;
        ASSERT_FALSE(silent.name.empty()) << "no display number free for a silent socket";
        std::vector<std::string> argv{TORUS_LIFE_BINARY};
        if (c.ignoredByStarter)
            argv = {"/bin/sh", "-c", "trap '' INT; exec \"$0\"", TORUS_LIFE_BINARY};
        // The child inherits the mask it is forked with, and keeps it through exec.
        sigset_t only{}, before{};
        sigemptyset(&only);
        sigaddset(&only, c.signal);
        if (c.blockedByStarter)
            pthread_sigmask(SIG_BLOCK, &only, &before);
        e2e::Process p = e2e::spawn(argv, silent.name, "", {"SDL_VIDEODRIVER=x11"});
        if (c.blockedByStarter)
            pthread_sigmask(SIG_SETMASK, &before, nullptr);
        ASSERT_TRUE(silent.awaitClient()) << "the program never tried the display";
        if (c.signal != 0)
            e2e::sendSignal(p, c.signal);
        const bool ends = c.signal == 0 || c.ignoredByStarter || c.blockedByStarter;
        // Well before the program would give up on the display: the signal ends it.
        ASSERT_TRUE(e2e::waitForExit(p, ends ? 30000 : 2500)) << "still waiting on the display";
        if (ends) {
            EXPECT_EQ(e2e::exitCode(p), 1) << p.err;
            EXPECT_EQ(p.out, "Couldn't create window.");
        } else {
            EXPECT_TRUE(WIFSIGNALED(p.status) && WTERMSIG(p.status) == c.signal) << p.status;
        }
    }
}

// A driver that shows nothing is used when SDL_VIDEODRIVER asks for it: the program sets up its
// screen there (its missing files say so) and ends normally on SIGTERM.
TEST(TorusLifeSetUp, AHeadlessDriverRunsWhenAskedFor) {
    if (lone::installedResExists())
        GTEST_SKIP() << "an installed Res/ would stand in for the missing files";
    const fs::path dir = scratch::makeDir("torus-headless");
    ASSERT_FALSE(dir.empty());
    const std::string binary = lone::binary(dir);
    ASSERT_FALSE(binary.empty());
    for (const char* driver : {"offscreen", "dummy"}) {
        SCOPED_TRACE(driver);
        e2e::Process p =
            e2e::spawn({"/usr/bin/env", "-u", "DISPLAY", binary}, "", dir.string(),
                       {std::string("SDL_VIDEODRIVER=") + driver, "SDL_RENDER_DRIVER=software"});
        const std::string last = std::string(texts::loadFailed) + texts::backgroundImage;
        EXPECT_TRUE(e2e::waitForOutput(p, last)) << p.out << p.err;
        e2e::sendSignal(p, SIGTERM);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.out << p.err;
    }
    fs::remove_all(dir);
}

// --help and --version alone answer on standard output with status 0; any other argument is
// refused with the usage on standard error and status 2. Either way before the screen is
// looked for: with no display to be had, a program that went on would end with status 1.
TEST(TorusLifeOptions, HelpAndVersionAnswerAndAnyOtherArgumentsGetTheUsage) {
    // The build tree holds bounded-life's examples where an install does, from the programs.
    const fs::path examples =
        (fs::path(TORUS_LIFE_BINARY).parent_path() / GOL_EXAMPLES_FROM_BINDIR).lexically_normal();
    ASSERT_TRUE(fs::is_regular_file(examples / "glider.rle")) << examples;
    const std::string answer = std::string(texts::usage) + texts::help + examples.string() + "\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out, err;
    } cases[] = {
        {{"--help"}, 0, answer, ""},
        {{"--version"}, 0, texts::version, ""},
        {{"-h"}, 2, "", texts::usage},
        {{"--hlep"}, 2, "", texts::usage},
        {{"--help", "extra"}, 2, "", texts::usage},
        {{"--version", "--help"}, 2, "", texts::usage},
        {{""}, 2, "", texts::usage},
        {{"20"}, 2, "", texts::usage},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += "\"" + argument + "\" ";
        SCOPED_TRACE(shown);
        std::vector<std::string> argv{TORUS_LIFE_BINARY};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        e2e::Process p = e2e::spawn(argv, ":no-display");
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), c.status);
        EXPECT_EQ(p.out, c.out);
        EXPECT_EQ(p.err, c.err);
    }
}

} // namespace
