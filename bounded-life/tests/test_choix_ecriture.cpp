// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, in milliseconds a
// generation, three times higher on the first generation after a switch and twice on the
// second, as the caches then hold what the other way left, and through the caches one and a half
// times higher on the third to the sixth, as the grid wins its share of them back. Each case's
// sequence is worked out by hand from the rule: C through the caches, S streamed; first 12
// generations through the caches (the last 6 timed), then 8 streaming (the last 6 timed); the
// other way is tried again once a second has gone on generations of the way kept, and replaces
// it only when the median of its 6 timed costs is 5 % lower.
#include "choix_ecriture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Couts {
    std::int64_t parLeCache, enFlux;
};

struct Cas {
    const char* nom;
    std::size_t octets;
    Couts avant, apres; // milliseconds a generation, before and from generation `bascule` on
    int bascule;
    int ralentie; // a generation that something else slows fourfold, or -1
    std::string attendu;
};

std::string repete(char c, std::size_t fois) {
    return std::string(fois, c);
}

// The ways the generations take, one letter each, when every generation writes 1000 words.
std::string voies(const Cas& c) {
    ChoixDEcriture choix;
    std::string faites;
    for (std::size_t g = 0; g < c.attendu.size(); ++g) {
        const bool enFlux = ecritEnFlux(choix, c.octets);
        const Couts& couts = static_cast<int>(g) < c.bascule ? c.avant : c.apres;
        std::int64_t microsecondes = 1000 * (enFlux ? couts.enFlux : couts.parLeCache);
        const char faite = enFlux ? 'S' : 'C';
        // How many generations this way ran just before, and whether another came before them.
        std::size_t depuis = 0;
        while (depuis < faites.size() && faites[faites.size() - 1 - depuis] == faite)
            ++depuis;
        if (depuis < faites.size()) {
            if (depuis == 0)
                microsecondes *= 3;
            else if (depuis == 1)
                microsecondes *= 2;
            else if (!enFlux && depuis <= 5)
                microsecondes = microsecondes * 3 / 2;
        }
        if (static_cast<int>(g) == c.ralentie)
            microsecondes *= 4;
        noteGeneration(choix, enFlux, microsecondes * 1000, 1000);
        faites += faite;
    }
    return faites;
}

TEST(ChoixDEcriture, GardeLaVoieLaPlusRapideEtLaMesureDeNouveau) {
    const std::size_t megaoctet = std::size_t{1} << 20, grand = 64 * megaoctet;
    const std::string premiers = repete('C', 12) + repete('S', 8);
    const Cas cas[] = {
        {"a grid under a megabyte is always written through the caches",
         megaoctet - 1,
         {10, 1},
         {10, 1},
         0,
         -1,
         repete('C', 120)},
        {"streaming faster: kept, the caches tried again after 200 x 5 ms",
         megaoctet,
         {10, 5},
         {10, 5},
         0,
         -1,
         premiers + repete('S', 200) + repete('C', 12) + "SS"},
        {"caches faster: kept, streaming tried again after 15 + 10 + 4 x 7.5 + 189 x 5 ms",
         grand,
         {5, 10},
         {5, 10},
         0,
         -1,
         premiers + repete('C', 195) + repete('S', 8) + repete('C', 5)},
        {"one timed generation of the caches slowed to 20 ms: their median stays below "
         "streaming's 6 ms, where the mean would not",
         grand,
         {5, 6},
         {5, 6},
         0,
         8,
         premiers + repete('C', 195) + repete('S', 8) + repete('C', 5)},
        {"the first trial takes the cheaper way however close: streaming at 19 ms against the "
         "caches' 20, kept after 53 x 19 ms",
         grand,
         {20, 19},
         {20, 19},
         0,
         -1,
         premiers + repete('S', 53) + repete('C', 12) + "SS"},
        {"the caches cheaper than streaming from 20 once they have won the grid back: seen when "
         "they are tried again after 143 x 7 ms",
         grand,
         {10, 5},
         {5, 7},
         20,
         -1,
         premiers + repete('S', 143) + repete('C', 12) + repete('C', 3)},
        {"streaming 4 % cheaper from 20 does not replace the caches",
         grand,
         {5, 10},
         {25, 24},
         20,
         -1,
         premiers + repete('C', 35) + repete('S', 8) + repete('C', 3)},
        {"streaming 12 % cheaper from 20 replaces the caches",
         grand,
         {5, 10},
         {25, 22},
         20,
         -1,
         premiers + repete('C', 35) + repete('S', 8) + repete('S', 3)},
        {"the caches slower than streaming from 40: streaming from the trial after 15 + 10 + "
         "4 x 7.5 + 14 x 5 + 44 x 20 ms",
         grand,
         {5, 10},
         {20, 10},
         40,
         -1,
         premiers + repete('C', 64) + repete('S', 8) + repete('S', 6)},
        {"streaming faster from 40: seen when it is tried again after 15 + 10 + 4 x 7.5 + 14 x 5 + "
         "88 x 10 ms",
         grand,
         {5, 10},
         {10, 5},
         40,
         -1,
         premiers + repete('C', 108) + repete('S', 8) + repete('S', 3)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(voies(c), c.attendu);
    }
}

TEST(ChoixDEcriture, UneAutreTailleDeGrilleEstMesureeDeNouveau) {
    ChoixDEcriture choix;
    const std::size_t premiere = std::size_t{16} << 20, seconde = std::size_t{32} << 20;
    for (int g = 0; g < 20; ++g) {
        const bool enFlux = ecritEnFlux(choix, premiere);
        noteGeneration(choix, enFlux, enFlux ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(ecritEnFlux(choix, premiere)) << "streaming was timed faster";
    std::string faites;
    for (int g = 0; g < 20; ++g) {
        const bool enFlux = ecritEnFlux(choix, seconde);
        noteGeneration(choix, enFlux, 1000, 1000);
        faites += enFlux ? 'S' : 'C';
    }
    EXPECT_EQ(faites, repete('C', 12) + repete('S', 8));
}

} // namespace
