// The licence that goes beside torus-life's font when the font is not Roboto (DejaVu Sans Bold,
// say), found on each kind of distribution: torus-life/font_licence.cmake run by the real CMake
// in script mode, with a PATH that holds only fake dpkg-query, rpm or pacman, and scratch
// folders in place of /usr/share/doc and /usr/share/licenses.
#include "desktop.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string font = "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf";

struct Machine {
    const char* name;
    std::vector<std::string> tools; // each "NAME ANSWER": a fake that prints ANSWER
    std::vector<std::string> files; // made under the scratch folder
    std::string licence;            // the file found, under the scratch folder; "" for none
};

void PrintTo(const Machine& m, std::ostream* out) {
    *out << m.name;
}

class FontLicence : public ::testing::TestWithParam<Machine> {};

TEST_P(FontLicence, IsFoundWhereTheDistributionKeepsIt) {
    const Machine& m = GetParam();
    const fs::path dir = scratch::makeDir("font-licence");
    ASSERT_FALSE(dir.empty());
    fs::create_directories(dir / "bin");
    for (const std::string& tool : m.tools) {
        const std::string name = tool.substr(0, tool.find(' '));
        scratch::writeFile(dir / "bin" / name,
                           "#!/bin/sh\necho '" + tool.substr(tool.find(' ') + 1) + "'\n");
        fs::permissions(dir / "bin" / name, fs::perms::owner_all);
    }
    for (const std::string& file : m.files) {
        fs::create_directories((dir / file).parent_path());
        scratch::writeFile(dir / file, "licence text\n");
    }
    scratch::writeFile(dir / "find.cmake", "include(" + std::string(SOURCE_DIR) +
                                               "/torus-life/font_licence.cmake)\n"
                                               "torus_font_licence(" +
                                               font + " " + (dir / "doc").string() + " " +
                                               (dir / "licenses").string() +
                                               " found)\n"
                                               "message(\"licence=${found}\")\n");
    const e2e::Process p = e2e::runToEnd({"/usr/bin/env", "PATH=" + (dir / "bin").string(),
                                          CMAKE_COMMAND, "-P", (dir / "find.cmake").string()});
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    const std::string expected = m.licence.empty() ? "" : (dir / m.licence).string();
    EXPECT_EQ(p.err, "licence=" + expected + "\n");
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, FontLicence,
    ::testing::Values(Machine{"DebianCopyrightFileOfDpkgsPackage",
                              {"dpkg-query fonts-dejavu-core: " + font},
                              {"doc/fonts-dejavu-core/copyright", "licenses/dejavu-fonts/LICENSE"},
                              "doc/fonts-dejavu-core/copyright"},
                      Machine{"FedoraLicenceOfRpmsPackage",
                              {"rpm dejavu-sans-fonts"},
                              {"licenses/dejavu-sans-fonts/LICENSE",
                               "licenses/dejavu-fonts-common/LICENSE"},
                              "licenses/dejavu-sans-fonts/LICENSE"},
                      Machine{"ArchLicenceOfPacmansPackage",
                              {"pacman ttf-dejavu"},
                              {"licenses/ttf-dejavu/LICENSE", "licenses/a-dejavu-fork/LICENSE"},
                              "licenses/ttf-dejavu/LICENSE"},
                      Machine{"NoPackageToolLicenceNamedForTheFamily",
                              {},
                              {"licenses/dejavu-fonts/LICENSE", "licenses/roboto/LICENSE"},
                              "licenses/dejavu-fonts/LICENSE"},
                      Machine{"NoLicenceAnywhereNoneFound", {}, {"licenses/roboto/LICENSE"}, ""}),
    [](const ::testing::TestParamInfo<Machine>& machine) {
        return std::string(machine.param.name);
    });

} // namespace
