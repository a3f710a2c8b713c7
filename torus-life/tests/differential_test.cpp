// updateMap against the rules written out plainly (reference_rules.h), on many random maps of
// sides 1 to 70 (the 1 x 1 and 2 x 2 maps, whose offsets reach the same cell several times,
// among them) and a few beyond, not multiples of the 64-cell word, over several generations,
// comparing every cell and the stable flag. Then random sequences of every way the cells
// change between generations (toggles, a new map, cells written and announced through
// mapVersion, values other than 0 and 1), which the bit copy must follow or be told of, and a
// map too large for the caches, whose changes are streamed to memory.
#include "map.h"
#include "reference_rules.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <vector>

namespace {

using Cells = std::vector<std::vector<int32_t>>; // [row][col]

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
    std::vector<int32_t> sides;
    for (int32_t n = 1; n <= 70; ++n)
        sides.push_back(n);
    for (const int32_t n : {127, 128, 129, 200})
        sides.push_back(n);
    for (const double density : {0.35, 0.1}) {
        for (const int32_t n : sides) {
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
                const Cells next = reference::nextGeneration(expected);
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

// Writes a soup into the map, a share `others` of it 2, as a test or a loader may, and bumps
// mapVersion as every writer of the map does.
void load(Cells& expected, std::mt19937& random, double others) {
    std::bernoulli_distribution live(0.35), other(others);
    std::lock_guard lock(mapMutex);
    for (size_t row = 0; row < expected.size(); ++row)
        for (size_t col = 0; col < expected.size(); ++col) {
            const int32_t v = other(random) ? 2 : live(random) ? 1 : 0;
            map[row][static_cast<int32_t>(col)] = v;
            expected[row][col] = v;
        }
    ++mapVersion;
}

void toggle(Cells& expected, int32_t row, int32_t col) {
    toggleCell(row, col);
    int32_t& v = expected[static_cast<size_t>(row)][static_cast<size_t>(col)];
    v = v == 0 ? 1 : 0;
}

// One generation on the map and on its model; the stable flag must say whether it changed.
void generation(Cells& expected) {
    updateMap(map);
    const Cells next = reference::nextGeneration(expected);
    const int32_t expectedStable = next == expected ? 1 : 0;
    expected = next;
    ASSERT_EQ(stable, expectedStable);
}

enum class Change { generation, toggle, seamToggle, newMap, load };

TEST(UpdateMapDifferential, FollowsEveryChangeBetweenGenerations) {
    std::mt19937 random(5);
    for (const int32_t n : {1, 2, 3, 5, 63, 64, 65, 100, 130}) {
        SCOPED_TRACE(::testing::Message() << "side " << n);
        MAPSIZE = n;
        initMap();
        Cells expected = currentCells();
        load(expected, random, 0.0);
        std::discrete_distribution<int> draw({10, 5, 2, 1, 2});
        std::uniform_int_distribution<int32_t> cell(0, n - 1);
        for (int step = 0; step < 60; ++step) {
            const auto change = static_cast<Change>(draw(random));
            switch (change) {
            case Change::generation:
                ASSERT_NO_FATAL_FAILURE(generation(expected)) << "at step " << step;
                break;
            case Change::toggle:
                toggle(expected, cell(random), cell(random));
                break;
            case Change::seamToggle:
                // The first and last columns, which the copy repeats across the seam.
                toggle(expected, cell(random), step % 2 == 0 ? 0 : n - 1);
                break;
            case Change::newMap:
                initMap();
                expected = currentCells();
                break;
            case Change::load:
                load(expected, random, step % 3 == 0 ? 0.01 : 0.0);
                break;
            }
            ASSERT_EQ(currentCells(), expected)
                << "at step " << step << ", change " << static_cast<int>(change);
        }
    }
}

TEST(UpdateMapDifferential, MatchesThePlainRulesOnAMapLargerThanTheCaches) {
    // 2900 x 2900 cells of 4 bytes: 33.6 MB, more than the last-level cache the step assumes.
    const int32_t n = 2900;
    std::mt19937 random(6);
    MAPSIZE = n;
    initMap();
    Cells expected = currentCells();
    load(expected, random, 0.0);
    for (int g = 1; g <= 3; ++g) {
        ASSERT_NO_FATAL_FAILURE(generation(expected)) << "generation " << g;
        ASSERT_EQ(currentCells(), expected) << "after generation " << g;
        for (const int32_t col : {0, 1, n / 2, n - 1})
            toggle(expected, (col * 7 + g) % n, col);
    }
}

} // namespace
