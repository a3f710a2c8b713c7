// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, in milliseconds a
// generation, three times higher on the first generation after a switch and twice on the
// second, as the caches then hold what the other way left, and through the caches one and a half
// times higher on the third to the sixth, as the grid wins its share of them back. Each case's
// sequence is worked out by hand from the rule: C through the caches, S streamed; first 12
// generations through the caches (the last 6 timed), then 8 streaming (the last 6 timed); the
// other way is tried again once a second has gone on generations of the way kept, and replaces
// it only when the median of its 6 timed costs is 5 % lower. A grid larger than the last-level
// cache streams first, the caches tried only after a second, always with that margin.
#include "choix_ecriture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

constexpr std::size_t megaoctet = std::size_t{1} << 20;

// The ways the generations take, one letter each, when every generation writes 1000 words, on a
// machine whose last-level cache holds `dernierCache` bytes.
std::string voies(const Cas& c, std::size_t dernierCache) {
    ChoixDEcriture choix;
    std::string faites;
    for (std::size_t g = 0; g < c.attendu.size(); ++g) {
        const bool enFlux = ecritEnFlux(choix, c.octets, dernierCache);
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
    const std::size_t grand = 64 * megaoctet;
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
        EXPECT_EQ(voies(c, 128 * megaoctet), c.attendu);
    }
}

TEST(ChoixDEcriture, UneGrillePlusGrandeQueLeCacheStreamDAbord) {
    const std::size_t cache = 32 * megaoctet, grand = 64 * megaoctet;
    const Cas cas[] = {
        {"streaming faster: from the start, the caches tried after 200 x 5 ms",
         grand,
         {10, 5},
         {10, 5},
         0,
         -1,
         repete('S', 200) + repete('C', 12) + "SS"},
        {"the caches faster (few words written): they replace streaming after 100 x 10 ms and "
         "are kept",
         grand,
         {5, 10},
         {5, 10},
         0,
         -1,
         repete('S', 100) + repete('C', 12) + repete('C', 5)},
        {"the caches 4 % cheaper do not replace streaming, even at their first trial",
         grand,
         {24, 25},
         {24, 25},
         0,
         -1,
         repete('S', 40) + repete('C', 12) + "SS"},
        {"a grid of the cache's size is timed through the caches first",
         cache,
         {10, 5},
         {10, 5},
         0,
         -1,
         repete('C', 12) + repete('S', 8) + repete('S', 3)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(voies(c, cache), c.attendu);
    }
    SCOPED_TRACE("the cache's size unknown: the grid is timed through the caches first");
    Cas inconnu = cas[0];
    inconnu.attendu = repete('C', 12) + repete('S', 8) + repete('S', 3);
    EXPECT_EQ(voies(inconnu, 0), inconnu.attendu);
}

TEST(ChoixDEcriture, UneAutreTailleDeGrilleEstMesureeDeNouveau) {
    ChoixDEcriture choix;
    const std::size_t premiere = std::size_t{16} << 20, seconde = std::size_t{32} << 20;
    for (int g = 0; g < 20; ++g) {
        const bool enFlux = ecritEnFlux(choix, premiere, 128 * megaoctet);
        noteGeneration(choix, enFlux, enFlux ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(ecritEnFlux(choix, premiere, 128 * megaoctet)) << "streaming was timed faster";
    std::string faites;
    for (int g = 0; g < 20; ++g) {
        const bool enFlux = ecritEnFlux(choix, seconde, 128 * megaoctet);
        noteGeneration(choix, enFlux, 1000, 1000);
        faites += enFlux ? 'S' : 'C';
    }
    EXPECT_EQ(faites, repete('C', 12) + repete('S', 8));
}

// A generation that writes nothing back is not timed, and a way is judged by the median of the
// generations that were, however few: here four of the six judged through the caches write
// nothing, and the two timed, 10 ms each, decide against streaming's six.
TEST(ChoixDEcriture, SeulesLesGenerationsTimeesJugentUneVoie) {
    const struct {
        const char* nom;
        std::int64_t enFlux; // milliseconds a generation; the caches take 10
        std::string attendu;
    } cas[] = {{"streaming at 5 ms wins", 5, repete('C', 12) + repete('S', 12)},
               {"streaming at 12 ms loses", 12, repete('C', 12) + repete('S', 8) + repete('C', 4)}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ChoixDEcriture choix;
        std::string faites;
        for (int g = 0; g < 24; ++g) {
            const bool enFlux = ecritEnFlux(choix, 64 * megaoctet, 128 * megaoctet);
            const std::uint64_t mots = g >= 6 && g < 10 ? 0 : 1000;
            noteGeneration(choix, enFlux, (enFlux ? c.enFlux : 10) * 1'000'000, mots);
            faites += enFlux ? 'S' : 'C';
        }
        EXPECT_EQ(faites, c.attendu);
    }
}

TEST(ChoixDEcriture, LitLaTailleDesCaches) {
    const struct {
        const char* texte;
        std::size_t octets;
    } tailles[] = {{"32768K", 32 * megaoctet},
                   {"32768K\n", 32 * megaoctet},
                   {"8M", 8 * megaoctet},
                   {"1G", 1024 * megaoctet},
                   {"512", 512},
                   {"", 0},
                   {"K", 0},
                   {"12Q", 0},
                   {"-5K", 0},
                   {"5 K", 0},
                   {"99999999999999999999K", 0},
                   {"18014398509481984K", 0}};
    for (const auto& t : tailles) {
        SCOPED_TRACE(t.texte);
        EXPECT_EQ(octetsDeTaille(t.texte), t.octets);
    }
}

// A folder laid out as Linux's description of a processor's caches, made for the test.
class DossierDesCaches : public testing::Test {
  protected:
    std::filesystem::path dossier =
        std::filesystem::temp_directory_path() /
        ("choix_ecriture_caches_" +
         std::to_string(testing::UnitTest::GetInstance()->random_seed()) + "_" +
         std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(dossier); }
    void TearDown() override { std::filesystem::remove_all(dossier); }
    void ecrisCache(int index, const std::string& niveau, const std::string& taille) {
        const auto cache = dossier / ("index" + std::to_string(index));
        std::filesystem::create_directories(cache);
        std::ofstream(cache / "level") << niveau << "\n";
        std::ofstream(cache / "size") << taille << "\n";
    }
};

TEST_F(DossierDesCaches, LeDernierCacheEstCeluiDuPlusHautNiveau) {
    ecrisCache(0, "1", "32K");
    ecrisCache(1, "1", "32K");
    ecrisCache(2, "2", "1024K");
    ecrisCache(3, "3", "32768K");
    EXPECT_EQ(octetsDuDernierCacheDans(dossier.string()), 32 * megaoctet);
}

// Where the highest level has two caches, as a processor with only a first level has its data
// and its instructions' caches, the first listed counts: Linux lists a level's data cache first.
TEST_F(DossierDesCaches, DeDeuxCachesDuPlusHautNiveauLePremierCompte) {
    ecrisCache(0, "1", "48K");
    ecrisCache(1, "1", "32K");
    EXPECT_EQ(octetsDuDernierCacheDans(dossier.string()), 48 * std::size_t{1024});
}

TEST_F(DossierDesCaches, UnCacheIlliblePassePourAbsent) {
    ecrisCache(0, "1", "48K");
    ecrisCache(1, "2", "2048K");
    ecrisCache(2, "3", "beaucoup");
    ecrisCache(4, "4", "128M"); // after a gap: not a cache of this processor's list
    EXPECT_EQ(octetsDuDernierCacheDans(dossier.string()), 2 * megaoctet);
    EXPECT_EQ(octetsDuDernierCacheDans((dossier / "absent").string()), 0u);
}

} // namespace
