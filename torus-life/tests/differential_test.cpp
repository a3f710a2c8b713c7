// updateMap against the rules written out plainly: eight wrapped offsets per cell, each reach
// counted, then the tables, on many random maps of sides 1 to 70 (the 1 x 1 and 2 x 2 maps,
// whose offsets reach the same cell several times, among them) and over several generations,
// comparing every cell and the stable flag.
#include "map.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Cells = std::vector<std::vector<int32_t>>; // [row][col]

Cells expectedGeneration(const Cells& before) {
    const int n = static_cast<int>(before.size());
    Cells next = before;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            int count = 0;
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj)
                    if ((di != 0 || dj != 0) && before[static_cast<size_t>((row + di + n) % n)]
                                                      [static_cast<size_t>((col + dj + n) % n)] ==
                                                    1)
                        ++count;
            const auto c = static_cast<size_t>(count);
            const bool live = before[static_cast<size_t>(row)][static_cast<size_t>(col)] == 1;
            next[static_cast<size_t>(row)][static_cast<size_t>(col)] =
                (live ? surviveRule[c] : bornRule[c]) != 0 ? 1 : 0;
        }
    return next;
}

Cells currentCells() {
    const auto n = static_cast<size_t>(MAPSIZE.load());
    Cells cells(n, std::vector<int32_t>(n));
    for (size_t row = 0; row < n; ++row)
        for (size_t col = 0; col < n; ++col)
            cells[row][col] = map[row][col];
    return cells;
}

TEST(UpdateMapDifferential, MatchesThePlainRulesOnRandomMaps) {
    std::mt19937 random(2);
    int stableSeen = 0, changingSeen = 0;
    for (const double density : {0.35, 0.1}) {
        for (int32_t n = 1; n <= 70; ++n) {
            SCOPED_TRACE(::testing::Message() << "side " << n << ", density " << density);
            MAPSIZE = n;
            initMap();
            std::bernoulli_distribution live(density);
            for (int32_t row = 0; row < n; ++row)
                for (int32_t col = 0; col < n; ++col)
                    map[static_cast<size_t>(row)][col] = live(random) ? 1 : 0;
            Cells expected = currentCells();
            for (int g = 1; g <= 8; ++g) {
                updateMap(map);
                const Cells next = expectedGeneration(expected);
                const int32_t expectedStable = next == expected ? 1 : 0;
                expected = next;
                ASSERT_EQ(currentCells(), expected) << "after generation " << g;
                ASSERT_EQ(stable, expectedStable) << "after generation " << g;
                (expectedStable != 0 ? stableSeen : changingSeen)++;
            }
        }
    }
    EXPECT_GT(stableSeen, 0) << "no map settled, so the stable flag was never compared at 1";
    EXPECT_GT(changingSeen, 0);
}

} // namespace
