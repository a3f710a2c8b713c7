// The fuzzer's inputs replayed by the ordinary test suite: its seed corpus and every input it
// ever found fault with, each loaded under the same promises the fuzzer checks.
#include "verifie_niveau.h"
#include "octets_de_fichiers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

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
