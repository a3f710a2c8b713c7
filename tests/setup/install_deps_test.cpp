// scripts/install-deps, and ./run and ./test in front of it, in each situation a machine puts
// them in. Each case runs the real scripts with a PATH that holds only a scratch folder: there,
// fake dpkg-query, apt-get, sudo and cmake write down how they were called, and the few real
// tools the scripts use are linked in. The machine's own packages are never asked or touched.
#include "desktop.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What ./run needs, and what ./test adds, by Debian package, in the script's order.
const std::string runPackages =
    "cmake make g++ libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-roboto";
const std::string testPackages =
    "libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev clang "
    "libclang-rt-dev xvfb xdotool desktop-file-utils "
    "shared-mime-info libglib2.0-bin libxml2-utils xfonts-base";

// none: no dpkg-query, so the script looks for each command on PATH and each library with
// pkg-config; noneButAllFound: the same with every command ./run needs, and a pkg-config that
// finds every library, on PATH.
enum class Dpkg { none, noneButAllFound, nothingInstalled, runInstalled, allInstalled };
enum class AptGet { absent, present };
enum class Skip { unset, set };

struct Situation {
    const char* name;
    std::vector<std::string> command; // relative to the source folder
    Dpkg dpkg;
    AptGet aptGet;
    Skip skipVariable; // GOL_NO_INSTALL
    int status;
    std::string calls;                // exactly what the fakes were asked, in order
    std::vector<std::string> message; // each found on standard error
};

// Names the case in a failure message, instead of its bytes.
void PrintTo(const Situation& s, std::ostream* out) {
    *out << s.name;
}

std::string aptCalls(const std::string& packages) {
    return "apt-get update -qq\napt-get install -y -qq --no-install-recommends " + packages + "\n";
}

// The first executable `tool` on the test's own PATH.
fs::path realTool(const std::string& tool) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        const fs::path candidate = fs::path(path.substr(start, end - start)) / tool;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

class InstallDeps : public ::testing::TestWithParam<Situation> {
  protected:
    void SetUp() override {
        dir = scratch::makeDir("install-deps");
        ASSERT_FALSE(dir.empty());
        fs::create_directory(dir / "bin");
        for (const char* tool : {"bash", "grep", "id", "find", "dirname", "nproc"}) {
            const fs::path real = realTool(tool);
            ASSERT_FALSE(real.empty()) << tool;
            fs::create_symlink(real, dir / "bin" / tool);
        }
    }
    void TearDown() override {
        if (!dir.empty())
            fs::remove_all(dir);
    }

    void fake(const std::string& name, const std::string& body) {
        const fs::path path = dir / "bin" / name;
        scratch::writeFile(path, "#!/bin/bash\n" + body);
        fs::permissions(path, fs::perms::owner_all);
    }
    void logCalls(const std::string& name, const std::string& then = "exit 0\n") {
        fake(name, "echo \"" + name + " $*\" >>'" + (dir / "calls").string() + "'\n" + then);
    }
    // dpkg-query answers as dpkg does for a package named in `installed`, or for any package
    // when it holds "*".
    void fakeDpkg(const std::string& installed) {
        scratch::writeFile(dir / "installed", installed);
        fake("dpkg-query", "while read -r p; do\n"
                           "  if [ \"$p\" = '*' ] || [ \"$p\" = \"${!#}\" ]; then\n"
                           "    echo -n 'install ok installed'; exit 0\n"
                           "  fi\n"
                           "done <'" +
                               (dir / "installed").string() +
                               "'\n"
                               "echo \"dpkg-query: no packages found matching ${!#}\" >&2\n"
                               "exit 1\n");
    }

    fs::path dir;
};

TEST_P(InstallDeps, DoesWhatTheSituationAllows) {
    const Situation& s = GetParam();
    switch (s.dpkg) {
    case Dpkg::none:
        break;
    case Dpkg::noneButAllFound:
        for (const char* tool : {"make", "c++", "pkg-config"})
            fake(tool, "exit 0\n");
        break;
    case Dpkg::nothingInstalled:
        fakeDpkg("");
        break;
    case Dpkg::runInstalled: {
        std::string lines = runPackages + " ";
        for (char& c : lines)
            c = c == ' ' ? '\n' : c;
        fakeDpkg(lines);
        break;
    }
    case Dpkg::allInstalled:
        fakeDpkg("*\n");
        break;
    }
    if (s.aptGet == AptGet::present)
        logCalls("apt-get");
    fake("sudo", "exec \"$@\"\n");
    logCalls("cmake");

    std::vector<std::string> argv = {"/usr/bin/env", "-u", "GOL_NO_INSTALL",
                                     "PATH=" + (dir / "bin").string()};
    if (s.skipVariable == Skip::set)
        argv.push_back("GOL_NO_INSTALL=1");
    argv.push_back(std::string(SOURCE_DIR) + "/" + s.command.front());
    argv.insert(argv.end(), s.command.begin() + 1, s.command.end());
    e2e::Process p = e2e::spawn(argv, "", dir.string());
    ASSERT_TRUE(e2e::waitForExit(p, 60000));

    EXPECT_EQ(e2e::exitCode(p), s.status) << p.out << p.err;
    EXPECT_EQ(scratch::readFile(dir / "calls"), s.calls) << p.out << p.err;
    for (const std::string& words : s.message)
        EXPECT_NE(p.err.find(words), std::string::npos) << "missing: " << words << "\n" << p.err;
    if (s.message.empty() && s.calls.empty()) {
        EXPECT_EQ(p.out + p.err, "");
    }
}

// The words a refusal always holds: the hand-build commands.
const std::vector<std::string> handBuild = {
    "cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DGOL_TESTS=OFF -DGOL_BENCHMARKS=OFF",
    "cmake --build build -j"};

std::vector<std::string> with(std::vector<std::string> words) {
    words.insert(words.end(), handBuild.begin(), handBuild.end());
    return words;
}

INSTANTIATE_TEST_SUITE_P(
    Situations, InstallDeps,
    ::testing::Values(
        Situation{"NothingMissingInstallsNothing",
                  {"scripts/install-deps", "test"},
                  Dpkg::allInstalled,
                  AptGet::present,
                  Skip::unset,
                  0,
                  "",
                  {}},
        Situation{"RunInstallsOnlyWhatBuildingAndRunningNeed",
                  {"scripts/install-deps", "run"},
                  Dpkg::nothingInstalled,
                  AptGet::present,
                  Skip::unset,
                  0,
                  aptCalls(runPackages),
                  {}},
        Situation{"TestAddsTheTestToolsByUnversionedNames",
                  {"scripts/install-deps", "test"},
                  Dpkg::runInstalled,
                  AptGet::present,
                  Skip::unset,
                  0,
                  aptCalls(testPackages),
                  {}},
        Situation{"AptGetAbsentNamesWhatIsMissing",
                  {"scripts/install-deps", "run"},
                  Dpkg::nothingInstalled,
                  AptGet::absent,
                  Skip::unset,
                  1,
                  "",
                  with({"apt-get was not found, so nothing was installed",
                        "library: SDL2_image: PNG images for torus-life and the icons "
                        "(Debian: libsdl2-image-dev)",
                        "command: CMake 3.22 or later, the build (Debian: cmake)"})},
        Situation{"NoPackageToolsLooksForEachCommandAndLibrary",
                  {"scripts/install-deps", "test"},
                  Dpkg::none,
                  AptGet::absent,
                  Skip::unset,
                  1,
                  "",
                  with({"apt-get was not found", "command: make, which CMake's build files drive",
                        "command: xdotool", "library: SDL2: window, events, drawing",
                        "library: GoogleTest", "looked for with pkg-config"})},
        Situation{"SkipVariableInstallsNothing",
                  {"scripts/install-deps", "test"},
                  Dpkg::runInstalled,
                  AptGet::present,
                  Skip::set,
                  1,
                  "",
                  with({"GOL_NO_INSTALL is set, so nothing was installed",
                        "library: GoogleTest: the tests (Debian: libgtest-dev)"})},
        Situation{"SkipVariableWithNothingMissingGoesOn",
                  {"scripts/install-deps", "run"},
                  Dpkg::allInstalled,
                  AptGet::present,
                  Skip::set,
                  0,
                  "",
                  {}},
        Situation{"NoPackageToolsAndNothingMissingGoesOn",
                  {"scripts/install-deps", "run"},
                  Dpkg::noneButAllFound,
                  AptGet::absent,
                  Skip::unset,
                  0,
                  "",
                  {}},
        Situation{"RunBuildsNothingWithoutAptGet",
                  {"run", "torus-life"},
                  Dpkg::nothingInstalled,
                  AptGet::absent,
                  Skip::unset,
                  1,
                  "",
                  with({"./run needs what this machine lacks"})},
        Situation{"TestBuildsNothingWithoutAptGet",
                  {"test"},
                  Dpkg::runInstalled,
                  AptGet::absent,
                  Skip::unset,
                  1,
                  "",
                  with({"./test needs what this machine lacks", "(Debian: libgtest-dev)"})},
        Situation{
            "BenchBuildsNothingWhenAskedNotToInstall",
            {"bench.sh"},
            Dpkg::runInstalled,
            AptGet::present,
            Skip::set,
            1,
            "",
            with({"./bench.sh needs what this machine lacks", "(Debian: libbenchmark-dev)"})}),
    [](const ::testing::TestParamInfo<Situation>& situation) {
        return std::string(situation.param.name);
    });

} // namespace
