// The tree as a Debian source package, built the way a distribution's packager does: the files
// git knows, as they stand, copied into a folder of their own and built there with
// `dpkg-buildpackage -us -uc`, later than and elsewhere from the CTest fixture Packages.Build
// (./package, into PACKAGES_DIR). lintian finds nothing but notes in what it makes, and its
// binary packages are byte for byte those of the fixture: the build is reproducible.
#include "desktop.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

e2e::Process tool(std::vector<std::string> argv, const std::string& cwd = "",
                  int timeoutMs = 60000) {
    argv.insert(argv.begin(), "/usr/bin/env");
    return e2e::runToEnd(argv, cwd, timeoutMs);
}

std::string architecture() {
    std::string arch = tool({"dpkg", "--print-architecture"}).out;
    return arch.substr(0, arch.find('\n'));
}

TEST(SourcePackage, BuiltFromACleanCloneElsewhereItPassesLintianAndGivesTheSameBytes) {
    if (e2e::exitCode(tool({"git", "-C", SOURCE_DIR, "rev-parse", "--is-inside-work-tree"})) != 0)
        GTEST_SKIP() << "the source tree is not a git checkout";
    const fs::path top = scratch::makeDir("source-package");
    ASSERT_FALSE(top.empty());
    const fs::path tree = top / "game-of-life-" GOL_VERSION;
    fs::create_directory(tree);
    const e2e::Process copy =
        tool({"sh", "-c",
              "git -C \"$0\" ls-files -z --cached --others --exclude-standard | "
              "tar -C \"$0\" --null --ignore-failed-read -T - -c | tar -C \"$1\" -x",
              SOURCE_DIR, tree.string()});
    ASSERT_EQ(e2e::exitCode(copy), 0) << copy.err;

    const e2e::Process build =
        tool({"dpkg-buildpackage", "-us", "-uc", "-jauto"}, tree.string(), 1500000);
    ASSERT_EQ(e2e::exitCode(build), 0)
        << build.out.substr(build.out.size() > 4000 ? build.out.size() - 4000 : 0) << build.err;

    const std::string arch = architecture();
    if (std::string(LINTIAN).empty()) {
        ADD_FAILURE() << "lintian is not installed (Debian: lintian)";
    } else {
        const e2e::Process check =
            e2e::runToEnd({LINTIAN, "-I", "-E", "--pedantic",
                           (top / ("game-of-life_" GOL_VERSION "_" + arch + ".changes")).string()},
                          "", 300000);
        EXPECT_EQ(e2e::exitCode(check), 0) << check.out << check.err;
        std::istringstream lines(check.out);
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("I: ", 0), 0u) << line;
        EXPECT_TRUE(check.out.find("I: game-of-life source:") == std::string::npos) << check.out;
    }

    for (const char* name :
         {"bounded-life", "torus-life", "bounded-life-dbgsym", "torus-life-dbgsym"}) {
        SCOPED_TRACE(name);
        const std::string deb = std::string(name) + "_" GOL_VERSION "_" + arch + ".deb";
        const std::string here = scratch::readFile(top / deb);
        const std::string there = scratch::readFile(fs::path(PACKAGES_DIR) / deb);
        ASSERT_FALSE(here.empty());
        EXPECT_TRUE(here == there)
            << tool({"sha256sum", (top / deb).string(), (fs::path(PACKAGES_DIR) / deb).string()})
                   .out;
    }
    fs::remove_all(top);
}

} // namespace
