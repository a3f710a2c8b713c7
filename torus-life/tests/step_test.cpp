// The generation step on the torus: wrap-around at edges and corners, the tiny maps where
// offsets reach the same cell more than once, the stability flag, and the record of the rows
// each change wrote, which the frames trust to repaint those rows alone.
#include "changed_rows.h"
#include "map.h"
#include "picture.h"
#include "utility.h"

#include <gtest/gtest.h>

#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StepCase {
    const char* name;
    Picture before;
    int generations;
    Picture after;
    int32_t stable;
};

const StepCase stepCases[] = {
    {"blinker crosses the left edge",
     {".....", "O....", "O....", "O....", "....."},
     1,
     {".....", ".....", "OO..O", ".....", "....."},
     0},
    {"blinker comes back after two generations",
     {".....", "O....", "O....", "O....", "....."},
     2,
     {".....", "O....", "O....", "O....", "....."},
     0},
    {"glider crosses the bottom-right corner",
     {".....", ".....", "...O.", "....O", "..OOO"},
     4,
     {"O..OO", ".....", ".....", "....O", "O...."},
     0},
    {"glider returns to its start after 4 x MAPSIZE generations",
     {".O......", "..O.....", "OOO.....", "........", "........", "........", "........",
      "........"},
     32,
     {".O......", "..O.....", "OOO.....", "........", "........", "........", "........",
      "........"},
     0},
    {"block is a still life",
     {"....", ".OO.", ".OO.", "...."},
     1,
     {"....", ".OO.", ".OO.", "...."},
     1},
    {"full 2 x 2 map dies, each cell counting 8", {"OO", "OO"}, 1, {"..", ".."}, 0},
    {"single cell on a 2 x 2 map dies", {"O.", ".."}, 1, {"..", ".."}, 0},
    {"live 1 x 1 cell counts itself 8 times and dies", {"O"}, 1, {"."}, 0},
    {"dead 1 x 1 cell stays dead", {"."}, 1, {"."}, 1},
    {"empty map stays empty", {"...", "...", "..."}, 1, {"...", "...", "..."}, 1},
};

TEST(Step, Cases) {
    for (const StepCase& c : stepCases) {
        SCOPED_TRACE(c.name);
        loadPicture(c.before);
        stable = 1 - c.stable;
        for (int i = 0; i < c.generations; ++i)
            updateMap(map);
        EXPECT_EQ(currentPicture(), c.after);
        EXPECT_EQ(stable, c.stable);
    }
}

struct CountCase {
    const char* name;
    Picture map;
    int32_t row, col;
    int expected;
};

const CountCase countCases[] = {
    {"corner cell sees the three other corners", {"O..O", "....", "....", "O..O"}, 0, 0, 3},
    {"2 x 2 diagonal is reached four times", {"..", ".O"}, 0, 0, 4},
    {"2 x 2 side cells are reached twice each", {".O", "O."}, 0, 0, 4},
    {"1 x 1 live cell is its own eight neighbours", {"O"}, 0, 0, 8},
};

TEST(Step, NeighbourCountsWrap) {
    for (const CountCase& c : countCases) {
        SCOPED_TRACE(c.name);
        loadPicture(c.map);
        EXPECT_EQ(survivingNeighbors(c.row, c.col), c.expected);
    }
}

TEST(Step, StableSurvivesTogglesUntilTheNextChangingGeneration) {
    loadPicture({".....", ".OO..", ".OO..", ".....", "....."});
    stable = 0;
    updateMap(map);
    ASSERT_EQ(stable, 1);
    toggleCell(4, 4);
    EXPECT_EQ(stable, 1) << "a toggle leaves the flag alone";
    updateMap(map);
    EXPECT_EQ(stable, 0) << "the lone cell dies, so this generation changed something";
    EXPECT_EQ(currentPicture(), (Picture{".....", ".OO..", ".OO..", ".....", "....."}));
}

// The rows in which `a` and `b` differ, one entry a row.
std::vector<uint8_t> rowsThatDiffer(const Picture& a, const Picture& b) {
    std::vector<uint8_t> differ;
    for (size_t row = 0; row < a.size(); ++row)
        differ.push_back(a[row] != b[row] ? 1 : 0);
    return differ;
}

Picture soup(size_t n, unsigned seed, double density) {
    std::mt19937 random(seed);
    std::bernoulli_distribution live(density);
    Picture p(n, std::string(n, '.'));
    for (auto& row : p)
        for (auto& c : row)
            c = live(random) ? 'O' : '.';
    return p;
}

// Each step case's first picture, and maps wider than a word of 64 cells, some rows of which
// change and some not: one generation marks exactly the rows it changed.
TEST(ChangedRows, AGenerationMarksTheRowsItChanged) {
    std::vector<std::pair<std::string, Picture>> maps;
    for (const StepCase& c : stepCases)
        maps.emplace_back(c.name, c.before);
    maps.emplace_back("a sparse 200 x 200 soup", soup(200, 3, 0.01));
    maps.emplace_back("a dense 130 x 130 soup", soup(130, 4, 0.35));
    Picture blinker(150, std::string(150, '.'));
    blinker[70][149] = blinker[71][149] = blinker[72][149] = 'O';
    maps.emplace_back("a blinker across the seam of a 150 x 150 map", blinker);
    for (const auto& [name, before] : maps) {
        SCOPED_TRACE(name);
        loadPicture(before);
        takeChangedRows();
        updateMap(map);
        EXPECT_EQ(changedRows.rows, rowsThatDiffer(before, currentPicture()));
        EXPECT_EQ(changedRows.to, mapVersion) << "the record accounts for the generation";
        // A second generation adds its rows to those of the first.
        const Picture once = currentPicture();
        const std::vector<uint8_t> first = changedRows.rows;
        updateMap(map);
        const std::vector<uint8_t> second = rowsThatDiffer(once, currentPicture());
        for (size_t row = 0; row < first.size(); ++row)
            EXPECT_EQ(changedRows.rows[row], first[row] | second[row]) << "row " << row;
        EXPECT_EQ(changedRows.to, mapVersion);
    }
}

TEST(ChangedRows, TogglesMarkTheirRows) {
    loadPicture(soup(70, 5, 0.3));
    takeChangedRows();
    toggleCell(0, 69);
    toggleCell(41, 3);
    toggleCell(69, 0);
    std::vector<uint8_t> toggled(70, 0);
    toggled[0] = toggled[41] = toggled[69] = 1;
    EXPECT_EQ(changedRows.rows, toggled);
    EXPECT_EQ(changedRows.to, mapVersion);
}

// A map made anew, or cells written straight into it, move the version on without the record:
// from then on the record no longer accounts for the map, whatever is marked after.
TEST(ChangedRows, AChangeMadeAnyOtherWayLeavesTheRecordBehind) {
    loadPicture(soup(70, 6, 0.3));
    takeChangedRows();
    const uint64_t recorded = changedRows.to;
    {
        std::lock_guard lock(mapMutex);
        map[10][10] = 1 - map[10][10];
        ++mapVersion;
    }
    toggleCell(20, 20);
    updateMap(map);
    EXPECT_EQ(changedRows.to, recorded);
    EXPECT_NE(changedRows.to, mapVersion);
    takeChangedRows();
    MAPSIZE = 70;
    initMap();
    EXPECT_NE(changedRows.to, mapVersion) << "a cleared map is not a few changed rows";
    EXPECT_EQ(changedRows.rows.size(), size_t{70});
}

} // namespace
