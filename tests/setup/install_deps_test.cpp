// scripts/install-deps, and ./run and ./test in front of it, in each situation a machine puts
// them in. Each case runs the real scripts with a PATH that holds only a scratch folder: there,
// fake dpkg-query, apt-get, sudo and cmake write down how they were called (or, where there is
// no dpkg, the real CMake looks only at packages made in the folder), and the few real tools
// the scripts use are linked in. The machine's own packages are never asked or touched.
#include "desktop.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// What ./run needs, and what ./test adds, by Debian package, in the script's order.
const std::string runPackages = "cmake make g++ libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev "
                                "zlib1g-dev fonts-roboto zenity libdecor-0-plugin-1-cairo";
const std::string testPackages =
    "libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev clang "
    "libclang-rt-dev xvfb xdotool weston evilwm desktop-file-utils shared-mime-info "
    "libglib2.0-bin libxml2-utils appstream man-db lintian dpkg-dev debhelper fakeroot acl "
    "attr g++-aarch64-linux-gnu g++-arm-linux-gnueabihf g++-i686-linux-gnu qemu-user-static "
    "googletest xfonts-base";

// Each line of a fake dpkg database: a package, or "*" for any other, and its dpkg status.
const std::string allInstalled = "* install ok installed\n";
std::string runInstalled() {
    std::string lines;
    std::istringstream names(runPackages);
    for (std::string name; names >> name;)
        lines += name + " install ok installed\n";
    return lines;
}

// noDpkg: no dpkg-query, so the script looks for each command on PATH, where make and the
// compiler are, and each library with the real CMake, which sees only the scratch folder's
// packages: those named in `cmakePackages`. The fonts and libdecor's plugin it looks for are
// the machine's own (./test installs both).
const std::optional<std::string> noDpkg;
constexpr char nothingInstalled[] = "";
enum class AptGet { absent, present };
enum class User { root, withSudo, withoutSudo };
enum class Skip { unset, set };

struct Situation {
    const char* name;
    std::vector<std::string> command;            // relative to the source folder
    std::optional<std::string> dpkg;             // lines of the fake database
    std::vector<std::string> cmakePackages = {}; // without dpkg: the libraries found
    // Without dpkg: the only fonts under the font folders, by path; unset, the machine's own.
    std::optional<std::vector<std::string>> fonts = {};
    std::vector<std::string> commands = {}; // without dpkg: more commands on PATH
    AptGet aptGet = AptGet::present;
    User user = User::root;
    Skip skipVariable = Skip::unset; // GOL_NO_INSTALL
    int status = 0;
    std::string calls = "";                // exactly what the fakes were asked, in order
    std::vector<std::string> message = {}; // each found on standard error
    std::vector<std::string> notSaid = {}; // none found on standard error
};

// Names the case in a failure message, instead of its bytes.
void PrintTo(const Situation& s, std::ostream* out) {
    *out << s.name;
}

// What apt-get is asked; through sudo, sudo is asked first and then runs apt-get.
std::string aptCalls(const std::string& packages, User user = User::root) {
    const std::string update = "apt-get update -qq\n";
    const std::string install = "apt-get install -y -qq --no-install-recommends " + packages + "\n";
    if (user == User::withSudo)
        return "sudo " + update + update + "sudo " + install + install;
    return update + install;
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
        for (const char* tool : {"bash", "grep", "find", "dirname", "nproc", "mktemp", "cat", "rm"})
            linkReal(tool);
    }
    void TearDown() override {
        if (!dir.empty())
            fs::remove_all(dir);
    }

    void linkReal(const std::string& tool) {
        const fs::path real = realTool(tool);
        ASSERT_FALSE(real.empty()) << tool;
        fs::create_symlink(real, dir / "bin" / tool);
    }
    void fake(const std::string& name, const std::string& body) {
        const fs::path path = dir / "bin" / name;
        fs::remove(path); // never written through a link to the real tool
        scratch::writeFile(path, "#!/bin/bash\n" + body);
        fs::permissions(path, fs::perms::owner_all);
    }
    void logCalls(const std::string& name, const std::string& then = "exit 0\n") {
        fake(name, "echo \"" + name + " $*\" >>'" + (dir / "calls").string() + "'\n" + then);
    }
    // dpkg-query answers with the status its database gives the package it is asked about.
    void fakeDpkg(const std::string& database) {
        scratch::writeFile(dir / "dpkg", database);
        fake("dpkg-query", "status=\n"
                           "while read -r p s; do\n"
                           "  if [ \"$p\" = \"${!#}\" ]; then status=$s; break; fi\n"
                           "  [ \"$p\" = '*' ] && status=$s\n"
                           "done <'" +
                               (dir / "dpkg").string() +
                               "'\n"
                               "[ -n \"$status\" ] && echo \"$status\" && exit 0\n"
                               "echo \"dpkg-query: no packages found matching ${!#}\" >&2\n"
                               "exit 1\n");
    }
    // The real CMake, made blind to the machine's packages: it finds only the config packages
    // made here, each defining the target the build links, and looks for them before a find
    // module of its own (zlib has one).
    void cmakeSeeing(const std::vector<std::string>& packages) {
        const fs::path prefix = dir / "prefix";
        for (const std::string& package : packages) {
            // CMake's own FindZLIB looks for the header and the library themselves.
            if (package == "ZLIB") {
                fs::create_directories(prefix / "include");
                fs::create_directories(prefix / "lib");
                scratch::writeFile(prefix / "include/zlib.h", "#define ZLIB_VERSION \"1.3\"\n");
                scratch::writeFile(prefix / "lib/libz.so", "");
                continue;
            }
            fs::create_directories(prefix / "lib/cmake" / package);
            scratch::writeFile(prefix / "lib/cmake" / package / (package + "Config.cmake"),
                               "add_library(" + package + "::" + package +
                                   " INTERFACE IMPORTED)\n");
        }
        for (const char* tool : {"c++", "make", "as", "ld"})
            linkReal(tool);
        fake("zenity", "exit 0\n");
        fake("cmake", "exec '" + std::string(CMAKE_COMMAND) +
                          "' \"$@\" -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=FALSE"
                          " -DCMAKE_FIND_USE_PACKAGE_REGISTRY=FALSE"
                          " -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=FALSE"
                          " -DCMAKE_FIND_USE_CMAKE_ENVIRONMENT_PATH=FALSE"
                          " -DCMAKE_FIND_PACKAGE_PREFER_CONFIG=TRUE '-DCMAKE_PREFIX_PATH=" +
                          prefix.string() + "'\n");
    }

    // find, made to see a scratch root's files under /usr in place of the machine's: the font
    // folders hold only `fonts` there.
    void fontsOnly(const std::vector<std::string>& fonts) {
        const fs::path root = dir / "root";
        for (const std::string& font : fonts) {
            fs::create_directories((root / font.substr(1)).parent_path());
            scratch::writeFile(root / font.substr(1), "");
        }
        fake("find", "arguments=()\n"
                     "for a; do case $a in /usr/*) arguments+=('" +
                         root.string() +
                         "'\"$a\") ;; *) arguments+=(\"$a\") ;; esac; done\n"
                         "exec '" +
                         realTool("find").string() + "' \"${arguments[@]}\"\n");
    }

    fs::path dir;
};

TEST_P(InstallDeps, DoesWhatTheSituationAllows) {
    const Situation& s = GetParam();
    if (s.dpkg) {
        fakeDpkg(*s.dpkg);
        logCalls("cmake");
    } else {
        cmakeSeeing(s.cmakePackages);
        if (s.fonts)
            fontsOnly(*s.fonts);
        for (const std::string& command : s.commands)
            fake(command, "exit 0\n");
    }
    if (s.aptGet == AptGet::present)
        logCalls("apt-get");
    fake("id", s.user == User::root ? "echo 0\n" : "echo 1000\n");
    if (s.user == User::withSudo)
        logCalls("sudo", "exec \"$@\"\n");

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
    for (const std::string& words : s.notSaid)
        EXPECT_EQ(p.err.find(words), std::string::npos) << "said: " << words << "\n" << p.err;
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

// The libraries building and running needs.
const std::vector<std::string> sdlPackages = {"SDL2", "SDL2_image", "SDL2_ttf", "ZLIB"};

INSTANTIATE_TEST_SUITE_P(
    Situations, InstallDeps,
    ::testing::Values(
        Situation{.name = "NothingMissingInstallsNothing",
                  .command = {"scripts/install-deps", "test"},
                  .dpkg = allInstalled},
        Situation{.name = "RunInstallsOnlyWhatBuildingAndRunningNeed",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = nothingInstalled,
                  .calls = aptCalls(runPackages)},
        Situation{.name = "TestAddsTheTestToolsByUnversionedNames",
                  .command = {"scripts/install-deps", "test"},
                  .dpkg = runInstalled(),
                  .calls = aptCalls(testPackages)},
        // A package half-installed, left unpacked, or removed with its configuration kept has
        // files missing; one on hold is all there.
        Situation{.name = "BrokenAndRemovedPackagesAreInstalledAgain",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = "libsdl2-dev hold ok installed\n"
                          "libsdl2-image-dev install reinstreq half-installed\n"
                          "libsdl2-ttf-dev install ok half-installed\n"
                          "fonts-roboto deinstall ok config-files\n"
                          "libdecor-0-plugin-1-cairo install ok unpacked\n" +
                          allInstalled,
                  .calls = aptCalls("libsdl2-image-dev libsdl2-ttf-dev fonts-roboto "
                                    "libdecor-0-plugin-1-cairo")},
        Situation{.name = "AUserInstallsThroughSudo",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = nothingInstalled,
                  .user = User::withSudo,
                  .calls = aptCalls(runPackages, User::withSudo)},
        Situation{
            .name = "AUserWithoutSudoNamesWhatIsMissing",
            .command = {"scripts/install-deps", "run"},
            .dpkg = "libsdl2-ttf-dev install ok half-installed\n" + runInstalled(),
            .user = User::withoutSudo,
            .status = 1,
            .message = with({"installing needs root, and sudo was not found, so nothing "
                             "was installed",
                             "library: SDL2_ttf: torus-life's text (Debian: libsdl2-ttf-dev)"}),
            .notSaid = {"(Debian: libsdl2-dev)"}},
        Situation{.name = "AptGetAbsentNamesWhatIsMissing",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = nothingInstalled,
                  .aptGet = AptGet::absent,
                  .status = 1,
                  .message = with({"apt-get was not found, so nothing was installed",
                                   "library: SDL2_image: PNG images for torus-life and the icons "
                                   "(Debian: libsdl2-image-dev)\n",
                                   "command: CMake 3.22 or later, the build (Debian: cmake)\n"})},
        Situation{.name = "NoPackageToolsNamesEveryDistributionsPackages",
                  .command = {"scripts/install-deps", "test"},
                  .dpkg = noDpkg,
                  .cmakePackages = sdlPackages,
                  .aptGet = AptGet::absent,
                  .status = 1,
                  .message =
                      with({"apt-get was not found", "command: xdotool",
                            "library: GoogleTest: the tests (Debian: libgtest-dev, Fedora: "
                            "gtest-devel, Arch: gtest, openSUSE: googletest-devel)\n",
                            "command: lintian: the packaging tests check the Debian package "
                            "with it (Debian: lintian, Fedora: none, Arch: none, openSUSE: none)\n",
                            "looked for as the build looks for them, with CMake's find_package",
                            "\n  Fedora:   sudo dnf install gtest-devel gmock-devel "
                            "google-benchmark-devel libX11-devel libXtst-devel clang "
                            "compiler-rt xorg-x11-server-Xvfb xdotool weston",
                            "\n  Arch:     sudo pacman -S --needed gtest benchmark libx11 libxtst ",
                            "\n  openSUSE: sudo zypper install googletest-devel googlemock-devel "
                            "benchmark-devel libX11-devel libXtst-devel clang compiler-rt "
                            "xorg-x11-server-Xvfb xdotool weston"}),
                  .notSaid = {"library: SDL2", "command: make", "command: CMake", " - "}},
        Situation{.name = "NoPackageToolsNoLibraryFoundNamesThem",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = noDpkg,
                  .aptGet = AptGet::absent,
                  .status = 1,
                  .message = with({"library: SDL2: window, events, drawing (Debian: libsdl2-dev, "
                                   "Fedora: SDL2-devel, Arch: sdl2, openSUSE: libSDL2-devel)\n",
                                   "library: SDL2_ttf", "library: SDL2_image"}),
                  .notSaid = {"command:"}},
        // torus-life's text takes DejaVu Sans Bold where there is no Roboto Black; DejaVu's
        // regular face alone will not do, and then each distribution's Roboto package is named.
        Situation{.name = "NoPackageToolsDejaVuBoldAloneIsFontEnough",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = noDpkg,
                  .cmakePackages = sdlPackages,
                  .fonts = std::vector<std::string>{"/usr/share/fonts/TTF/DejaVuSans-Bold.ttf"},
                  .aptGet = AptGet::absent},
        Situation{.name = "NoPackageToolsNoBoldFontNamesEachDistributionsRoboto",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = noDpkg,
                  .cmakePackages = sdlPackages,
                  .fonts = std::vector<std::string>{"/usr/share/fonts/dejavu/DejaVuSans.ttf"},
                  .aptGet = AptGet::absent,
                  .status = 1,
                  .message = with({"font: the Roboto Black font (or DejaVu Sans Bold) for "
                                   "torus-life's text (Debian: fonts-roboto, Fedora: "
                                   "google-roboto-fonts, Arch: ttf-roboto, openSUSE: "
                                   "google-roboto-fonts)\n",
                                   "\n  Fedora:   sudo dnf install google-roboto-fonts\n",
                                   "\n  Arch:     sudo pacman -S --needed ttf-roboto\n",
                                   "\n  openSUSE: sudo zypper install google-roboto-fonts\n"}),
                  .notSaid = {"command:", "library:"}},
        // openSUSE names the emulator without -static.
        Situation{.name = "NoPackageToolsOpenSUSEsEmulatorIsFound",
                  .command = {"scripts/install-deps", "test"},
                  .dpkg = noDpkg,
                  .cmakePackages = sdlPackages,
                  .commands = {"qemu-aarch64"},
                  .aptGet = AptGet::absent,
                  .status = 1,
                  .message = with({"apt-get was not found", "command: xdotool"}),
                  .notSaid = {"command: qemu"}},
        Situation{.name = "SkipVariableInstallsNothing",
                  .command = {"scripts/install-deps", "test"},
                  .dpkg = runInstalled(),
                  .skipVariable = Skip::set,
                  .status = 1,
                  .message = with({"GOL_NO_INSTALL is set, so nothing was installed",
                                   "library: GoogleTest: the tests (Debian: libgtest-dev)\n"})},
        Situation{.name = "SkipVariableWithNothingMissingGoesOn",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = allInstalled,
                  .skipVariable = Skip::set},
        // Found by the build's own CMake packages, with no pkg-config on the machine.
        Situation{.name = "NoPackageToolsAndNothingMissingGoesOn",
                  .command = {"scripts/install-deps", "run"},
                  .dpkg = noDpkg,
                  .cmakePackages = sdlPackages,
                  .aptGet = AptGet::absent},
        Situation{.name = "RunBuildsNothingWithoutAptGet",
                  .command = {"run", "torus-life"},
                  .dpkg = nothingInstalled,
                  .aptGet = AptGet::absent,
                  .status = 1,
                  .message = with({"./run needs what this machine lacks"})},
        Situation{
            .name = "TestBuildsNothingWithoutAptGet",
            .command = {"test"},
            .dpkg = runInstalled(),
            .aptGet = AptGet::absent,
            .status = 1,
            .message = with({"./test needs what this machine lacks", "(Debian: libgtest-dev)"})},
        Situation{.name = "BenchBuildsNothingWhenAskedNotToInstall",
                  .command = {"bench.sh"},
                  .dpkg = runInstalled(),
                  .skipVariable = Skip::set,
                  .status = 1,
                  .message = with({"./bench.sh needs what this machine lacks",
                                   "(Debian: libbenchmark-dev)"})}),
    [](const ::testing::TestParamInfo<Situation>& situation) {
        return std::string(situation.param.name);
    });

} // namespace
