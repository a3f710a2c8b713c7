// updateMap against the rules written out plainly (reference_rules.h), on many random maps of
// sides 1 to 70 (the 1 x 1 and 2 x 2 maps, whose offsets reach the same cell several times,
// among them) and a few beyond, not multiples of the 64-cell word, over several generations,
// comparing every cell and the stable flag. Then random sequences of every way the cells
// change between generations (toggles, a new map, cells written and announced through
// mapVersion), which the bit copy must follow or be told of, and maps of several megabytes,
// where the generation times its two ways of writing back and switches between them. Each runs
// on every way the generation can take: the processor's widest instructions and the baseline,
// with either way of writing back pinned or the one timed faster.
#include "changed_rows.h"
#include "map.h"
#include "packed_map.h"
#include "reference_rules.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <vector>

namespace {

struct Path {
    const char* name;
    Instructions instructions;
    Stores stores;
};

const Path paths[] = {
    {"widest instructions, the faster stores", Instructions::widest, Stores::fastest},
    {"widest instructions, through the caches", Instructions::widest, Stores::throughCache},
    {"widest instructions, streamed", Instructions::widest, Stores::streamed},
    {"baseline instructions, the faster stores", Instructions::baseline, Stores::fastest},
    {"baseline instructions, through the caches", Instructions::baseline, Stores::throughCache},
    {"baseline instructions, streamed", Instructions::baseline, Stores::streamed},
};

// Each test pins the paths itself and leaves the program's own choice behind it.
class UpdateMapDifferential : public ::testing::Test {
  protected:
    void TearDown() override { pinPackedPath(Instructions::widest, Stores::fastest); }
};

using Cells = std::vector<std::vector<int32_t>>; // [row][col]

Cells currentCells() {
    const auto n = static_cast<size_t>(MAPSIZE.load());
    Cells cells(n, std::vector<int32_t>(n));
    for (size_t row = 0; row < n; ++row)
        for (size_t col = 0; col < n; ++col)
            cells[row][col] = map[row][col];
    return cells;
}

// Rows of a map of side n, at most 64, that start 16 bytes past a cache line: aligned as
// vectors are, but not as the streamed stores' whole lines would need.
std::vector<int32_t*> misalignedRows(std::vector<int32_t>& cells, int32_t n) {
    cells.assign(static_cast<size_t>(n) * 64 + 32, 0);
    const auto address = reinterpret_cast<uintptr_t>(cells.data());
    int32_t* first = cells.data() + (64 - address % 64) % 64 / 4 + 4;
    std::vector<int32_t*> rows;
    for (int32_t row = 0; row < n; ++row)
        rows.push_back(first + 64 * row);
    return rows;
}

// Every way pinned is the way that runs, which the cells alone cannot tell, as every way gives
// the same: the widest instructions are AVX2's where the processor has them, and the stores
// stream only where pinned to, on x86-64, in a map whose rows start on cache lines.
TEST_F(UpdateMapDifferential, EachPinnedPathIsThePathThatRuns) {
#if defined(__x86_64__)
    const bool avx2 = __builtin_cpu_supports("avx2"), streams = true;
#else
    const bool avx2 = false, streams = false;
#endif
    constexpr int32_t n = 50;
    for (const bool aligned : {true, false})
        for (const Path& path : paths) {
            SCOPED_TRACE(::testing::Message()
                         << path.name << (aligned ? "" : ", rows off their cache lines"));
            pinPackedPath(path.instructions, path.stores);
            MAPSIZE = n;
            initMap();
            std::vector<int32_t> cells;
            std::vector<int32_t*> rows = aligned ? map : misalignedRows(cells, n);
            rows[0][1] = rows[1][2] = rows[2][0] = rows[2][1] = rows[2][2] = 1;
            ++mapVersion;
            updateMap(rows);
            EXPECT_EQ(rows[1][0] + rows[1][2] + rows[2][1] + rows[2][2] + rows[3][1], 5);
            const PackedPath taken = lastPackedPath();
            EXPECT_EQ(taken.avx2, avx2 && path.instructions == Instructions::widest);
            EXPECT_EQ(taken.streamed, streams && aligned && path.stores == Stores::streamed);
        }
}

TEST_F(UpdateMapDifferential, MatchesThePlainRulesOnRandomMaps) {
    std::mt19937 random(2);
    int stableSeen = 0, changingSeen = 0;
    std::vector<int32_t> sides;
    for (int32_t n = 1; n <= 70; ++n)
        sides.push_back(n);
    for (const int32_t n : {127, 128, 129, 200})
        sides.push_back(n);
    for (const Path& path : paths) {
        pinPackedPath(path.instructions, path.stores);
        for (const double density : {0.35, 0.1}) {
            for (const int32_t n : sides) {
                SCOPED_TRACE(::testing::Message()
                             << path.name << ", side " << n << ", density " << density);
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
    }
    EXPECT_GT(stableSeen, 0) << "no map settled, so the stable flag was never compared at 1";
    EXPECT_GT(changingSeen, 0);
}

// Writes a soup into the map, as a test may, and bumps mapVersion as every writer of the map
// does.
void load(Cells& expected, std::mt19937& random) {
    std::bernoulli_distribution live(0.35);
    std::lock_guard lock(mapMutex);
    for (size_t row = 0; row < expected.size(); ++row)
        for (size_t col = 0; col < expected.size(); ++col) {
            const int32_t v = live(random) ? 1 : 0;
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

TEST_F(UpdateMapDifferential, FollowsEveryChangeBetweenGenerations) {
    std::mt19937 random(5);
    for (const Path& path : paths) {
        pinPackedPath(path.instructions, path.stores);
        for (const int32_t n : {1, 2, 3, 5, 63, 64, 65, 100, 130}) {
            SCOPED_TRACE(::testing::Message() << path.name << ", side " << n);
            MAPSIZE = n;
            initMap();
            Cells expected = currentCells();
            load(expected, random);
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
                    load(expected, random);
                    break;
                }
                ASSERT_EQ(currentCells(), expected)
                    << "at step " << step << ", change " << static_cast<int>(change);
            }
        }
    }
}

TEST_F(UpdateMapDifferential, MatchesThePlainRulesWhileSwitchingStores) {
    // Maps of 1.4 and 4.8 MB: the generation times both ways of writing back in its first twelve
    // generations and then runs the faster, whichever it is. Each toggle in between lands on
    // the first or last column, or inside a run of 64 cells.
    std::mt19937 random(6);
    for (const Instructions instructions : {Instructions::widest, Instructions::baseline})
        for (const int32_t n : {600, 1100}) {
            SCOPED_TRACE(::testing::Message()
                         << (instructions == Instructions::widest ? "widest" : "baseline")
                         << " instructions, side " << n);
            pinPackedPath(instructions, Stores::fastest);
            MAPSIZE = n;
            initMap();
            Cells expected = currentCells();
            load(expected, random);
            for (int g = 1; g <= 14; ++g) {
                ASSERT_NO_FATAL_FAILURE(generation(expected)) << "generation " << g;
                ASSERT_EQ(currentCells(), expected) << "after generation " << g;
                for (const int32_t col : {0, 1, n / 2, n - 1})
                    toggle(expected, (col * 7 + g) % n, col);
            }
        }
}

} // namespace
