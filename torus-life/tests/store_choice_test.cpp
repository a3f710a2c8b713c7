// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, in milliseconds a
// generation, three times higher on the first generation after a switch and twice on the
// second, as the caches then hold what the other way left, and through the caches one and a half
// times higher on the third to the sixth, as the map wins its share of them back. Each case's
// sequence is worked out by hand from the rule: C through the caches, S streamed; first 12
// generations through the caches (the last 6 timed), then 8 streaming (the last 6 timed); the
// other way is tried again once a second has gone on generations of the way kept, and replaces
// it only when the median of its 6 timed costs is 5 % lower.
#include "store_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Costs {
    int64_t throughCache, streamed;
};

struct StoreCase {
    const char* name;
    size_t bytes;
    Costs before, after; // milliseconds a generation, before and from generation `change` on
    int change;
    int slowed; // a generation that something else slows fourfold, or -1
    std::string expected;
};

std::string times(char c, size_t count) {
    return std::string(count, c);
}

// The ways the generations take, one letter each, when every generation writes 1000 words.
std::string ways(const StoreCase& c) {
    StoreChoice choice;
    std::string taken;
    for (size_t g = 0; g < c.expected.size(); ++g) {
        const bool streamed = streamsNext(choice, c.bytes);
        const Costs& costs = static_cast<int>(g) < c.change ? c.before : c.after;
        int64_t microseconds = 1000 * (streamed ? costs.streamed : costs.throughCache);
        const char way = streamed ? 'S' : 'C';
        // How many generations this way ran just before, and whether another came before them.
        size_t since = 0;
        while (since < taken.size() && taken[taken.size() - 1 - since] == way)
            ++since;
        if (since < taken.size()) {
            if (since == 0)
                microseconds *= 3;
            else if (since == 1)
                microseconds *= 2;
            else if (!streamed && since <= 5)
                microseconds = microseconds * 3 / 2;
        }
        if (static_cast<int>(g) == c.slowed)
            microseconds *= 4;
        noteGeneration(choice, streamed, microseconds * 1000, 1000);
        taken += way;
    }
    return taken;
}

TEST(StoreChoice, KeepsTheFasterWayAndTimesBothAgain) {
    const size_t megabyte = size_t{1} << 20, large = 64 * megabyte;
    const std::string first = times('C', 12) + times('S', 8);
    const StoreCase cases[] = {
        {"a map under a megabyte is always written through the caches",
         megabyte - 1,
         {10, 1},
         {10, 1},
         0,
         -1,
         times('C', 120)},
        {"streaming faster: kept, the caches tried again after 200 x 5 ms",
         megabyte,
         {10, 5},
         {10, 5},
         0,
         -1,
         first + times('S', 200) + times('C', 12) + "SS"},
        {"caches faster: kept, streaming tried again after 15 + 10 + 4 x 7.5 + 189 x 5 ms",
         large,
         {5, 10},
         {5, 10},
         0,
         -1,
         first + times('C', 195) + times('S', 8) + times('C', 5)},
        {"one timed generation of the caches slowed to 20 ms: their median stays below "
         "streaming's 6 ms, where the mean would not",
         large,
         {5, 6},
         {5, 6},
         0,
         8,
         first + times('C', 195) + times('S', 8) + times('C', 5)},
        {"the first trial takes the cheaper way however close: streaming at 19 ms against the "
         "caches' 20, kept after 53 x 19 ms",
         large,
         {20, 19},
         {20, 19},
         0,
         -1,
         first + times('S', 53) + times('C', 12) + "SS"},
        {"the caches cheaper than streaming from 20 once they have won the map back: seen when "
         "they are tried again after 143 x 7 ms",
         large,
         {10, 5},
         {5, 7},
         20,
         -1,
         first + times('S', 143) + times('C', 12) + times('C', 3)},
        {"streaming 4 % cheaper from 20 does not replace the caches",
         large,
         {5, 10},
         {25, 24},
         20,
         -1,
         first + times('C', 35) + times('S', 8) + times('C', 3)},
        {"streaming 12 % cheaper from 20 replaces the caches",
         large,
         {5, 10},
         {25, 22},
         20,
         -1,
         first + times('C', 35) + times('S', 8) + times('S', 3)},
        {"the caches slower than streaming from 40: streaming from the trial after 15 + 10 + "
         "4 x 7.5 + 14 x 5 + 44 x 20 ms",
         large,
         {5, 10},
         {20, 10},
         40,
         -1,
         first + times('C', 64) + times('S', 8) + times('S', 6)},
        {"streaming faster from 40: seen when it is tried again after 15 + 10 + 4 x 7.5 + 14 x 5 + "
         "88 x 10 ms",
         large,
         {5, 10},
         {10, 5},
         40,
         -1,
         first + times('C', 108) + times('S', 8) + times('S', 3)},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ways(c), c.expected);
    }
}

TEST(StoreChoice, AnotherMapSizeIsTimedAfresh) {
    StoreChoice choice;
    const size_t first = size_t{16} << 20, second = size_t{32} << 20;
    for (int g = 0; g < 20; ++g) {
        const bool streamed = streamsNext(choice, first);
        noteGeneration(choice, streamed, streamed ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(streamsNext(choice, first)) << "streaming was timed faster";
    std::string taken;
    for (int g = 0; g < 20; ++g) {
        const bool streamed = streamsNext(choice, second);
        noteGeneration(choice, streamed, 1000, 1000);
        taken += streamed ? 'S' : 'C';
    }
    EXPECT_EQ(taken, times('C', 12) + times('S', 8));
}

} // namespace
