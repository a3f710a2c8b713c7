// The cross toolchain files in cmake/: a scratch project configured with each, with a PATH that
// holds only the cross compiler, make and fake emulators that write down how they were started;
// ctest then runs the project's one test through the emulator the file chose. It must take
// Debian's qemu-ARCH-static or else openSUSE's qemu-ARCH, refuse to configure without either,
// and have the target's libraries loaded from the cross compiler's sysroot alone.
#include "desktop.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name;
    std::string triplet;                // the toolchain file's name and the compiler's prefix
    std::vector<std::string> emulators; // the fakes on PATH
    std::string started;                // which emulator ctest starts; "" where none is found
};

void PrintTo(const Target& t, std::ostream* out) {
    *out << t.name;
}

class Toolchain : public ::testing::TestWithParam<Target> {};

TEST_P(Toolchain, RunsTheTestsThroughTheEmulatorOnTheSysrootsLibraries) {
    const Target& t = GetParam();
    const fs::path compiler = "/usr/bin/" + t.triplet + "-g++";
    if (access(compiler.c_str(), X_OK) != 0)
        GTEST_SKIP() << compiler << " is not installed";
    const fs::path dir = scratch::makeDir("toolchain");
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "bin");
    for (const std::string& tool : {t.triplet + "-gcc", t.triplet + "-g++", std::string("make")})
        fs::create_symlink("/usr/bin/" + tool, dir / "bin" / tool);
    for (const std::string& emulator : t.emulators) {
        scratch::writeFile(dir / "bin" / emulator, "#!/bin/sh\necho \"${0##*/} $*\" >>'" +
                                                       (dir / "started").string() + "'\n");
        fs::permissions(dir / "bin" / emulator, fs::perms::owner_all);
    }
    scratch::writeFile(dir / "main.cpp", "int main() {}\n");
    scratch::writeFile(dir / "CMakeLists.txt", "cmake_minimum_required(VERSION 3.22)\n"
                                               "project(cross LANGUAGES CXX)\n"
                                               "enable_testing()\n"
                                               "add_executable(main main.cpp)\n"
                                               "add_test(NAME main COMMAND main)\n");
    const std::string path = "PATH=" + (dir / "bin").string();
    const e2e::Process configure = e2e::runToEnd(
        {"/usr/bin/env", path, CMAKE_COMMAND, "-S", dir.string(), "-B", (dir / "build").string(),
         "-DCMAKE_TOOLCHAIN_FILE=" + std::string(SOURCE_DIR) + "/cmake/" + t.triplet + ".cmake"});
    if (t.started.empty()) {
        EXPECT_NE(e2e::exitCode(configure), 0);
        EXPECT_NE(configure.err.find("install qemu-user-static (openSUSE: qemu-linux-user)"),
                  std::string::npos)
            << configure.err;
    } else {
        ASSERT_EQ(e2e::exitCode(configure), 0) << configure.out << configure.err;
        const e2e::Process build = e2e::runToEnd(
            {"/usr/bin/env", path, CMAKE_COMMAND, "--build", (dir / "build").string()});
        ASSERT_EQ(e2e::exitCode(build), 0) << build.out << build.err;
        const e2e::Process run = e2e::runToEnd(
            {"/usr/bin/env", path, CTEST_COMMAND, "--test-dir", (dir / "build").string()});
        EXPECT_EQ(e2e::exitCode(run), 0) << run.out << run.err;
        const std::string sysroot = "/usr/" + t.triplet;
        EXPECT_EQ(scratch::readFile(dir / "started"),
                  t.started + " -L " + sysroot + " -E LD_LIBRARY_PATH=" + sysroot + "/lib " +
                      (dir / "build" / "main").string() + "\n");
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Toolchain,
    ::testing::Values(
        Target{"Aarch64TakesDebiansEmulatorFirst",
               "aarch64-linux-gnu",
               {"qemu-aarch64-static", "qemu-aarch64"},
               "qemu-aarch64-static"},
        Target{"Aarch64TakesOpenSUSEsEmulatorName",
               "aarch64-linux-gnu",
               {"qemu-aarch64"},
               "qemu-aarch64"},
        Target{"Aarch64WithoutEmulatorIsRefused", "aarch64-linux-gnu", {"qemu-arm-static"}, ""},
        Target{"Armhf", "arm-linux-gnueabihf", {"qemu-arm-static"}, "qemu-arm-static"},
        Target{"I386", "i686-linux-gnu", {"qemu-i386-static"}, "qemu-i386-static"}),
    [](const ::testing::TestParamInfo<Target>& target) { return std::string(target.param.name); });

} // namespace
