// The Debian packages that ./package builds (the CTest fixture Packages.Build makes them in
// PACKAGES_DIR), checked with the distribution's own tools: lintian finds no error or warning,
// each package holds what a desktop needs and no maintainer script, the programs extracted by
// dpkg -x into a scratch root start from there, and apt installs and removes both in a
// throwaway copy of the machine (tests/setup/apt_in_throwaway_root.sh), leaving it as it was.
#include "desktop.h"
#include "scratch_files.h"
#include "screen_pixels.h"
#include "texts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char boundedTitle[] = "Jeu de la vie : monde délimité";
constexpr char roboto[] = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Black.ttf";

// Runs a tool found on PATH to its end.
e2e::Process tool(std::vector<std::string> argv, int timeoutMs = 60000) {
    // The path /usr/bin/env does the PATH lookup, so callers can give a bare tool name. A tool
    // that isn't there shows up as env's own exit status 127, not as a failed spawn. The vector is
    // taken by value, so the insertion leaves the caller's list alone.
    argv.insert(argv.begin(), "/usr/bin/env");
    return e2e::runToEnd(argv, "", timeoutMs);
}

// dpkg is asked on each call, and its line feed is cut off: "amd64\n" becomes "amd64". With no
// output at all, find gives npos and the result is an empty string.
std::string architecture() {
    std::string arch = tool({"dpkg", "--print-architecture"}).out;
    return arch.substr(0, arch.find('\n'));
}

fs::path packageFile(const std::string& name) {
    // GOL_VERSION has to be a string literal, as it is joined to its neighbours at compile time.
    // On amd64 the name reads bounded-life_VERSION_amd64.deb.
    return fs::path(PACKAGES_DIR) / (name + "_" GOL_VERSION "_" + architecture() + ".deb");
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The .changes names the source package and every binary package, so lintian checks them all.
TEST(Packages, LintianFindsNothingButNotesInTheSourceAndBinaryPackages) {
    if (std::string(LINTIAN).empty())
        GTEST_SKIP() << "lintian is not installed (Debian: lintian)";
    const fs::path changes =
        fs::path(PACKAGES_DIR) / ("game-of-life_" GOL_VERSION "_" + architecture() + ".changes");
    ASSERT_TRUE(fs::is_regular_file(changes));
    EXPECT_TRUE(fs::is_regular_file(fs::path(PACKAGES_DIR) / "game-of-life_" GOL_VERSION ".dsc"))
        << "./package makes the source package too";
    const e2e::Process check =
        e2e::runToEnd({LINTIAN, "-I", "-E", "--pedantic", changes.string()}, "", 300000);
    EXPECT_EQ(e2e::exitCode(check), 0) << check.out << check.err;
    std::istringstream lines(check.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.rfind("I: ", 0), 0u) << line;
    EXPECT_TRUE(contains(check.out, "I: torus-life: package-contains-documentation-outside"))
        << "lintian read the binary packages: " << check.out;
}

// The binaries are built with the distribution's hardening flags, which lintian does not check:
// position-independent (so their addresses are randomised), their relocations bound at start
// and then read-only; and stripped of the compiler's .comment, as of their symbols.
TEST(Packages, ProgramsAreHardenedAndStripped) {
    for (const char* name : {"bounded-life", "torus-life"}) {
        SCOPED_TRACE(name);
        const fs::path root = scratch::makeDir("hardened");
        ASSERT_FALSE(root.empty());
        ASSERT_EQ(e2e::exitCode(tool({"dpkg", "-x", packageFile(name).string(), root.string()})),
                  0);
        const std::string binary = (root / "usr/games" / name).string();
        const std::string header = tool({"readelf", "--file-header", binary}).out;
        EXPECT_TRUE(contains(header, "DYN (Position-Independent Executable file)")) << header;
        const std::string dynamic = tool({"readelf", "--dynamic", binary}).out;
        EXPECT_TRUE(contains(dynamic, "(BIND_NOW)") || contains(dynamic, "Flags: NOW")) << dynamic;
        EXPECT_TRUE(contains(tool({"readelf", "--program-headers", binary}).out, "GNU_RELRO"));
        const std::string sections = tool({"readelf", "--section-headers", binary}).out;
        EXPECT_TRUE(contains(sections, ".text"));
        EXPECT_FALSE(contains(sections, " .comment ")) << sections;
        EXPECT_FALSE(contains(sections, " .symtab ")) << sections;
        fs::remove_all(root);
    }
}

// A scratch copy of what ./package reads before it builds, with an empty out/ folder.
fs::path treeBeforeTheBuild() {
    const fs::path tree = scratch::makeDir("package-tree");
    if (tree.empty())
        return tree;
    for (const char* file :
         {"package", "scripts/install-deps", "CMakeLists.txt", "debian/changelog",
          "bounded-life/life.gameoflife.BoundedLife.metainfo.xml",
          "torus-life/life.gameoflife.TorusLife.metainfo.xml"}) {
        fs::create_directories((tree / file).parent_path());
        fs::copy_file(fs::path(SOURCE_DIR) / file, tree / file);
    }
    return tree;
}

// Without the distribution's build tools, ./package names the package that brings the one it
// lacks, before it builds: the PATH here has every command of the machine but that one.
TEST(Packages, PackageNamesTheDebianPackageOfAMissingTool) {
    for (const auto& [command, package] :
         {std::pair{"dpkg-buildpackage", "dpkg-dev"}, {"dh", "debhelper"}}) {
        SCOPED_TRACE(command);
        const fs::path tree = treeBeforeTheBuild();
        ASSERT_FALSE(tree.empty());
        const fs::path bin = tree / "bin";
        fs::create_directory(bin);
        for (const char* folder : {"/usr/bin", "/bin", "/usr/sbin", "/sbin"})
            for (const auto& entry : fs::directory_iterator(folder))
                if (entry.path().filename() != command &&
                    !fs::exists(bin / entry.path().filename()))
                    fs::create_symlink(entry.path(), bin / entry.path().filename());
        const e2e::Process run = tool({"PATH=" + bin.string(), "GOL_NO_INSTALL=1",
                                       (tree / "package").string(), (tree / "out").string()});
        EXPECT_EQ(e2e::exitCode(run), 1) << run.out << run.err;
        EXPECT_EQ(run.err, std::string("./package: ") + command +
                               " is missing: install the Debian package " + package + "\n");
        EXPECT_TRUE(fs::is_empty(tree / "out")) << "nothing is built";
        fs::remove_all(tree);
    }
}

// Built in Release, as ./run builds, so the generation's loops are vectorised: the compiler
// records its options in each unit's debug information, which the -dbgsym package holds.
TEST(Packages, ProgramsAreBuiltInRelease) {
    for (const char* name : {"bounded-life", "torus-life"}) {
        SCOPED_TRACE(name);
        const fs::path root = scratch::makeDir("release");
        ASSERT_FALSE(root.empty());
        const fs::path deb =
            fs::path(PACKAGES_DIR) /
            (std::string(name) + "-dbgsym_" GOL_VERSION "_" + architecture() + ".deb");
        ASSERT_EQ(e2e::exitCode(tool({"dpkg", "-x", deb.string(), root.string()})), 0);
        int units = 0;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().extension() == ".debug") {
                std::istringstream info(
                    tool({"readelf", "--debug-dump=info", entry.path().string()}).out);
                for (std::string line; std::getline(info, line);)
                    if (contains(line, "DW_AT_producer") && contains(line, "GNU C++")) {
                        ++units;
                        EXPECT_TRUE(contains(line, " -O3 ")) << line;
                    }
            }
        EXPECT_GT(units, 0);
        fs::remove_all(root);
    }
}

// ./package stops before building when the version is not the same in CMakeLists.txt, the
// top entry of debian/changelog and each metainfo file's releases, naming the one that differs.
TEST(Packages, PackageRefusesAVersionThatIsNotEverywhere) {
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"debian/changelog", "game-of-life (" GOL_VERSION ")", "game-of-life (0.9.9)",
         "./package: debian/changelog's top entry is '0.9.9', project(VERSION) is '" GOL_VERSION
         "': add a changelog entry for this version\n"},
        {"bounded-life/life.gameoflife.BoundedLife.metainfo.xml",
         "<release version=\"" GOL_VERSION "\"", "<release version=\"0.9.9\"",
         "/bounded-life/life.gameoflife.BoundedLife.metainfo.xml names no release " GOL_VERSION
         "\n"},
        {"torus-life/life.gameoflife.TorusLife.metainfo.xml",
         "<release version=\"" GOL_VERSION "\"", "<release version=\"0.9.9\"",
         "/torus-life/life.gameoflife.TorusLife.metainfo.xml names no release " GOL_VERSION "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path tree = treeBeforeTheBuild();
        ASSERT_FALSE(tree.empty());
        std::string text = scratch::readFile(tree / c.file);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        scratch::writeFile(tree / c.file, text.replace(at, std::string(c.from).size(), c.to));
        const e2e::Process run =
            tool({"GOL_NO_INSTALL=1", (tree / "package").string(), (tree / "out").string()});
        EXPECT_EQ(e2e::exitCode(run), 1) << run.out << run.err;
        EXPECT_TRUE(run.err.size() >= std::string(c.message).size() &&
                    run.err.compare(run.err.size() - std::string(c.message).size(),
                                    std::string::npos, c.message) == 0)
            << run.err;
        EXPECT_TRUE(fs::is_empty(tree / "out")) << "nothing is built";
        fs::remove_all(tree);
    }
}

struct Contents {
    const char* name;
    std::vector<std::string> depends;
    std::vector<std::string> files;
    std::string recommends = ""; // what a desktop needs to show the program's boxes
};

TEST(Packages, HoldWhatADesktopNeedsAndNoMaintainerScript) {
    const Contents packages[] = {
        {"bounded-life",
         {"libsdl2-2.0-0"},
         {"./usr/games/bounded-life", "./usr/share/man/man6/bounded-life.6.gz",
          "./usr/share/doc/bounded-life/copyright", "./usr/share/doc/bounded-life/changelog.gz",
          "./usr/share/bounded-life/examples/glider.rle", "./usr/share/doc/bounded-life/examples",
          "./usr/share/applications/life.gameoflife.BoundedLife.desktop",
          "./usr/share/metainfo/life.gameoflife.BoundedLife.metainfo.xml",
          "./usr/share/mime/packages/bounded-life.xml",
          "./usr/share/icons/hicolor/16x16/apps/bounded-life.png",
          "./usr/share/icons/hicolor/scalable/apps/bounded-life.svg"},
         "zenity"},
        {"torus-life",
         {"libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "fonts-roboto-unhinted"},
         {"./usr/games/torus-life", "./usr/share/man/man6/torus-life.6.gz",
          "./usr/share/doc/torus-life/copyright", "./usr/share/doc/torus-life/changelog.gz",
          "./usr/share/applications/life.gameoflife.TorusLife.desktop",
          "./usr/share/metainfo/life.gameoflife.TorusLife.metainfo.xml",
          "./usr/share/torus-life/Res/title.png", "./usr/share/torus-life/Res/Roboto-Black.ttf",
          "./usr/share/torus-life/Res/Roboto-Black-LICENSE.txt",
          "./usr/share/icons/hicolor/16x16/apps/torus-life.png",
          "./usr/share/icons/hicolor/scalable/apps/torus-life.svg"}},
    };
    for (const Contents& package : packages) {
        SCOPED_TRACE(package.name);
        const std::string deb = packageFile(package.name).string();
        const auto field = [&](const char* name) {
            const std::string value = tool({"dpkg-deb", "-f", deb, name}).out;
            return value.substr(0, value.find('\n'));
        };
        EXPECT_EQ(field("Package"), package.name);
        EXPECT_EQ(field("Version"), GOL_VERSION);
        EXPECT_EQ(field("Section"), "games");
        EXPECT_EQ(field("Architecture"), architecture());
        for (const std::string& dependency : package.depends)
            EXPECT_TRUE(contains(field("Depends"), dependency)) << field("Depends");
        EXPECT_EQ(field("Recommends"), package.recommends);

        const std::string listing = tool({"dpkg-deb", "-c", deb}).out;
        for (const std::string& file : package.files)
            EXPECT_TRUE(contains(listing, " " + file + "\n") || contains(listing, " " + file + " "))
                << file;

        const fs::path control = scratch::makeDir("control");
        ASSERT_FALSE(control.empty());
        ASSERT_EQ(e2e::exitCode(tool({"dpkg-deb", "-e", deb, control.string()})), 0);
        std::vector<std::string> members;
        for (const auto& entry : fs::directory_iterator(control))
            members.push_back(entry.path().filename().string());
        std::sort(members.begin(), members.end());
        EXPECT_EQ(members, (std::vector<std::string>{"control", "md5sums"}));
        fs::remove_all(control);
    }
}

// Both packages unpacked into a root of their own, with the font that torus-life's package
// links to where its dependency puts it.
class Extracted : public e2e::DesktopTest {
  protected:
    // The folders are made by the member initialisers, so an empty path here means that making one
    // failed. A fatal failure in SetUp keeps the test body from running, while TearDown still
    // runs.
    void SetUp() override {
        ASSERT_FALSE(root.empty());
        ASSERT_FALSE(elsewhere.empty());
        // dpkg -x only unpacks: it registers nothing and brings in no dependencies, so the font
        // has to be copied in below.
        for (const char* name : {"bounded-life", "torus-life"}) {
            const e2e::Process unpack =
                tool({"dpkg", "-x", packageFile(name).string(), root.string()});
            ASSERT_EQ(e2e::exitCode(unpack), 0) << unpack.err;
        }
        ASSERT_TRUE(fs::is_regular_file(roboto)) << "fonts-roboto-unhinted is not installed";
        // The leading slash must go: joining root with an absolute path would discard root and
        // give the machine's own font path.
        fs::create_directories((root / roboto.substr(1)).parent_path());
        fs::copy_file(roboto, root / roboto.substr(1));
    }
    void TearDown() override {
        // The base class goes first, while the folders that tracked programs run from and were
        // started in still exist.
        e2e::DesktopTest::TearDown();
        for (const fs::path& dir : {root, elsewhere})
            if (!dir.empty())
                fs::remove_all(dir);
    }

    // Hides the constant of the same name within the fixture, as a std::string so that substr can
    // be used on it.
    const std::string roboto = ::roboto;
    fs::path root = scratch::makeDir("extracted");
    // The working folder of the started programs, kept apart from root so that a path relative to
    // it can't lead to the unpacked files.
    fs::path elsewhere = scratch::makeDir("extracted-elsewhere");
};

TEST_F(Extracted, ProgramsTellTheirVersion) {
    for (const char* name : {"bounded-life", "torus-life"}) {
        SCOPED_TRACE(name);
        const e2e::Process version =
            e2e::runToEnd({(root / "usr/games" / name).string(), "--version"}, elsewhere.string());
        EXPECT_EQ(e2e::exitCode(version), 0) << version.err;
        EXPECT_EQ(version.out, std::string(name) + " " GOL_VERSION "\n");
    }
}

// Unpacked anywhere, each program names the examples beside it, which the package holds.
TEST_F(Extracted, HelpNamesThePackagedExamples) {
    const fs::path examples = root / "usr/share/bounded-life/examples";
    ASSERT_TRUE(fs::is_regular_file(examples / "glider.rle"));
    for (const char* name : {"bounded-life", "torus-life"}) {
        SCOPED_TRACE(name);
        const e2e::Process help =
            e2e::runToEnd({(root / "usr/games" / name).string(), "--help"}, elsewhere.string());
        EXPECT_EQ(e2e::exitCode(help), 0) << help.err;
        EXPECT_TRUE(contains(help.out, ": " + examples.string() + "\n")) << help.out;
    }
}

TEST_F(Extracted, BoundedLifeOpensAPackagedExampleAndCloses) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    e2e::Process& p =
        track(e2e::spawn({(root / "usr/games/bounded-life").string(),
                          (root / "usr/share/bounded-life/examples/glider.rle").string()},
                         displayName, elsewhere.string()));
    const unsigned long window = waitForWindow(boundedTitle);
    ASSERT_NE(window, 0u) << p.out << p.err;
    EXPECT_TRUE(e2e::waitForOutput(p, "Motif RLE chargé : 3 × 3, 5 cellules vivantes"));
    closeWindow(window);
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
}

// Started from a folder without Res/, torus-life can only take its images and font from the
// root's usr/share/torus-life/Res/, found beside its own games/ folder.
TEST_F(Extracted, TorusLifeFindsItsResBesideItAndQuits) {
    if (fs::exists(texts::installedDataDir))
        GTEST_SKIP() << texts::installedDataDir << " is installed on this machine: the program "
                     << "could take its files from there";
    constexpr int W = 1920, H = 1080;
    startDisplay(W, H);
    if (IsSkipped())
        return;
    e2e::Process& p = track(
        e2e::spawn({(root / "usr/games/torus-life").string()}, displayName, elsewhere.string()));
    ASSERT_NE(waitForWindow(texts::windowTitle), 0u) << p.out << p.err;
    Pixels title = loadPixels((root / "usr/share/torus-life" / texts::titleImage).c_str());
    ASSERT_NE(title.surface, nullptr);
    const auto mismatches = [&](const e2e::Image& s) {
        // The title is centred across the screen with its bottom edge at half height. An image of
        // 800 × 200, for example, would be expected at x = 960 - 400 = 560 and y = 540 - 200 =
        // 340.
        return imageMismatches(s, title, W / 2 - title.surface->w / 2, H / 2 - title.surface->h);
    };
    // The wait looks for a screen with no mismatch; counting again on the image it returns makes a
    // failure print how many there were.
    EXPECT_EQ(mismatches(waitForScreen([&](const e2e::Image& s) { return mismatches(s) == 0; })),
              0);
    SDL_FreeSurface(title.surface);
    ASSERT_TRUE(xdotool({"key", "x"}));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_FALSE(contains(p.out, texts::loadFailed)) << p.out;
}

// The text after `heading` in the throwaway root's report, up to the next heading.
std::string section(const std::string& report, const std::string& heading) {
    const auto start = report.find("== " + heading + "\n");
    if (start == std::string::npos)
        return "(no " + heading + " section)";
    // The 4 covers "== " and the line feed: for "removed", 7 + 4 = 11 characters are skipped. In
    // the last section find gives npos, and substr stops at the end of the report. A section's own
    // text must not contain "== ".
    const auto from = start + heading.size() + 4;
    return report.substr(from, report.find("== ", from) - from);
}

// The throwaway root compares itself with its state before the install, so the packages may be
// installed on the machine already (as the README tells users to do): the second row runs the
// script on such a machine, itself made in a throwaway copy.
TEST(Packages, AptInstallsAndRemovesThemLeavingTheMachineAsItWas) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a throwaway root needs mount namespaces, so root";
    const e2e::Process probe = tool({"unshare", "--mount", "--net", "true"});
    if (e2e::exitCode(probe) != 0)
        GTEST_SKIP() << "no mount namespace here: " << probe.err;
    const std::vector<std::string> debs = {packageFile("bounded-life").string(),
                                           packageFile("torus-life").string()};
    const struct {
        const char* machine;
        std::vector<std::string> command;
    } cases[] = {
        {"without the packages", {THROWAWAY_ROOT_SCRIPT}},
        {"with the packages installed", {MACHINE_WITH_PACKAGES_SCRIPT, THROWAWAY_ROOT_SCRIPT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        std::vector<std::string> argv = {"unshare", "--mount", "--net", "--propagation", "private"};
        argv.insert(argv.end(), c.command.begin(), c.command.end());
        argv.insert(argv.end(), debs.begin(), debs.end());
        const e2e::Process run = tool(argv, 600000);
        ASSERT_EQ(e2e::exitCode(run), 0) << run.out << run.err;
        EXPECT_EQ(section(run.out, "installed"), "bounded-life ii \ntorus-life ii \n");
        EXPECT_EQ(section(run.out, "versions"),
                  "bounded-life " GOL_VERSION "\ntorus-life " GOL_VERSION "\n");
        const std::string handlers = section(run.out, "handlers");
        EXPECT_EQ(handlers.rfind("Default application for ", 0), 0u) << handlers;
        EXPECT_TRUE(contains(handlers, ": life.gameoflife.BoundedLife.desktop\n"))
            << "the desktop database was refreshed by its trigger: " << handlers;
        EXPECT_EQ(section(run.out, "removed"), "");
        EXPECT_EQ(section(run.out, "changed"), "")
            << "files the install or removal left changed; the machine itself changed "
            << section(run.out, "moved");
    }
}

// What the throwaway root reports when a package does leave something behind: a package whose
// installation changes a file, removes one and adds a file and a folder, none of which its
// removal undoes.
TEST(Packages, TheThrowawayRootFindsWhatAPackageLeavesChanged) {
    if (geteuid() != 0)
        GTEST_SKIP() << "a throwaway root needs mount namespaces, so root";
    const e2e::Process probe = tool({"unshare", "--mount", "--net", "true"});
    if (e2e::exitCode(probe) != 0)
        GTEST_SKIP() << "no mount namespace here: " << probe.err;
    ASSERT_TRUE(fs::is_regular_file("/etc/issue.net") &&
                fs::is_regular_file("/etc/debian_version"));
    const fs::path top = scratch::makeDir("leaves-a-trace");
    ASSERT_FALSE(top.empty());
    fs::create_directories(top / "root/DEBIAN");
    scratch::writeFile(top / "root/DEBIAN/control",
                       "Package: leaves-a-trace\nVersion: 1.0\nArchitecture: all\n"
                       "Maintainer: The tests <tests@example.org>\n"
                       "Description: leaves the machine changed\n");
    scratch::writeFile(
        top / "root/DEBIAN/postinst",
        "#!/bin/sh\nset -e\n[ \"$1\" = configure ] || exit 0\n"
        "echo leftover >>/etc/debian_version\nrm /etc/issue.net\n"
        "mkdir /usr/share/leaves-a-trace\ntouch /usr/share/leaves-a-trace-was-here\n");
    fs::permissions(top / "root/DEBIAN/postinst",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    const std::string deb = (top / "leaves-a-trace.deb").string();
    const e2e::Process build =
        tool({"dpkg-deb", "--root-owner-group", "--build", (top / "root").string(), deb});
    ASSERT_EQ(e2e::exitCode(build), 0) << build.err;
    const e2e::Process run = tool(
        {"unshare", "--mount", "--net", "--propagation", "private", THROWAWAY_ROOT_SCRIPT, deb},
        600000);
    ASSERT_EQ(e2e::exitCode(run), 0) << run.out << run.err;
    EXPECT_EQ(section(run.out, "changed"),
              "changed /etc/debian_version\nremoved /etc/issue.net\n"
              "new folder /usr/share/leaves-a-trace\nnew /usr/share/leaves-a-trace-was-here\n");
    fs::remove_all(top);
}

} // namespace
