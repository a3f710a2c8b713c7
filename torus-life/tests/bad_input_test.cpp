// Every kind of bad surrounding torus-life can meet, one row each, run against the real binary
// full screen under Xvfb: a missing or unfit file under Res/, a "map.txt" that cannot or may
// not be written, closed standard streams, a window resized beyond what the renderer serves,
// a lost X connection, and the ways a session can be cut short. Each row checks the message,
// the exit status and what is kept. docs/bad-input.md lists the same rows.
#include "crafted_png.h"
#include "desktop.h"
#include "grid_points.h"
#include "lone_binary.h"
#include "picture.h"
#include "scratch_files.h"
#include "texts.h"

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The folder of images and font the program looks for.
constexpr char resDir[] = "Res";
constexpr int W = 1920;
constexpr int H = 1080;
constexpr std::uint32_t black = e2e::rgb(0, 0, 0);
// The menu's size 20 on this screen: 54-pixel cells from x = 420.
constexpr GridPoints grid{420, 54};

class BadInput : public e2e::DesktopTest {
  protected:
    void SetUp() override {
        dir = scratch::makeDir("torus-bad");
        ASSERT_FALSE(dir.empty());
        // SDL turns SIGINT into a quit event only when it finds the signal's default action.
        std::signal(SIGINT, SIG_DFL);
    }
    void TearDown() override {
        e2e::DesktopTest::TearDown();
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    e2e::Process& start(const std::vector<std::string>& before = {}) {
        return startBinary(TORUS_LIFE_BINARY, before);
    }
    e2e::Process& startBinary(const std::string& binary,
                              const std::vector<std::string>& before = {}) {
        std::vector<std::string> argv = before;
        argv.push_back(binary);
        e2e::Process& p = track(e2e::spawn(argv, displayName, dir.string()));
        EXPECT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;
        return p;
    }

    bool key(const std::string& name) { return xdotool({"key", name}); }

    static fs::path builtRes() { return fs::path(TORUS_LIFE_BINARY).parent_path() / resDir; }

    // Starts the game at the menu's size 20 (54-pixel cells from x = 420) and toggles one cell,
    // which proves the game is being played. Keys reach the program only once it draws, so each
    // step waits for the frame before it.
    void playOneCell() {
        const auto white = e2e::rgb(255, 255, 255);
        const e2e::Image menu =
            waitForScreen([&](const e2e::Image& s) { return s.at(5, 5) == white; });
        ASSERT_EQ(menu.at(5, 5), white) << "the menu is drawn";
        ASSERT_TRUE(key("Return"));
        const e2e::Image game =
            waitForScreen([&](const e2e::Image& s) { return s.pixels != menu.pixels; });
        ASSERT_NE(game.pixels, menu.pixels) << "the game frame replaces the menu";
        const std::string x = std::to_string(grid.x(0)), y = std::to_string(grid.y(0));
        ASSERT_TRUE(xdotool({"mousemove", x, y, "click", "1"}));
        const auto shot =
            waitForScreen([](const e2e::Image& s) { return s.at(grid.x(0), grid.y(0)) == black; });
        EXPECT_EQ(shot.at(grid.x(0), grid.y(0)), black) << "the clicked cell is live";
    }

    void quitWithX(e2e::Process& p) {
        ASSERT_TRUE(key("x"));
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(p.err, "");
    }

    fs::path dir;
};

// Each file alone is missing from a working copy of Res/, and from beside the copy of the
// program that runs: the program names it on standard output, goes on without it, plays and
// ends normally.
TEST_F(BadInput, EachMissingResourceIsNamedAndTheGameStillPlays) {
    if (lone::installedResExists())
        GTEST_SKIP() << "an installed Res/ would stand in for the missing files";
    startDisplay(W, H);
    if (IsSkipped())
        return;
    const std::string binary = lone::binary(dir);
    ASSERT_FALSE(binary.empty());
    for (const char* file : {texts::titleImage, texts::playButtonImage, texts::columnImage,
                             texts::backgroundImage, texts::fontFile}) {
        SCOPED_TRACE(file);
        fs::remove_all(dir / resDir);
        fs::copy(builtRes(), dir / resDir);
        fs::remove(dir / file);
        e2e::Process& p = startBinary(binary);
        playOneCell();
        quitWithX(p);
        const std::string line = std::string(texts::loadFailed) + file + ": ";
        EXPECT_EQ(p.out.rfind(line, 0), 0u) << p.out;
        EXPECT_EQ(std::count(p.out.begin(), p.out.end(), '\n'), 1) << p.out;
    }
}

// One pixel behind ten private chunks of 2^31 - 1 bytes each, the longest a chunk may be: 20
// GB to read, in a file that takes a few blocks of the disk.
void makeSparseChunks(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << png::signature << png::header(1, 1);
    constexpr std::uint32_t longest = 0x7FFFFFFF;
    for (int i = 0; i < 10; ++i) {
        out << png::bigEndian(longest) << "prIv";
        out.seekp(std::streamoff{longest} + 4, std::ios::cur);
    }
    out << png::chunk("IDAT", png::deflated(std::string(5, '\0'))) << png::chunk("IEND", "");
}

// What the working directory's Res/ holds under an image's name may be anything: each is named
// with its reason, the program does not wait on it or decode it, plays and ends normally.
TEST_F(BadInput, AnImageThatIsNotAPlainPictureIsRefusedWithItsReason) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    const struct {
        const char* name;
        void (*make)(const fs::path& file);
        std::string reason;
    } cases[] = {
        {"a FIFO", [](const fs::path& f) { mkfifo(f.c_str(), 0666); }, texts::notAFile},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, texts::notAFile},
        {"a header claiming 65535 x 65535 pixels",
         [](const fs::path& f) { scratch::writeFile(f, png::claiming(65535, 65535)); },
         "the image is 65535 x 65535 pixels, more than 16384 a side"},
        {"a header claiming 16385 x 16385 pixels",
         [](const fs::path& f) { scratch::writeFile(f, png::claiming(16385, 16385)); },
         "the image is 16385 x 16385 pixels, more than 16384 a side"},
        {"a header claiming 65535 x 1 pixels",
         [](const fs::path& f) { scratch::writeFile(f, png::claiming(65535, 1)); },
         "the image is 65535 x 1 pixels, more than 16384 a side"},
        {"a header claiming 1 x 65535 pixels",
         [](const fs::path& f) { scratch::writeFile(f, png::claiming(1, 65535)); },
         "the image is 1 x 65535 pixels, more than 16384 a side"},
        {"a 10-byte chunk before a header claiming 20000 x 20000 pixels",
         [](const fs::path& f) {
             // Zeros where the header would be, for a check that reads it at a fixed place.
             const std::string padding(10, '\0');
             scratch::writeFile(f, png::claiming(20000, 20000, png::chunk("paDd", padding)));
         },
         "not a PNG image with its header first"},
        {"a header claiming 16 x 2049 pixels, taller than the title can show",
         [](const fs::path& f) { scratch::writeFile(f, png::claiming(16, 2049)); },
         "the image is 16 x 2049 pixels, more than the 3840 x 2048 this screen can use"},
        {"ten private chunks of 2^31 - 1 bytes beside one pixel, in a sparse file",
         [](const fs::path& f) { scratch::writeFile(f, ""), makeSparseChunks(f); },
         "the file is 21474836658 bytes, more than the 1048581 an image of 1 x 1 pixels needs"},
        {"a 1 x 1 image whose data inflates to 256 MiB",
         [](const fs::path& f) {
             scratch::writeFile(f, png::inflatingTo(1, 1, size_t{256} << 20));
         },
         "its data inflates to more than the 5 bytes an image of 1 x 1 pixels holds"},
        {"a 2048 x 2048 image whose data inflates to 32 MiB",
         [](const fs::path& f) { scratch::writeFile(f, png::inflatingTo(2048, 2048, 32 << 20)); },
         "its data inflates to more than the 16779264 bytes an image of 2048 x 2048 pixels "
         "holds"},
        {"text", [](const fs::path& f) { scratch::writeFile(f, "Game Of Life\n"); },
         "not a PNG image with its header first"},
        {"a 1-bit palette image of 16384 x 16384 pixels, 33 kB long",
         [](const fs::path& f) { scratch::writeFile(f, png::whitePalette(16384, 16384)); },
         // The title shows at its own size above the middle line: twice 1920 x 540 here, and
         // at least 2048 a side.
         "the image is 16384 x 16384 pixels, more than the 3840 x 2048 this screen can use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / resDir);
        fs::copy(builtRes(), dir / resDir);
        fs::remove(dir / texts::titleImage);
        c.make(dir / texts::titleImage);
        e2e::Process& p = start();
        playOneCell();
        quitWithX(p);
        EXPECT_EQ(p.out,
                  std::string(texts::loadFailed) + texts::titleImage + ": " + c.reason + "\n");
    }
}

// Whether `p` has ended, leaving it to be waited for.
bool ended(const e2e::Process& p) {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(p.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid != 0;
}

// Whatever Res/ holds, the start-up reads no more of it than a screen can use: x and SIGTERM
// sent as soon as the window shows end the program within a second, also while it would
// otherwise read gigabytes of chunks or inflate a stream a thousandfold.
TEST_F(BadInput, XAndSigtermEndTheProgramWhileAHostileResLoads) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    fs::copy(builtRes(), dir / resDir);
    fs::remove(dir / texts::titleImage);
    makeSparseChunks(dir / texts::titleImage);
    scratch::writeFile(dir / texts::backgroundImage, png::inflatingTo(1920, 1080, 64 << 20));
    for (const int signal : {0, SIGTERM}) {
        SCOPED_TRACE(signal == 0 ? "x" : "SIGTERM");
        e2e::Process& p = start();
        const auto shown = std::chrono::steady_clock::now();
        if (signal == 0) {
            // Keys reach the program once its first frame is up.
            for (int sent = 0; sent < 20 && !ended(p); ++sent) {
                ASSERT_TRUE(key("x"));
                e2e::sleepMs(50);
            }
        } else {
            e2e::sendSignal(p, signal);
        }
        ASSERT_TRUE(e2e::waitForExit(p, 1000));
        EXPECT_LT(std::chrono::steady_clock::now() - shown, std::chrono::seconds(1));
        // A SIGTERM that comes while the window is still being made ends the program as it
        // ends any program; from then on it brings the quit.
        if (signal != 0 && WIFSIGNALED(p.status))
            EXPECT_EQ(WTERMSIG(p.status), signal);
        else
            EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    }
}

// A font file longer than any font, 64 MiB, is refused by its length before the font library
// reads it; one of that length is read, and refused by the library for what it holds.
TEST_F(BadInput, AFontFileLongerThanAnyFontIsRefusedByItsLength) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    constexpr std::uintmax_t longest = std::uintmax_t{64} << 20;
    for (const std::uintmax_t length : {longest + 1, longest}) {
        SCOPED_TRACE(length);
        fs::remove_all(dir / resDir);
        fs::copy(builtRes(), dir / resDir);
        fs::remove(dir / texts::fontFile);
        scratch::writeFile(dir / texts::fontFile, "");
        fs::resize_file(dir / texts::fontFile, length);
        e2e::Process& p = start();
        playOneCell();
        quitWithX(p);
        const std::string refused = std::string(texts::loadFailed) + texts::fontFile +
                                    ": the file is 67108865 bytes, more than the 67108864 a "
                                    "font needs\n";
        if (length > longest)
            EXPECT_EQ(p.out, refused);
        else
            EXPECT_EQ(p.out.find("a font needs"), std::string::npos) << p.out;
    }
}

// Permission bits do not stop root, so as root the program is run as the unprivileged user
// "nobody", for whom they hold. Empty when that cannot be done (the test is then skipped).
std::vector<std::string> asUser() {
    if (geteuid() != 0)
        return {};
    return {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

// Images each within what the screen can use of it that together hold more pixels than the
// screen can use (its own and 3840 x 2160 more: 10368000 here) are refused once the pixels
// are spent, in the order they are read: a 1-bit title of 3840 x 2048 takes 7864320 of them,
// so the button of 3000 x 2000 is refused, and a column of 100 x 2360 and the background of
// 1920 x 1080 fit in what is left. The game still plays.
TEST_F(BadInput, ImagesThatTogetherOutgrowTheScreenAreRefusedOnceItsPixelsAreSpent) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    fs::copy(builtRes(), dir / resDir);
    scratch::writeFile(dir / texts::titleImage, png::whitePalette(3840, 2048));
    scratch::writeFile(dir / texts::playButtonImage, png::whitePalette(3000, 2000));
    scratch::writeFile(dir / texts::columnImage, png::whitePalette(100, 2360));
    e2e::Process& p = start();
    playOneCell();
    quitWithX(p);
    EXPECT_EQ(p.out, std::string(texts::loadFailed) + texts::playButtonImage +
                         ": the image is 3000 x 2000 pixels, more than the 2503680 pixels left "
                         "for images on this screen\n");
}

// A Res/ in the working directory that holds the files but cannot be read, a link loop or a
// folder closed to the user, is not passed over in silence: each file is named with the
// reason and the place it was taken from instead, the Res/ beside the program.
TEST_F(BadInput, AResThatCannotBeReadIsNamedWithWhereEachFileWasTakenFrom) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    const bool asRootWithoutSetpriv = geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0;
    const struct {
        const char* name;
        void (*make)(const fs::path& res);
        bool asAnotherUser;
        std::string reason;
    } cases[] = {
        {"a link loop", [](const fs::path& res) { fs::create_symlink(res.filename(), res); }, false,
         "Too many levels of symbolic links"},
        {"a folder closed to the user",
         [](const fs::path& res) {
             fs::copy(builtRes(), res);
             fs::permissions(res, fs::perms::none);
         },
         true, "Permission denied"},
    };
    const fs::path own = fs::canonical(builtRes().parent_path()) / "";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asAnotherUser && asRootWithoutSetpriv)
            continue;
        c.make(dir / resDir);
        // The other user's own working folder.
        if (c.asAnotherUser && geteuid() == 0) {
            ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
        }
        e2e::Process& p = start(c.asAnotherUser ? asUser() : std::vector<std::string>{});
        playOneCell();
        quitWithX(p);
        std::string expected;
        for (const char* file : {texts::fontFile, texts::titleImage, texts::playButtonImage,
                                 texts::columnImage, texts::backgroundImage})
            expected += std::string(texts::loadFailed) + file + ": " + c.reason + "; taken from " +
                        own.string() + file + "\n";
        EXPECT_EQ(p.out, expected);
        if (!fs::is_symlink(dir / resDir))
            fs::permissions(dir / resDir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir / resDir);
    }
}

// Of two places that cannot be read, a Res/ in the working directory and one beside the
// program, both link loops, the first is named, with the installed copy the files were taken
// from; a line feed and an escape sequence in the program's folder are quoted, so that every
// file stays one line.
TEST_F(BadInput, OfTwoUnreadablePlacesTheFirstIsNamedAndNamesAreQuoted) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    const fs::path prefix = dir / "pre\nfix\x1B[2J";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/torus-life");
    const std::string binary = lone::binary(prefix / "bin");
    ASSERT_FALSE(binary.empty());
    fs::copy(builtRes(), prefix / "share/torus-life" / resDir);
    // A title there that is no image: the place it was read from is quoted in its refusal too.
    const fs::path share = prefix / "share/torus-life";
    fs::remove(share / texts::titleImage);
    scratch::writeFile(share / texts::titleImage, "Game Of Life\n");
    fs::create_symlink(resDir, prefix / "bin" / resDir);
    fs::create_symlink(resDir, dir / resDir);
    e2e::Process& p = startBinary(binary);
    playOneCell();
    quitWithX(p);
    const std::string taken =
        (fs::canonical(dir) / "pre\\x0Afix\\x1B[2J/bin/../share/torus-life").string() + "/";
    std::string expected;
    for (const char* file : {texts::fontFile, texts::titleImage, texts::playButtonImage,
                             texts::columnImage, texts::backgroundImage}) {
        expected += std::string(texts::loadFailed) + file +
                    ": Too many levels of symbolic links; taken from " + taken + file + "\n";
        if (file == std::string(texts::titleImage))
            expected +=
                std::string(texts::loadFailed) + taken + file + ": " + texts::notPngHeader + "\n";
    }
    EXPECT_EQ(p.out, expected);
}

// A save that cannot be written says why on standard output instead of "Saved map to map.txt",
// leaves what was there as it was, and the game goes on.
TEST_F(BadInput, AFailedSaveSaysWhyAndKeepsWhatWasThere) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    struct Case {
        const char* name;
        void (*prepare)(const fs::path& mapFile);
        const char* reason;
        bool (*kept)(const fs::path& mapFile);
    };
    const Case cases[] = {
        {"a folder named map.txt", [](const fs::path& f) { fs::create_directory(f); },
         "Is a directory", [](const fs::path& f) { return fs::is_directory(f); }},
        // Opening it for writing would wait for a reader that never comes.
        {"a FIFO named map.txt", [](const fs::path& f) { mkfifo(f.c_str(), 0666); },
         texts::notAFile, [](const fs::path& f) { return fs::is_fifo(f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directory(dir);
        c.prepare(dir / texts::mapFile);
        e2e::Process& p = start();
        playOneCell();
        ASSERT_TRUE(key("s"));
        ASSERT_TRUE(e2e::waitForOutput(p, "\n")) << p.out;
        EXPECT_EQ(p.out, std::string(texts::saveFailed) + c.reason + "\n");
        quitWithX(p);
        EXPECT_TRUE(c.kept(dir / texts::mapFile));
    }
}

// Under a file size limit below the map (`ulimit -f`), the save fails as on a full disk, with
// its reason, instead of the limit's signal ending the session; a map.txt written in place,
// having a second name, is put back as it was, and the game goes on.
TEST_F(BadInput, AFileSizeLimitFailsTheSaveAndKeepsTheEarlierMap) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    if (access("/usr/bin/prlimit", X_OK) != 0)
        GTEST_SKIP() << "no prlimit to start the program under a file size limit";
    const std::string earlier = "1 1 \n1 1 \n";
    const fs::path file = dir / texts::mapFile;
    std::ofstream(file) << earlier;
    fs::create_hard_link(file, dir / "other.txt");
    // 100 bytes: the map of 20 x 20 cells is 820.
    e2e::Process& p = start({"/usr/bin/prlimit", "--fsize=100", "--"});
    playOneCell();
    ASSERT_TRUE(key("s"));
    ASSERT_TRUE(e2e::waitForOutput(p, "\n")) << p.out;
    EXPECT_EQ(p.out, std::string(texts::saveFailed) + std::strerror(EFBIG) + "\n");
    quitWithX(p);
    EXPECT_EQ(scratch::readFile(file), earlier);
    EXPECT_EQ(scratch::readFile(dir / "other.txt"), earlier);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 2);
}

// A read-only working folder, and a map.txt its user has made read-only in the user's own
// folder, refuse the save as a plain open would: map.txt keeps its bytes and its mode, and no
// file is left beside it.
TEST_F(BadInput, AReadOnlyFolderOrMapTxtRefusesTheSaveAndKeepsTheEarlierMap) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    if (geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "running as root without setpriv: permission bits cannot refuse";
    constexpr auto readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    constexpr auto search = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const struct {
        const char* name;
        fs::perms folder;  // fs::perms::unknown: as made
        fs::perms mapFile; // likewise
    } cases[] = {
        {"a read-only folder", readOnly | search, fs::perms::unknown},
        {"a read-only map.txt", fs::perms::unknown, readOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
        fs::create_directory(dir);
        const std::string earlier = "1 1 \n1 1 \n";
        const fs::path file = dir / texts::mapFile;
        std::ofstream(file) << earlier;
        if (c.mapFile != fs::perms::unknown)
            fs::permissions(file, c.mapFile);
        // The user's own folder and file, for the user the program runs as.
        if (geteuid() == 0 && c.folder == fs::perms::unknown) {
            ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown(file.c_str(), 65534, 65534), 0);
        }
        const fs::perms mode = fs::status(file).permissions();
        if (c.folder != fs::perms::unknown)
            fs::permissions(dir, c.folder);
        e2e::Process& p = start(asUser());
        playOneCell();
        ASSERT_TRUE(key("s"));
        ASSERT_TRUE(e2e::waitForOutput(p, "\n")) << p.out;
        EXPECT_EQ(p.out, std::string(texts::saveFailed) + "Permission denied\n");
        quitWithX(p);
        EXPECT_EQ(scratch::readFile(file), earlier);
        EXPECT_EQ(fs::status(file).permissions(), mode);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
    }
}

// Started with standard descriptors closed, the program opens them on /dev/null before
// anything else can take them: its messages then go nowhere, not into the X connection, and
// the game saves and quits as usual.
TEST_F(BadInput, ClosedStandardStreamsLeaveTheGamePlayable) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    for (const char* closing : {">&-", "<&- >&- 2>&-"}) {
        SCOPED_TRACE(closing);
        fs::remove(dir / texts::mapFile);
        e2e::Process& p = start({"/bin/sh", "-c", std::string("exec \"$0\" ") + closing});
        playOneCell();
        ASSERT_TRUE(key("s"));
        for (int waited = 0; !fs::exists(dir / texts::mapFile) && waited < 10000; waited += 20)
            e2e::sleepMs(20);
        Picture saved(20, std::string(20, '.'));
        saved[0][0] = 'O';
        EXPECT_EQ(scratch::readFile(dir / texts::mapFile), mapFileOf(saved));
        ASSERT_TRUE(key("x"));
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0);
        EXPECT_EQ(p.out, "");
    }
}

// Standard output a pipe whose reader has gone, as in `torus-life | true`: the message of
// a save is lost with the reader, and the session goes on, saves again and quits as usual.
TEST_F(BadInput, AStandardOutputReaderThatGoesAwayLeavesTheGamePlayable) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    // The reader, a shell that ends at once, is gone long before the first save.
    e2e::Process& p = start({"/bin/bash", "-c", "exec \"$0\" > >(exit 0)"});
    playOneCell();
    Picture saved(20, std::string(20, '.'));
    saved[0][0] = 'O';
    for (const int cell : {0, 1}) {
        SCOPED_TRACE(cell == 0 ? "first save" : "second save");
        if (cell == 1) {
            ASSERT_TRUE(xdotool(
                {"mousemove", std::to_string(grid.x(1)), std::to_string(grid.y(0)), "click", "1"}));
            const auto shot = waitForScreen(
                [](const e2e::Image& s) { return s.at(grid.x(1), grid.y(0)) == black; });
            ASSERT_EQ(shot.at(grid.x(1), grid.y(0)), black) << "the game goes on after a save";
            saved[0][1] = 'O';
        }
        ASSERT_TRUE(key("s"));
        for (int waited = 0;
             scratch::readFile(dir / texts::mapFile) != mapFileOf(saved) && waited < 10000;
             waited += 20)
            e2e::sleepMs(20);
        EXPECT_EQ(scratch::readFile(dir / texts::mapFile), mapFileOf(saved));
    }
    quitWithX(p);
    EXPECT_EQ(p.out, "");
}

// The X connection lost under the program, as when the server ends (here the server drops
// the program's connection): it ends with a non-zero status that a script can tell from a quit.
TEST_F(BadInput, LosingTheDisplayEndsWithANonZeroStatus) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    for (const bool inGame : {false, true}) {
        SCOPED_TRACE(inGame ? "in the game" : "in the menu");
        e2e::Process& p = start();
        if (inGame)
            playOneCell();
        XKillClient(static_cast<Display*>(xdisplay), waitForWindow(texts::windowTitle));
        XSync(static_cast<Display*>(xdisplay), False);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_TRUE(WIFEXITED(p.status)) << "an exit, not a crash: " << p.status;
        EXPECT_NE(e2e::exitCode(p), 0) << p.out << p.err;
    }
}

// A window made larger than the renderer can serve (at most 16384 a side), as a tool or a
// window manager may make it, is put back full screen before the graphics driver must draw
// into it; the game goes on. One side beyond the bound is enough: the sizes here stay within
// what the driver survives should a frame already be on its way, where 32767 x 32767 would
// crash it.
TEST_F(BadInput, AWindowResizedBeyondTheRenderersBoundIsPutBack) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    for (const auto& [width, height] : {std::pair{16385, H}, std::pair{W, 16385}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        e2e::Process& p = start();
        // The window the renderer draws in, made once the menu shows.
        waitForScreen([](const e2e::Image& s) { return s.at(5, 5) == e2e::rgb(255, 255, 255); });
        const unsigned long id = waitForWindow(texts::windowTitle);
        ASSERT_TRUE(xdotool(
            {"windowsize", std::to_string(id), std::to_string(width), std::to_string(height)}));
        // A window gone with a crashed program would otherwise end this test's process too.
        const auto previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributes{};
        for (int waited = 0; waited < 10000; waited += 20) {
            if (XGetWindowAttributes(static_cast<Display*>(xdisplay), id, &attributes) == 0 ||
                (attributes.width == W && attributes.height == H))
                break;
            e2e::sleepMs(20);
        }
        XSetErrorHandler(previous);
        EXPECT_EQ(attributes.width, W);
        EXPECT_EQ(attributes.height, H);
        playOneCell();
        quitWithX(p);
    }
}

// However the session ends, the program goes through its normal shutdown with status 0.
TEST_F(BadInput, ClosingWhileAKeyIsHeldAndSignalsEndNormally) {
    startDisplay(W, H);
    if (IsSkipped())
        return;
    struct End {
        const char* name;
        int signal; // 0: close the window while Right is held
    };
    for (const End end : {End{"window closed while Right is held", 0}, End{"SIGINT", SIGINT},
                          End{"SIGTERM", SIGTERM}}) {
        SCOPED_TRACE(end.name);
        e2e::Process& p = start();
        playOneCell();
        if (end.signal == 0) {
            ASSERT_TRUE(xdotool({"keydown", "Right"}));
            // The lone live cell dies on the first generation, which the screen shows.
            waitForScreen([](const e2e::Image& s) { return s.at(grid.x(0), grid.y(0)) != black; });
            closeWindow(waitForWindow(texts::windowTitle));
        } else {
            e2e::sendSignal(p, end.signal);
        }
        ASSERT_TRUE(e2e::waitForExit(p));
        if (end.signal == 0)
            xdotool({"keyup", "Right"});
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(p.err, "");
    }
}

} // namespace
