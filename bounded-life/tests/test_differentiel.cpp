// reglesEvolutions against the rules written out plainly (regles_de_reference.h), on many random
// worlds of sides 1 to 70 and a few beyond, not multiples of the 64-cell word, over several
// generations. Some worlds hold only 0 and 1, others also hold values such as 2, -1 or the 32-bit
// extremes, anywhere in the world, so both the bit copy and the general path and the switch between
// them are compared. Then random sequences of every way the cells change between generations
// (clicks, clearing, loading, another grid, another world size), which the bit copy must follow or
// be told of, and worlds of several megabytes, where the generation times its two ways of writing
// back and switches between them. Each runs on every way the bit copy can take: the processor's
// widest instructions and the baseline, with either way of writing back pinned or the one timed
// faster.
#include "monde.h"
#include "monde_en_bits.h"
#include "regles_de_reference.h"
#include "taille_fenetre.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Chemin {
    const char* nom;
    Instructions instructions;
    Ecriture ecriture;
};

const Chemin chemins[] = {
    {"widest instructions, the faster stores", Instructions::lesPlusLarges, Ecriture::laPlusRapide},
    {"widest instructions, through the caches", Instructions::lesPlusLarges, Ecriture::parLeCache},
    {"widest instructions, streamed", Instructions::lesPlusLarges, Ecriture::enFlux},
    {"baseline instructions, the faster stores", Instructions::deBase, Ecriture::laPlusRapide},
    {"baseline instructions, through the caches", Instructions::deBase, Ecriture::parLeCache},
    {"baseline instructions, streamed", Instructions::deBase, Ecriture::enFlux},
};

// Each test pins the paths itself and leaves the program's own choice behind it.
class ReglesEvolutionsDifferentiel : public ::testing::Test {
  protected:
    void TearDown() override {
        imposeCheminEnBits(Instructions::lesPlusLarges, Ecriture::laPlusRapide);
    }
};

std::int32_t valeurAutre(std::mt19937& hasard) {
    const std::int32_t valeurs[] = {2, 3, -1, -7, 9, INT32_MAX, INT32_MIN};
    return valeurs[std::uniform_int_distribution<std::size_t>(0, std::size(valeurs) - 1)(hasard)];
}

struct Tirage {
    const char* nom;
    double autres; // share of cells holding a value other than 0 and 1
};

// A world of side n, at most 64, whose columns start 16 bytes past a cache line: aligned as
// vectors are, but not as the streamed stores' whole lines would need.
std::int32_t** mondeDesaligne(std::vector<std::int32_t>& cellules,
                              std::vector<std::int32_t*>& colonnes, int n) {
    cellules.assign(static_cast<std::size_t>(n) * 64 + 32, 0);
    const auto adresse = reinterpret_cast<std::uintptr_t>(cellules.data());
    std::int32_t* premiere = cellules.data() + (64 - adresse % 64) % 64 / 4 + 4;
    colonnes.clear();
    for (int x = 0; x < n; ++x)
        colonnes.push_back(premiere + 64 * x);
    return colonnes.data();
}

// Every way pinned is the way that runs, which the cells alone cannot tell, as every way gives
// the same: the widest instructions are AVX2's where the processor has them, and the stores
// stream only where pinned to, on x86-64, in a world whose columns start on cache lines.
TEST_F(ReglesEvolutionsDifferentiel, ChaqueCheminImposeEstCeluiQuiTourne) {
#if defined(__x86_64__)
    const bool avx2 = __builtin_cpu_supports("avx2"), flux = true;
#else
    const bool avx2 = false, flux = false;
#endif
    constexpr int n = 50;
    for (const bool alignee : {true, false})
        for (const Chemin& chemin : chemins) {
            SCOPED_TRACE(::testing::Message()
                         << chemin.nom << (alignee ? "" : ", columns off their cache lines"));
            imposeCheminEnBits(chemin.instructions, chemin.ecriture);
            taille_monde_delimitee = n;
            Grille grille;
            std::vector<std::int32_t> cellules;
            std::vector<std::int32_t*> colonnes;
            std::int32_t** monde =
                alignee ? alloueMonde(grille, n) : mondeDesaligne(cellules, colonnes, n);
            monde[1][0] = monde[2][1] = monde[0][2] = monde[1][2] = monde[2][2] = 1;
            signaleCellulesModifiees();
            reglesEvolutions(monde);
            EXPECT_EQ(monde[0][1] + monde[2][1] + monde[1][2] + monde[2][2] + monde[1][3], 5);
            const CheminPris pris = dernierCheminEnBits();
            EXPECT_EQ(pris.avx2, avx2 && chemin.instructions == Instructions::lesPlusLarges);
            EXPECT_EQ(pris.enFlux, flux && alignee && chemin.ecriture == Ecriture::enFlux);
        }
}

TEST_F(ReglesEvolutionsDifferentiel, SuitLesReglesSimplesSurDesMondesAleatoires) {
    const Tirage tirages[] = {
        {"0 and 1 only", 0.0}, {"a few other values", 0.01}, {"many other values", 0.2}};
    std::vector<int> cotes;
    for (int n = 1; n <= 70; ++n)
        cotes.push_back(n);
    for (const int n : {127, 128, 129, 200})
        cotes.push_back(n);
    std::mt19937 hasard(4);
    for (const Chemin& chemin : chemins) {
        imposeCheminEnBits(chemin.instructions, chemin.ecriture);
        for (const Tirage& tirage : tirages) {
            for (const int n : cotes) {
                SCOPED_TRACE(::testing::Message()
                             << chemin.nom << ", " << tirage.nom << ", side " << n);
                // The grid is allocated larger than the world, as after loading a smaller level.
                Grille grille;
                std::int32_t** monde = alloueMonde(grille, n + 3);
                taille_monde_delimitee = n;
                Cellules attendu(static_cast<std::size_t>(n),
                                 std::vector<std::int32_t>(static_cast<std::size_t>(n)));
                std::bernoulli_distribution vivante(0.35), autre(tirage.autres);
                for (int x = 0; x < n; ++x)
                    for (int y = 0; y < n; ++y) {
                        const std::int32_t v =
                            autre(hasard) ? valeurAutre(hasard) : vivante(hasard);
                        monde[x][y] = v;
                        attendu[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = v;
                    }
                for (int g = 1; g <= 6; ++g) {
                    reglesEvolutions(monde);
                    attendu = generationDeReference(attendu);
                    int differentes = 0;
                    for (int x = 0; x < n; ++x)
                        for (int y = 0; y < n; ++y)
                            differentes +=
                                monde[x][y] !=
                                attendu[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                    ASSERT_EQ(differentes, 0) << "cells differing after generation " << g;
                }
                for (int x = 0; x < n + 3; ++x)
                    for (int y = 0; y < n + 3; ++y)
                        if (x >= n || y >= n) {
                            ASSERT_EQ(monde[x][y], 0)
                                << "the grid beyond the world stays as it was";
                        }
            }
        }
    }
}

int differences(std::int32_t** monde, const Cellules& attendu) {
    int n = 0;
    for (std::size_t x = 0; x < attendu.size(); ++x)
        for (std::size_t y = 0; y < attendu.size(); ++y)
            n += monde[x][y] != attendu[x][y];
    return n;
}

// Fills the world and its model with a soup, a share `autres` of it other values, as a level
// file would, and tells the world's bit copy.
void charge(std::int32_t** monde, Cellules& attendu, std::mt19937& hasard, double autres) {
    std::bernoulli_distribution vivante(0.35), autre(autres);
    for (std::size_t x = 0; x < attendu.size(); ++x)
        for (std::size_t y = 0; y < attendu.size(); ++y) {
            const std::int32_t v = autre(hasard) ? valeurAutre(hasard) : vivante(hasard);
            monde[x][y] = v;
            attendu[x][y] = v;
        }
    signaleCellulesModifiees();
}

// A click on cell (x, y) in a window of 3 x 2 pixels a cell, one pixel in from its corner.
void clique(std::int32_t** monde, Cellules& attendu, int x, int y) {
    changeCellule(monde, 3 * x + 1, 2 * y + 1);
    std::int32_t& v = attendu[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    v = v == 0 ? 1 : 0;
}

enum class Changement { generation, clic, effacement, chargement, autreGrille };

TEST_F(ReglesEvolutionsDifferentiel, SuitChaqueChangementEntreDeuxGenerations) {
    std::mt19937 hasard(11);
    for (const Chemin& chemin : chemins) {
        imposeCheminEnBits(chemin.instructions, chemin.ecriture);
        for (const int n : {1, 2, 3, 5, 63, 64, 65, 100, 130}) {
            SCOPED_TRACE(::testing::Message() << chemin.nom << ", side " << n);
            taille_monde_delimitee = n;
            width = 3 * n;
            height = 2 * n;
            Grille grille, autre;
            std::int32_t** monde = alloueMonde(grille, n);
            std::int32_t** autreMonde = alloueMonde(autre, n);
            Cellules attendu(static_cast<std::size_t>(n),
                             std::vector<std::int32_t>(static_cast<std::size_t>(n)));
            Cellules autreAttendu = attendu;
            charge(monde, attendu, hasard, 0.0);
            std::discrete_distribution<int> tirage({10, 6, 1, 2, 2});
            std::uniform_int_distribution<int> cellule(0, n - 1);
            for (int pas = 0; pas < 60; ++pas) {
                const auto changement = static_cast<Changement>(tirage(hasard));
                switch (changement) {
                case Changement::generation:
                    reglesEvolutions(monde);
                    attendu = generationDeReference(attendu);
                    break;
                case Changement::clic:
                    clique(monde, attendu, cellule(hasard), cellule(hasard));
                    break;
                case Changement::effacement:
                    initMonde(monde);
                    for (auto& colonne : attendu)
                        std::fill(colonne.begin(), colonne.end(), 0);
                    break;
                case Changement::chargement:
                    // Now and then a level with other values, which a click may later clear.
                    charge(monde, attendu, hasard, pas % 3 == 0 ? 0.002 : 0.0);
                    break;
                case Changement::autreGrille:
                    charge(autreMonde, autreAttendu, hasard, 0.0);
                    reglesEvolutions(autreMonde);
                    autreAttendu = generationDeReference(autreAttendu);
                    ASSERT_EQ(differences(autreMonde, autreAttendu), 0) << "the other grid";
                    break;
                }
                ASSERT_EQ(differences(monde, attendu), 0)
                    << "cells differing at step " << pas << ", change "
                    << static_cast<int>(changement);
            }
        }
    }
}

TEST_F(ReglesEvolutionsDifferentiel, SuitUnMondePlusPetitDansLaMemeGrille) {
    std::mt19937 hasard(12);
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, 90);
    taille_monde_delimitee = 90;
    Cellules grand(90, std::vector<std::int32_t>(90));
    charge(monde, grand, hasard, 0.0);
    reglesEvolutions(monde);
    grand = generationDeReference(grand);
    ASSERT_EQ(differences(monde, grand), 0);

    // A smaller level loaded into the same grid: the world is its top-left corner.
    taille_monde_delimitee = 70;
    Cellules petit(70, std::vector<std::int32_t>(70));
    charge(monde, petit, hasard, 0.0);
    for (int g = 1; g <= 5; ++g) {
        reglesEvolutions(monde);
        petit = generationDeReference(petit);
        ASSERT_EQ(differences(monde, petit), 0) << "after generation " << g;
    }
    for (std::size_t x = 0; x < 90; ++x)
        for (std::size_t y = 0; y < 90; ++y)
            if (x >= 70 || y >= 70) {
                ASSERT_EQ(monde[x][y], grand[x][y]) << "the grid beyond the world stays as it was";
            }
}

TEST_F(ReglesEvolutionsDifferentiel, SuitLesReglesSimplesEnChangeantDEcriture) {
    // Worlds of 1.4 and 4.8 MB: the generation times both ways of writing back in its first twelve
    // generations and then runs the faster, whichever it is. Each click in between lands on the
    // first or last column, or inside a run of 64 cells.
    std::mt19937 hasard(13);
    for (const Instructions instructions : {Instructions::lesPlusLarges, Instructions::deBase})
        for (const int n : {600, 1100}) {
            SCOPED_TRACE(::testing::Message()
                         << (instructions == Instructions::deBase ? "baseline" : "widest")
                         << " instructions, side " << n);
            imposeCheminEnBits(instructions, Ecriture::laPlusRapide);
            taille_monde_delimitee = n;
            width = 3 * n;
            height = 2 * n;
            Grille grille;
            std::int32_t** monde = alloueMonde(grille, n);
            Cellules attendu(static_cast<std::size_t>(n),
                             std::vector<std::int32_t>(static_cast<std::size_t>(n)));
            charge(monde, attendu, hasard, 0.0);
            for (int g = 1; g <= 14; ++g) {
                reglesEvolutions(monde);
                attendu = generationDeReference(attendu);
                ASSERT_EQ(differences(monde, attendu), 0) << "after generation " << g;
                for (const int x : {0, 1, n / 2, n - 1})
                    clique(monde, attendu, x, (x * 7 + g) % n);
            }
        }
}

} // namespace
