// The fuzzer's inputs replayed by the ordinary test suite: its seed corpus and every input it
// ever found fault with, each loaded under the same promises the fuzzer checks.
#include "octets_de_fichiers.h"
#include "verifie_niveau.h"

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
    rejoue(chemins,
           [](const std::vector<std::uint8_t>& octets) { return fuzz::verifieChargement(octets); });
}

} // namespace
