// reglesEvolutions against the rules written out plainly: the eight neighbours, the wall, and
// the tables, on many random worlds of sides 1 to 70 and over several generations. Some worlds
// hold only 0 and 1, others also hold values such as 2, -1 or the 32-bit extremes, anywhere in
// the world, so both the fast and the general path and the switch between them are compared.
#include "monde.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using Cellules = std::vector<std::vector<std::int32_t>>; // [x][y]

Cellules generationAttendue(const Cellules& monde) {
    const int n = static_cast<int>(monde.size());
    Cellules suivant = monde;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            std::int64_t somme = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int vx = x + dx, vy = y + dy;
                    if ((dx != 0 || dy != 0) && vx >= 0 && vx < n && vy >= 0 && vy < n)
                        somme += monde[static_cast<std::size_t>(vx)][static_cast<std::size_t>(vy)];
                }
            const std::int32_t v = monde[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            const bool dansLesTables = somme >= 0 && somme <= 8;
            const auto i = static_cast<std::size_t>(dansLesTables ? somme : 0);
            std::int32_t& suite = suivant[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (v == 1)
                suite = dansLesTables && survie[i] == 1 ? 1 : 0;
            else if (v == 0)
                suite = dansLesTables && naissance[i] == 1 ? 1 : 0;
        }
    return suivant;
}

std::int32_t valeurAutre(std::mt19937& hasard) {
    const std::int32_t valeurs[] = {2, 3, -1, -7, 9, INT32_MAX, INT32_MIN};
    return valeurs[std::uniform_int_distribution<std::size_t>(0, std::size(valeurs) - 1)(hasard)];
}

struct Tirage {
    const char* nom;
    double autres; // share of cells holding a value other than 0 and 1
};

TEST(ReglesEvolutionsDifferentiel, MatchesThePlainRulesOnRandomWorlds) {
    const Tirage tirages[] = {
        {"0 and 1 only", 0.0}, {"a few other values", 0.01}, {"many other values", 0.2}};
    std::mt19937 hasard(4);
    for (const Tirage& tirage : tirages) {
        for (int n = 1; n <= 70; ++n) {
            SCOPED_TRACE(::testing::Message() << tirage.nom << ", side " << n);
            // The grid is allocated larger than the world, as after loading a smaller level.
            Grille grille;
            std::int32_t** monde = alloueMonde(grille, n + 3);
            taille_monde_delimitee = n;
            Cellules attendu(static_cast<std::size_t>(n),
                             std::vector<std::int32_t>(static_cast<std::size_t>(n)));
            std::bernoulli_distribution vivante(0.35), autre(tirage.autres);
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y) {
                    const std::int32_t v = autre(hasard) ? valeurAutre(hasard) : vivante(hasard);
                    monde[x][y] = v;
                    attendu[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = v;
                }
            for (int g = 1; g <= 6; ++g) {
                reglesEvolutions(monde);
                attendu = generationAttendue(attendu);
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
                        ASSERT_EQ(monde[x][y], 0) << "the grid beyond the world stays as it was";
                    }
        }
    }
}

} // namespace
