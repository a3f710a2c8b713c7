// Where the tests find files: the repository's examples, and, for tests that write files of
// their own, a fresh folder per test, removed with everything in it when the test ends.
#pragma once

#include "scratch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The example file `nom` (the build gives every test the examples folder).
inline std::string cheminExemple(const std::string& nom) {
    return std::string(GOL_EXAMPLES_DIR) + "/" + nom;
}

class DossierDeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dossier = scratch::makeDir("bounded-life-test");
        ASSERT_FALSE(dossier.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dossier); }

    // Writes `contenu` byte for byte to the file `nom` of the test's folder; gives its path.
    std::string ecrit(const char* nom, const std::string& contenu) {
        const std::filesystem::path chemin = dossier / nom;
        scratch::writeFile(chemin, contenu);
        return chemin.string();
    }

    std::filesystem::path dossier;
};
