// ./run as a user meets it: started from a folder of the user's, it builds into the source
// tree's build/ and starts torus-life there, so a save lands in the user's folder; after it,
// `cmake --install build` lays out the tree docs/development.md documents, the same as a full
// build's.
#include "desktop.h"
#include "scratch_files.h"
#include "texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A test never installs packages: where something is missing, ./run says what and stops.
constexpr char noInstall[] = "GOL_NO_INSTALL=1";

// Every file an install lays out (docs/development.md gives them in short), less the
// indexes that update-mime-database and update-desktop-database make beside them.
const std::vector<std::string> documentedTree = {
    "bin/bounded-life",
    "bin/torus-life",
    "share/applications/life.gameoflife.BoundedLife.desktop",
    "share/applications/life.gameoflife.TorusLife.desktop",
    "share/bounded-life/examples/acorn-1.06.lif",
    "share/bounded-life/examples/acorn.cells",
    "share/bounded-life/examples/acorn.rle",
    "share/bounded-life/examples/blinker.txt",
    "share/bounded-life/examples/glider-walled-40.rle",
    "share/bounded-life/examples/glider.cells",
    "share/bounded-life/examples/glider.rle",
    "share/bounded-life/examples/glider.txt",
    "share/bounded-life/examples/gosper-gun-1.05.lif",
    "share/bounded-life/examples/gosper-gun.cells",
    "share/bounded-life/examples/gosper-gun.rle",
    "share/bounded-life/examples/gosper-gun.txt",
    "share/bounded-life/examples/lwss-torus-72x48.rle",
    "share/bounded-life/examples/lwss.cells",
    "share/bounded-life/examples/lwss.rle",
    "share/bounded-life/examples/pentadecathlon.cells",
    "share/bounded-life/examples/pentadecathlon.rle",
    "share/bounded-life/examples/pulsar.cells",
    "share/bounded-life/examples/pulsar.rle",
    "share/bounded-life/examples/r-pentomino.cells",
    "share/bounded-life/examples/r-pentomino.rle",
    "share/bounded-life/examples/r-pentomino.txt",
    "share/icons/hicolor/128x128/apps/bounded-life.png",
    "share/icons/hicolor/128x128/apps/torus-life.png",
    "share/icons/hicolor/16x16/apps/bounded-life.png",
    "share/icons/hicolor/16x16/apps/torus-life.png",
    "share/icons/hicolor/22x22/apps/bounded-life.png",
    "share/icons/hicolor/22x22/apps/torus-life.png",
    "share/icons/hicolor/24x24/apps/bounded-life.png",
    "share/icons/hicolor/24x24/apps/torus-life.png",
    "share/icons/hicolor/256x256/apps/bounded-life.png",
    "share/icons/hicolor/256x256/apps/torus-life.png",
    "share/icons/hicolor/32x32/apps/bounded-life.png",
    "share/icons/hicolor/32x32/apps/torus-life.png",
    "share/icons/hicolor/48x48/apps/bounded-life.png",
    "share/icons/hicolor/48x48/apps/torus-life.png",
    "share/icons/hicolor/64x64/apps/bounded-life.png",
    "share/icons/hicolor/64x64/apps/torus-life.png",
    "share/icons/hicolor/scalable/apps/bounded-life.svg",
    "share/icons/hicolor/scalable/apps/torus-life.svg",
    "share/man/man6/bounded-life.6",
    "share/man/man6/torus-life.6",
    "share/metainfo/life.gameoflife.BoundedLife.metainfo.xml",
    "share/metainfo/life.gameoflife.TorusLife.metainfo.xml",
    "share/mime/packages/bounded-life.xml",
    "share/torus-life/Res/Roboto-Black-LICENSE.txt",
    "share/torus-life/Res/Roboto-Black.ttf",
    "share/torus-life/Res/background.png",
    "share/torus-life/Res/column.png",
    "share/torus-life/Res/playButton.png",
    "share/torus-life/Res/title.png",
};

bool isIndex(const std::string& file) {
    const bool typeDatabase =
        file.rfind("share/mime/", 0) == 0 && file.rfind("share/mime/packages/", 0) != 0;
    return typeDatabase || file == "share/applications/mimeinfo.cache";
}

std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        if (!entry.is_directory() && !isIndex(relative))
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// A 20 x 20 empty map as torus-life saves it: "0 " per cell, a line feed per row.
std::string emptyMapFile() {
    std::string row;
    for (int col = 0; col < 20; ++col)
        row += "0 ";
    std::string file;
    for (int r = 0; r < 20; ++r)
        file += row + "\n";
    return file;
}

class RunScript : public e2e::DesktopTest {
  protected:
    void SetUp() override {
        for (fs::path* dir : {&userFolder, &prefix, &fullPrefix}) {
            *dir = scratch::makeDir("run-script");
            ASSERT_FALSE(dir->empty());
        }
    }
    void TearDown() override {
        e2e::DesktopTest::TearDown();
        for (const fs::path& dir : {userFolder, prefix, fullPrefix})
            if (!dir.empty())
                fs::remove_all(dir);
    }

    // ./run from the user's folder; a program that only answers --help ends it, the build done.
    void buildWithRun() {
        e2e::Process p =
            e2e::spawn({"/usr/bin/env", noInstall, SOURCE_DIR "/run", "torus-life", "--help"}, "",
                       userFolder.string());
        ASSERT_TRUE(e2e::waitForExit(p, 900000)) << "the build took over 15 minutes";
        ASSERT_EQ(e2e::exitCode(p), 0) << p.out << p.err;
    }

    static e2e::Process install(const fs::path& build, const fs::path& into) {
        return e2e::runToEnd(
            {CMAKE_COMMAND, "--install", build.string(), "--prefix", into.string()});
    }

    fs::path userFolder, prefix, fullPrefix;
};

TEST_F(RunScript, TorusLifeSavesItsMapInTheFolderRunWasStartedFrom) {
    buildWithRun();
    if (HasFatalFailure())
        return;
    const fs::path besideProgram = fs::path(SOURCE_DIR) / "build/torus-life" / texts::mapFile;
    const bool thereBefore = fs::exists(besideProgram);
    startDisplay(1920, 1080);
    if (IsSkipped())
        return;

    e2e::Process& p = track(e2e::spawn({"/usr/bin/env", noInstall, SOURCE_DIR "/run", "torus-life"},
                                       displayName, userFolder.string()));
    ASSERT_NE(waitForWindow(texts::windowTitle, 120000), 0u) << p.out << p.err;
    // Any key but x leaves the menu for a game on an empty map of the first size, 20, where s
    // saves; s is pressed until the game has taken it, twenty times at most.
    ASSERT_TRUE(xdotool({"key", "Return"}));
    bool saved = false;
    for (int tries = 0; tries < 20 && !saved; ++tries) {
        ASSERT_TRUE(xdotool({"key", "s"}));
        saved = e2e::waitForOutput(p, texts::savedMap, 500);
    }
    ASSERT_TRUE(saved) << p.out << p.err;
    EXPECT_EQ(scratch::readFile(userFolder / texts::mapFile), emptyMapFile());
    EXPECT_EQ(fs::exists(besideProgram), thereBefore) << "nothing is saved beside the program";

    ASSERT_TRUE(xdotool({"key", "x"}));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.out.find(texts::loadFailed), std::string::npos) << "Res/ was found: " << p.out;
}

// The first `count` lines of `text`, each with its line feed; all of it if it has fewer.
std::string firstLines(const std::string& text, int count) {
    std::size_t end = 0;
    for (int line = 0; line < count; ++line) {
        const std::size_t feed = text.find('\n', end);
        if (feed == std::string::npos)
            return text;
        end = feed + 1;
    }
    return text.substr(0, end);
}

// Standard output is the program's alone, whoever reads it: the build's lines go to standard
// error, so a reader that stops after two lines gets the program's first two, and ./run goes on.
TEST_F(RunScript, StandardOutputIsTheProgramsAlone) {
    buildWithRun();
    if (HasFatalFailure())
        return;
    const struct {
        const char* name;
        const char* program;
        const char* output; // where `./run PROGRAM --help` writes, and ./run's status then
        int lines;          // of the program's help that come out
    } cases[] = {
        {"a file", "bounded-life", "> help.txt; status=$?; cat help.txt; exit $status", 1000},
        {"a reader that stops after two lines", "torus-life", "| head -2; exit ${PIPESTATUS[0]}",
         2},
        {"a reader that stops after two lines", "bounded-life", "| head -2; exit ${PIPESTATUS[0]}",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " into " + c.name);
        const e2e::Process direct = e2e::runToEnd(
            {std::string(SOURCE_DIR) + "/build/" + c.program + "/" + c.program, "--help"});
        ASSERT_EQ(e2e::exitCode(direct), 0) << direct.err;
        e2e::Process p =
            e2e::spawn({"/bin/bash", "-c", "\"$0\" \"$1\" --help " + std::string(c.output),
                        SOURCE_DIR "/run", c.program},
                       "", userFolder.string(), {noInstall});
        ASSERT_TRUE(e2e::waitForExit(p, 300000));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(p.out, firstLines(direct.out, c.lines));
        EXPECT_NE(p.err.find("Built target"), std::string::npos)
            << "the build's lines are on standard error";
    }
}

TEST_F(RunScript, InstallAfterItLaysOutTheDocumentedTreeAsAFullBuildDoes) {
    buildWithRun();
    if (HasFatalFailure())
        return;
    const e2e::Process afterRun = install(fs::path(SOURCE_DIR) / "build", prefix);
    ASSERT_EQ(e2e::exitCode(afterRun), 0) << afterRun.out << afterRun.err;
    EXPECT_EQ(filesUnder(prefix), documentedTree);

    const e2e::Process afterFullBuild = install(BUILD_DIR, fullPrefix);
    ASSERT_EQ(e2e::exitCode(afterFullBuild), 0) << afterFullBuild.out << afterFullBuild.err;
    EXPECT_EQ(filesUnder(fullPrefix), documentedTree);
}

} // namespace
