// What `cmake --install` lays out for bounded-life, installed into a fresh prefix as a user
// installs into ~/.local: the program, which runs from any folder, a desktop entry that
// desktop-file-validate accepts, and the icon that entry names.
#include "desktop.h"
#include "scratch_files.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// The keys of a desktop entry with their values.
std::map<std::string, std::string> clesDeLEntree(const fs::path& chemin) {
    std::map<std::string, std::string> cles;
    std::ifstream entree(chemin);
    for (std::string ligne; std::getline(entree, ligne);)
        if (const auto egal = ligne.find('='); egal != std::string::npos)
            cles[ligne.substr(0, egal)] = ligne.substr(egal + 1);
    return cles;
}

class Installation : public ::testing::Test {
  protected:
    void SetUp() override {
        prefixe = scratch::makeDir("bounded-life-prefixe");
        ASSERT_FALSE(prefixe.empty());
    }
    void TearDown() override {
        if (!prefixe.empty())
            fs::remove_all(prefixe);
    }

    // Runs a command to its end; its output is kept for the failure message.
    static e2e::Process lance(const std::vector<std::string>& argv, const fs::path& dossier = {}) {
        e2e::Process p = e2e::spawn(argv, "", dossier.string());
        EXPECT_TRUE(e2e::waitForExit(p, 60000)) << argv.front();
        return p;
    }

    fs::path prefixe;
};

TEST_F(Installation, InstalleLeProgrammeSonEntreeDeBureauEtSonIconeSousLePrefixe) {
    if (std::string(DESKTOP_FILE_VALIDATE).empty())
        GTEST_SKIP() << "desktop-file-validate is not installed (Debian: desktop-file-utils)";
    const e2e::Process installation =
        lance({CMAKE_COMMAND, "--install", DOSSIER_DE_CONSTRUCTION, "--prefix", prefixe.string(),
               "--component", "bounded-life"});
    ASSERT_EQ(e2e::exitCode(installation), 0) << installation.out << installation.err;

    const e2e::Process version =
        lance({(prefixe / "bin/bounded-life").string(), "--version"}, fs::temp_directory_path());
    EXPECT_EQ(e2e::exitCode(version), 0) << version.err;
    EXPECT_EQ(version.out, "bounded-life " GOL_VERSION "\n");

    const fs::path entree = prefixe / "share/applications/bounded-life.desktop";
    ASSERT_TRUE(fs::is_regular_file(entree));
    const e2e::Process validation = lance({DESKTOP_FILE_VALIDATE, entree.string()});
    EXPECT_EQ(e2e::exitCode(validation), 0);
    EXPECT_EQ(validation.out + validation.err, "");

    // The entry starts the installed program and shows the installed icon.
    auto cles = clesDeLEntree(entree);
    EXPECT_EQ(cles["Exec"], "bounded-life %f");
    const fs::path icone = prefixe / "share/icons/hicolor/128x128/apps" / (cles["Icon"] + ".png");
    SDL_Surface* image = IMG_Load(icone.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 128);
    EXPECT_EQ(image->h, 128);
    SDL_FreeSurface(image);
}

} // namespace
