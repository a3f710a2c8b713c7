// The named-file fuzzer's inputs replayed by the ordinary test suite: the example patterns, its
// seed corpus of refused files and every input it ever found fault with, each read by the
// command line and loaded under the same promises the fuzzer checks.
#include "octets_de_fichiers.h"
#include "verifie_fichier_nomme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(FichierNommeOctets, LesExemplesLeCorpusEtLesCasTrouvesTiennentLesPromesses) {
    std::vector<fs::path> chemins;
    for (const char* dossier : {GOL_EXAMPLES_DIR, FUZZ_DIR "/corpus/fichier_nomme",
                                FUZZ_DIR "/regressions/fichier_nomme"}) {
        const auto trouves = entrees(dossier);
        EXPECT_FALSE(trouves.empty()) << "no inputs under " << dossier;
        chemins.insert(chemins.end(), trouves.begin(), trouves.end());
    }
    rejoue(chemins, [](const std::vector<std::uint8_t>& octets) {
        return fuzz::verifieFichierNomme(octets);
    });
}

} // namespace
