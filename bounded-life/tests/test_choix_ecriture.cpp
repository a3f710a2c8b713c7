// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, in milliseconds a
// generation, three times higher on the first generation after a switch and twice on the
// second, as the caches then hold what the other way left. Each case's sequence is worked out by
// hand from the rule: C through the caches, S streamed; the other way is tried again once half a
// second has gone on generations of one way.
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
    const std::string premiers = "CCCCCC"
                                 "SSSSSS";
    const Cas cas[] = {
        {"a grid under a megabyte is always written through the caches",
         megaoctet - 1,
         {10, 1},
         {10, 1},
         0,
         -1,
         repete('C', 120)},
        {"streaming faster: kept, the caches tried again after 100 x 5 ms",
         megaoctet,
         {10, 5},
         {10, 5},
         0,
         -1,
         premiers + repete('S', 100) + repete('C', 6) + "SS"},
        {"caches faster: kept, streaming tried again after 15 + 10 + 95 x 5 ms",
         grand,
         {5, 10},
         {5, 10},
         0,
         -1,
         premiers + repete('C', 97) + repete('S', 6) + repete('C', 5)},
        {"one generation slowed to 20 ms switches nothing",
         grand,
         {5, 10},
         {5, 10},
         0,
         20,
         premiers + repete('C', 94) + repete('S', 6) + repete('C', 8)},
        {"the caches slower than streaming from 40: streaming from the trial after 155 + 18 x 20 "
         "ms",
         grand,
         {5, 10},
         {20, 10},
         40,
         -1,
         premiers + repete('C', 46) + repete('S', 6) + repete('S', 6)},
        {"streaming faster from 40: seen when it is tried again",
         grand,
         {5, 10},
         {10, 5},
         40,
         -1,
         premiers + repete('C', 63) + repete('S', 6) + repete('S', 3)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(voies(c), c.attendu);
    }
}

TEST(ChoixDEcriture, UneAutreTailleDeGrilleEstMesureeDeNouveau) {
    ChoixDEcriture choix;
    const std::size_t premiere = std::size_t{16} << 20, seconde = std::size_t{32} << 20;
    for (int g = 0; g < 14; ++g) {
        const bool enFlux = ecritEnFlux(choix, premiere);
        noteGeneration(choix, enFlux, enFlux ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(ecritEnFlux(choix, premiere)) << "streaming was timed faster";
    std::string faites;
    for (int g = 0; g < 12; ++g) {
        const bool enFlux = ecritEnFlux(choix, seconde);
        noteGeneration(choix, enFlux, 1000, 1000);
        faites += enFlux ? 'S' : 'C';
    }
    EXPECT_EQ(faites, "CCCCCC"
                      "SSSSSS");
}

} // namespace
