// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, in milliseconds a
// generation, three times higher on the first generation after a switch and twice on the
// second, as the caches then hold what the other way left. Each case's sequence is worked out by
// hand from the rule: C through the caches, S streamed; streaming first, then the caches; the
// other way is tried again once half a second has gone on generations of one way, and replaces
// it only when its median cost is 5 % lower.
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
        std::int64_t millisecondes = enFlux ? couts.enFlux : couts.parLeCache;
        const char faite = enFlux ? 'S' : 'C';
        if (g > 0 && faites[g - 1] != faite)
            millisecondes *= 3;
        else if (g > 1 && faites[g - 2] != faite)
            millisecondes *= 2;
        if (static_cast<int>(g) == c.ralentie)
            millisecondes *= 4;
        noteGeneration(choix, enFlux, millisecondes * 1'000'000, 1000);
        faites += faite;
    }
    return faites;
}

TEST(ChoixDEcriture, GardeLaVoieLaPlusRapideEtLaMesureDeNouveau) {
    const std::size_t megaoctet = std::size_t{1} << 20, grand = 64 * megaoctet;
    const std::string premiers = repete('S', 8) + repete('C', 8);
    const Cas cas[] = {
        {"a grid under a megabyte is always written through the caches",
         megaoctet - 1,
         {10, 1},
         {10, 1},
         0,
         -1,
         repete('C', 120)},
        {"streaming faster: kept, the caches tried again after 15 + 10 + 95 x 5 ms",
         megaoctet,
         {10, 5},
         {10, 5},
         0,
         -1,
         premiers + repete('S', 97) + repete('C', 8) + "SS"},
        {"caches faster: kept, streaming tried again after 100 x 5 ms",
         grand,
         {5, 10},
         {5, 10},
         0,
         -1,
         premiers + repete('C', 100) + repete('S', 8) + repete('C', 5)},
        {"one timed generation of the caches slowed to 20 ms: their median stays below "
         "streaming's 6 ms, where the mean would not",
         grand,
         {5, 6},
         {5, 6},
         0,
         12,
         premiers + repete('C', 100) + repete('S', 8) + repete('C', 5)},
        {"the first trial takes the cheaper way however close: the caches at 20 ms, streaming "
         "at 21, kept after 25 x 20 ms",
         grand,
         {20, 21},
         {20, 21},
         0,
         -1,
         premiers + repete('C', 25) + repete('S', 8) + repete('C', 3)},
        {"streaming 4 % cheaper from 16 does not replace the caches",
         grand,
         {5, 10},
         {25, 24},
         16,
         -1,
         premiers + repete('C', 20) + repete('S', 8) + repete('C', 3)},
        {"streaming 12 % cheaper from 16 replaces the caches",
         grand,
         {5, 10},
         {25, 22},
         16,
         -1,
         premiers + repete('C', 20) + repete('S', 8) + repete('S', 3)},
        {"the caches slower than streaming from 40: streaming from the trial after 24 x 5 + "
         "19 x 20 ms",
         grand,
         {5, 10},
         {20, 10},
         40,
         -1,
         premiers + repete('C', 43) + repete('S', 8) + repete('S', 6)},
        {"streaming faster from 40: seen when it is tried again after 24 x 5 + 38 x 10 ms",
         grand,
         {5, 10},
         {10, 5},
         40,
         -1,
         premiers + repete('C', 62) + repete('S', 8) + repete('S', 3)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(voies(c), c.attendu);
    }
}

TEST(ChoixDEcriture, UneAutreTailleDeGrilleEstMesureeDeNouveau) {
    ChoixDEcriture choix;
    const std::size_t premiere = std::size_t{16} << 20, seconde = std::size_t{32} << 20;
    for (int g = 0; g < 16; ++g) {
        const bool enFlux = ecritEnFlux(choix, premiere);
        noteGeneration(choix, enFlux, enFlux ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(ecritEnFlux(choix, premiere)) << "streaming was timed faster";
    std::string faites;
    for (int g = 0; g < 16; ++g) {
        const bool enFlux = ecritEnFlux(choix, seconde);
        noteGeneration(choix, enFlux, 1000, 1000);
        faites += enFlux ? 'S' : 'C';
    }
    EXPECT_EQ(faites, repete('S', 8) + repete('C', 8));
}

} // namespace
