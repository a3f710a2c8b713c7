// The fuzzer's inputs replayed by the ordinary test suite: its seed corpus and every input it
// ever found fault with, each loaded under the same promises the fuzzer checks.
#include "verifie_niveau.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> litOctets(const fs::path& chemin) {
    std::ifstream fichier(chemin, std::ios::binary);
    return {std::istreambuf_iterator<char>(fichier), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> entrees(const fs::path& dossier) {
    std::vector<fs::path> chemins;
    if (fs::is_directory(dossier))
        for (const auto& entree : fs::directory_iterator(dossier))
            if (entree.is_regular_file())
                chemins.push_back(entree.path());
    return chemins;
}

TEST(ChargeNiveauOctets, LeCorpusEtLesCasTrouvesTiennentLesPromessesDuChargeur) {
    auto chemins = entrees(FUZZ_DIR "/corpus/niveau");
    const auto trouves = entrees(FUZZ_DIR "/regressions/niveau");
    chemins.insert(chemins.end(), trouves.begin(), trouves.end());
    ASSERT_FALSE(chemins.empty()) << "no inputs under " FUZZ_DIR;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::pair<std::string, std::string>> echecs;
    for (const auto& chemin : chemins)
        if (auto echec = fuzz::verifieChargement(litOctets(chemin)); !echec.empty())
            echecs.emplace_back(chemin.filename().string(), echec);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    for (const auto& [nom, echec] : echecs)
        ADD_FAILURE() << nom << ": " << echec;
}

} // namespace
