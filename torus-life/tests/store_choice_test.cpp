// The choice between writing a generation back through the caches and streaming it: which way
// each generation takes, on a machine whose costs the test makes up, in milliseconds a
// generation, three times higher on the first generation after a switch and twice on the
// second, as the caches then hold what the other way left, and through the caches one and a half
// times higher on the third to the sixth, as the map wins its share of them back. Each case's
// sequence is worked out by hand from the rule: C through the caches, S streamed; first 12
// generations through the caches (the last 6 timed), then 8 streaming (the last 6 timed); the
// other way is tried again once a second has gone on generations of the way kept, and replaces
// it only when the median of its 6 timed costs is 5 % lower. A map larger than the last-level
// cache streams first, the caches tried only after a second, always with that margin.
#include "store_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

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

constexpr size_t megabyte = size_t{1} << 20;

// The ways the generations take, one letter each, when every generation writes 1000 words, on a
// machine whose last-level cache holds `lastLevelCache` bytes.
std::string ways(const StoreCase& c, size_t lastLevelCache) {
    StoreChoice choice;
    std::string taken;
    for (size_t g = 0; g < c.expected.size(); ++g) {
        const bool streamed = streamsNext(choice, c.bytes, lastLevelCache);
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
    const size_t large = 64 * megabyte;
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
        EXPECT_EQ(ways(c, 128 * megabyte), c.expected);
    }
}

TEST(StoreChoice, AMapLargerThanTheCacheStreamsFirst) {
    const size_t cache = 32 * megabyte, large = 64 * megabyte;
    const StoreCase cases[] = {
        {"streaming faster: from the start, the caches tried after 200 x 5 ms",
         large,
         {10, 5},
         {10, 5},
         0,
         -1,
         times('S', 200) + times('C', 12) + "SS"},
        {"the caches faster (few words written): they replace streaming after 100 x 10 ms and "
         "are kept",
         large,
         {5, 10},
         {5, 10},
         0,
         -1,
         times('S', 100) + times('C', 12) + times('C', 5)},
        {"the caches 4 % cheaper do not replace streaming, even at their first trial",
         large,
         {24, 25},
         {24, 25},
         0,
         -1,
         times('S', 40) + times('C', 12) + "SS"},
        {"a map of the cache's size is timed through the caches first",
         cache,
         {10, 5},
         {10, 5},
         0,
         -1,
         times('C', 12) + times('S', 8) + times('S', 3)},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ways(c, cache), c.expected);
    }
    SCOPED_TRACE("the cache's size unknown: the map is timed through the caches first");
    StoreCase unknown = cases[0];
    unknown.expected = times('C', 12) + times('S', 8) + times('S', 3);
    EXPECT_EQ(ways(unknown, 0), unknown.expected);
}

TEST(StoreChoice, AnotherMapSizeIsTimedAfresh) {
    StoreChoice choice;
    const size_t first = size_t{16} << 20, second = size_t{32} << 20;
    for (int g = 0; g < 20; ++g) {
        const bool streamed = streamsNext(choice, first, 128 * megabyte);
        noteGeneration(choice, streamed, streamed ? 1000 : 5000, 1000);
    }
    ASSERT_TRUE(streamsNext(choice, first, 128 * megabyte)) << "streaming was timed faster";
    std::string taken;
    for (int g = 0; g < 20; ++g) {
        const bool streamed = streamsNext(choice, second, 128 * megabyte);
        noteGeneration(choice, streamed, 1000, 1000);
        taken += streamed ? 'S' : 'C';
    }
    EXPECT_EQ(taken, times('C', 12) + times('S', 8));
}

// A generation that writes nothing back is not timed, and a way is judged by the median of the
// generations that were, however few: here four of the six judged through the caches write
// nothing, and the two timed, 10 ms each, decide against streaming's six.
TEST(StoreChoice, OnlyTheTimedGenerationsJudgeAWay) {
    const struct {
        const char* name;
        int64_t streamedMs; // the caches take 10 ms a generation
        std::string expected;
    } cases[] = {{"streaming at 5 ms wins", 5, times('C', 12) + times('S', 12)},
                 {"streaming at 12 ms loses", 12, times('C', 12) + times('S', 8) + times('C', 4)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreChoice choice;
        std::string taken;
        for (int g = 0; g < 24; ++g) {
            const bool streamed = streamsNext(choice, 64 * megabyte, 128 * megabyte);
            const uint64_t words = g >= 6 && g < 10 ? 0 : 1000;
            noteGeneration(choice, streamed, (streamed ? c.streamedMs : 10) * 1'000'000, words);
            taken += streamed ? 'S' : 'C';
        }
        EXPECT_EQ(taken, c.expected);
    }
}

TEST(StoreChoice, ReadsCacheSizes) {
    const struct {
        const char* text;
        size_t bytes;
    } sizes[] = {{"32768K", 32 * megabyte},
                 {"32768K\n", 32 * megabyte},
                 {"8M", 8 * megabyte},
                 {"1G", 1024 * megabyte},
                 {"512", 512},
                 {"", 0},
                 {"K", 0},
                 {"12Q", 0},
                 {"-5K", 0},
                 {"5 K", 0},
                 {"99999999999999999999K", 0},
                 {"18014398509481984K", 0}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(cacheSizeBytes(s.text), s.bytes);
    }
}

// A folder laid out as Linux's description of a processor's caches, made for the test.
class CacheFolder : public testing::Test {
  protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("store_choice_caches_" + std::to_string(testing::UnitTest::GetInstance()->random_seed()) +
         "_" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void writeCache(int index, const std::string& level, const std::string& size) {
        const auto cache = folder / ("index" + std::to_string(index));
        std::filesystem::create_directories(cache);
        std::ofstream(cache / "level") << level << "\n";
        std::ofstream(cache / "size") << size << "\n";
    }
};

TEST_F(CacheFolder, TheLastLevelCacheIsTheHighestLevel) {
    writeCache(0, "1", "32K");
    writeCache(1, "1", "32K");
    writeCache(2, "2", "1024K");
    writeCache(3, "3", "32768K");
    EXPECT_EQ(lastLevelCacheBytesIn(folder.string()), 32 * megabyte);
}

// Where the highest level has two caches, as a processor with only a first level has its data
// and its instructions' caches, the first listed counts: Linux lists a level's data cache first.
TEST_F(CacheFolder, OfTwoCachesAtTheHighestLevelTheFirstCounts) {
    writeCache(0, "1", "48K");
    writeCache(1, "1", "32K");
    EXPECT_EQ(lastLevelCacheBytesIn(folder.string()), 48 * size_t{1024});
}

TEST_F(CacheFolder, AnUnreadableCacheCountsAsAbsent) {
    writeCache(0, "1", "48K");
    writeCache(1, "2", "2048K");
    writeCache(2, "3", "plenty");
    writeCache(4, "4", "128M"); // after a gap: not in this processor's list
    EXPECT_EQ(lastLevelCacheBytesIn(folder.string()), 2 * megabyte);
    EXPECT_EQ(lastLevelCacheBytesIn((folder / "absent").string()), 0u);
}

} // namespace
