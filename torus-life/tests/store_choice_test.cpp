// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, in milliseconds a
// generation, three times higher on the first generation after a switch and twice on the
// second, as the caches then hold what the other way left. Each case's sequence is worked out by
// hand from the rule: C through the caches, S streamed; the other way is tried again once half a
// second has gone on generations of one way.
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
        int64_t milliseconds = streamed ? costs.streamed : costs.throughCache;
        const char way = streamed ? 'S' : 'C';
        if (g > 0 && taken[g - 1] != way)
            milliseconds *= 3;
        else if (g > 1 && taken[g - 2] != way)
            milliseconds *= 2;
        if (static_cast<int>(g) == c.slowed)
            milliseconds *= 4;
        noteGeneration(choice, streamed, milliseconds * 1'000'000, 1000);
        taken += way;
    }
    return taken;
}

TEST(StoreChoice, KeepsTheFasterWayAndTimesBothAgain) {
    const size_t megabyte = size_t{1} << 20, large = 64 * megabyte;
    const std::string first = "CCCCCC"
                              "SSSSSS";
    const StoreCase cases[] = {
        {"a map under a megabyte is always written through the caches",
         megabyte - 1,
         {10, 1},
         {10, 1},
         0,
         -1,
         times('C', 120)},
        {"streaming faster: kept, the caches tried again after 100 x 5 ms",
         megabyte,
         {10, 5},
         {10, 5},
         0,
         -1,
         first + times('S', 100) + times('C', 6) + "SS"},
        {"caches faster: kept, streaming tried again after 15 + 10 + 95 x 5 ms",
         large,
         {5, 10},
         {5, 10},
         0,
         -1,
         first + times('C', 97) + times('S', 6) + times('C', 5)},
        {"one generation slowed to 20 ms switches nothing",
         large,
         {5, 10},
         {5, 10},
         0,
         20,
         first + times('C', 94) + times('S', 6) + times('C', 8)},
        {"the caches slower than streaming from 40: streaming from the trial after 155 + 18 x 20 "
         "ms",
         large,
         {5, 10},
         {20, 10},
         40,
         -1,
         first + times('C', 46) + times('S', 6) + times('S', 6)},
        {"streaming faster from 40: seen when it is tried again",
         large,
         {5, 10},
         {10, 5},
         40,
         -1,
         first + times('C', 63) + times('S', 6) + times('S', 3)},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ways(c), c.expected);
    }
}

TEST(StoreChoice, AnotherMapSizeIsTimedAfresh) {
    StoreChoice choice;
    const size_t first = size_t{16} << 20, second = size_t{32} << 20;
    for (int g = 0; g < 14; ++g) {
        const bool streamed = streamsNext(choice, first);
        noteGeneration(choice, streamed, streamed ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(streamsNext(choice, first)) << "streaming was timed faster";
    std::string taken;
    for (int g = 0; g < 12; ++g) {
        const bool streamed = streamsNext(choice, second);
        noteGeneration(choice, streamed, 1000, 1000);
        taken += streamed ? 'S' : 'C';
    }
    EXPECT_EQ(taken, "CCCCCC"
                     "SSSSSS");
}

} // namespace
