// The named-file fuzzer's inputs replayed by the ordinary test suite: the example patterns, its
// seed corpus of refused files and every input it ever found fault with, each read by the
// command line and loaded under the same promises the fuzzer checks.
#include "verifie_fichier_nomme.h"

#include <gtest/gtest.h>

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

TEST(FichierNommeOctets, LesExemplesLeCorpusEtLesCasTrouvesTiennentLesPromesses) {
    std::vector<fs::path> chemins;
    for (const char* dossier : {GOL_EXAMPLES_DIR, FUZZ_DIR "/corpus/fichier_nomme",
                                FUZZ_DIR "/regressions/fichier_nomme"}) {
        const auto trouves = entrees(dossier);
        EXPECT_FALSE(trouves.empty()) << "no inputs under " << dossier;
        chemins.insert(chemins.end(), trouves.begin(), trouves.end());
    }
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::pair<std::string, std::string>> echecs;
    for (const auto& chemin : chemins)
        if (auto echec = fuzz::verifieFichierNomme(litOctets(chemin)); !echec.empty())
            echecs.emplace_back(chemin.filename().string(), echec);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    for (const auto& [nom, echec] : echecs)
        ADD_FAILURE() << nom << ": " << echec;
}

} // namespace
