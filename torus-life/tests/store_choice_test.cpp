// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, per word written and
// higher on the first generation after a switch, as the caches then hold what the other way
// left. Each case's sequence is worked out by hand: C through the caches, S streamed.
#include "store_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Costs {
    double throughCache, streamed;
};

struct StoreCase {
    const char* name;
    size_t bytes;
    Costs before, after; // nanoseconds per word, before and from generation `change` on
    int change;
    std::string expected;
};

std::string times(char c, size_t count) {
    return std::string(count, c);
}

// The ways the generations take, one letter each, when every generation writes 1000 words.
std::string ways(const StoreCase& c) {
    StoreChoice choice;
    std::string taken;
    bool previous = false;
    for (size_t g = 0; g < c.expected.size(); ++g) {
        const bool streamed = streamsNext(choice, c.bytes);
        const Costs& costs = static_cast<int>(g) < c.change ? c.before : c.after;
        double cost = streamed ? costs.streamed : costs.throughCache;
        if (g > 0 && streamed != previous)
            cost *= 100;
        noteGeneration(choice, streamed, static_cast<int64_t>(cost * 1000), 1000);
        taken += streamed ? 'S' : 'C';
        previous = streamed;
    }
    return taken;
}

TEST(StoreChoice, KeepsTheFasterWayAndTimesBothAgain) {
    const size_t megabyte = size_t{1} << 20, large = 64 * megabyte;
    const StoreCase cases[] = {
        {"a map under a megabyte is always written through the caches",
         megabyte - 1,
         {10, 1},
         {10, 1},
         0,
         times('C', 70)},
        {"streaming faster: both timed, streaming kept, the caches tried again at 66",
         megabyte,
         {10, 5},
         {10, 5},
         0,
         "CCSS" + times('S', 62) + "CC" + "SS"},
        {"caches faster: both timed, the caches kept, streaming tried again at 66",
         large,
         {5, 10},
         {5, 10},
         0,
         "CCSS" + times('C', 62) + "SS" + "CC"},
        {"streaming becomes faster at 40: seen when it is tried again",
         large,
         {5, 10},
         {10, 5},
         40,
         "CCSS" + times('C', 62) + "SS" + "SS"},
        {"the caches become slower than streaming was at 40: streaming from 41",
         large,
         {5, 10},
         {20, 10},
         40,
         "CCSS" + times('C', 37) + times('S', 25) + "CC" + "SS"},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ways(c), c.expected);
    }
}

TEST(StoreChoice, AnotherMapSizeIsTimedAfresh) {
    StoreChoice choice;
    const size_t first = size_t{16} << 20, second = size_t{32} << 20;
    for (int g = 0; g < 10; ++g) {
        const bool streamed = streamsNext(choice, first);
        noteGeneration(choice, streamed, streamed ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(streamsNext(choice, first)) << "streaming was timed faster";
    std::string taken;
    for (int g = 0; g < 4; ++g) {
        const bool streamed = streamsNext(choice, second);
        noteGeneration(choice, streamed, 1000, 1000);
        taken += streamed ? 'S' : 'C';
    }
    EXPECT_EQ(taken, "CCSS");
}

} // namespace
