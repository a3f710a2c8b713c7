// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, per word written and
// higher on the first generation after a switch, as the caches then hold what the other way
// left. Each case's sequence is worked out by hand: C through the caches, S streamed.
#include "choix_ecriture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Couts {
    double parLeCache, enFlux;
};

struct Cas {
    const char* nom;
    std::size_t octets;
    Couts avant, apres; // nanoseconds per word, before and from generation `bascule` on
    int bascule;
    std::string attendu;
};

std::string repete(char c, std::size_t fois) {
    return std::string(fois, c);
}

// The ways the generations take, one letter each, when every generation writes 1000 words.
std::string voies(const Cas& c) {
    ChoixDEcriture choix;
    std::string faites;
    bool precedente = false;
    for (std::size_t g = 0; g < c.attendu.size(); ++g) {
        const bool enFlux = ecritEnFlux(choix, c.octets);
        const Couts& couts = static_cast<int>(g) < c.bascule ? c.avant : c.apres;
        double cout = enFlux ? couts.enFlux : couts.parLeCache;
        if (g > 0 && enFlux != precedente)
            cout *= 100;
        noteGeneration(choix, enFlux, static_cast<std::int64_t>(cout * 1000), 1000);
        faites += enFlux ? 'S' : 'C';
        precedente = enFlux;
    }
    return faites;
}

TEST(ChoixDEcriture, GardeLaVoieLaPlusRapideEtLaMesureDeNouveau) {
    const std::size_t megaoctet = std::size_t{1} << 20, grand = 64 * megaoctet;
    const Cas cas[] = {
        {"a grid under a megabyte is always written through the caches",
         megaoctet - 1,
         {10, 1},
         {10, 1},
         0,
         repete('C', 70)},
        {"streaming faster: both timed, streaming kept, the caches tried again at 66",
         megaoctet,
         {10, 5},
         {10, 5},
         0,
         "CCSS" + repete('S', 62) + "CC" + "SS"},
        {"caches faster: both timed, the caches kept, streaming tried again at 66",
         grand,
         {5, 10},
         {5, 10},
         0,
         "CCSS" + repete('C', 62) + "SS" + "CC"},
        {"streaming becomes faster at 40: seen when it is tried again",
         grand,
         {5, 10},
         {10, 5},
         40,
         "CCSS" + repete('C', 62) + "SS" + "SS"},
        {"the caches become slower than streaming was at 40: streaming from 41",
         grand,
         {5, 10},
         {20, 10},
         40,
         "CCSS" + repete('C', 37) + repete('S', 25) + "CC" + "SS"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(voies(c), c.attendu);
    }
}

TEST(ChoixDEcriture, UneAutreTailleDeGrilleEstMesureeDeNouveau) {
    ChoixDEcriture choix;
    const std::size_t premiere = std::size_t{16} << 20, seconde = std::size_t{32} << 20;
    for (int g = 0; g < 10; ++g) {
        const bool enFlux = ecritEnFlux(choix, premiere);
        noteGeneration(choix, enFlux, enFlux ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(ecritEnFlux(choix, premiere)) << "streaming was timed faster";
    std::string faites;
    for (int g = 0; g < 4; ++g) {
        const bool enFlux = ecritEnFlux(choix, seconde);
        noteGeneration(choix, enFlux, 1000, 1000);
        faites += enFlux ? 'S' : 'C';
    }
    EXPECT_EQ(faites, "CCSS");
}

} // namespace
