// The generation step on the torus: wrap-around at edges and corners, the tiny maps where
// offsets reach the same cell more than once, and the stability flag.
#include "picture.h"
#include "utility.h"

#include <gtest/gtest.h>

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

} // namespace
