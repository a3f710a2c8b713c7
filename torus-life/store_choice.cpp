// The timing of the two ways a generation writes back, and the choice between them. A way is
// timed only on a generation that follows a few of its own kind, since the first generations
// after a switch pay for the caches as the other way left them; and it is judged by the median
// of its last few timed generations, which a generation slowed by another core's burst of
// memory traffic does not move.
#include "store_choice.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <limits>
#include <vector>

namespace {

int untimed(bool streamed) {
    return streamed ? untimedStreamed : untimedThroughCache;
}

// The generations a way runs when it is tried: those left untimed, then those judged.
int trialGenerations(bool streamed) {
    return untimed(streamed) + judgedGenerations;
}

// The median of the last timed costs of a way, or a negative value while it has none.
double cost(const StoreChoice& choice, bool streamed) {
    const int way = streamed ? 1 : 0, timed = choice.timed[way];
    if (timed == 0)
        return -1.0;
    std::vector<double> sorted(choice.costs[way] + judgedGenerations - timed,
                               choice.costs[way] + judgedGenerations);
    std::sort(sorted.begin(), sorted.end());
    return (sorted[static_cast<size_t>(timed - 1) / 2] + sorted[static_cast<size_t>(timed) / 2]) /
           2;
}

// The way kept after a trial: the cheaper after the first, and after the others the way that
// was kept unless the other costs clearly less.
bool favouriteAfterTheTrial(const StoreChoice& choice) {
    const double favourite = cost(choice, choice.favouriteStreamed),
                 other = cost(choice, !choice.favouriteStreamed);
    if (favourite < 0 || other < 0)
        return choice.favouriteStreamed;
    const bool firstTrial = !choice.largerThanTheCache &&
                            choice.generations < static_cast<uint64_t>(trialGenerations(true) +
                                                                       trialGenerations(false));
    const double bar = firstTrial ? favourite : favourite * (1 - marginToSwitch);
    return other < bar ? !choice.favouriteStreamed : choice.favouriteStreamed;
}

} // namespace

bool streamsNext(StoreChoice& choice, size_t bytes, size_t lastLevelCache) {
    if (bytes < smallestTimedMap)
        return false;
    if (bytes != choice.bytes) {
        choice = StoreChoice{bytes};
        choice.largerThanTheCache = lastLevelCache > 0 && bytes > lastLevelCache;
        choice.favouriteStreamed = choice.largerThanTheCache;
    }
    // A map the caches may hold goes through them first, and streams right after.
    const bool firstTrialStarts =
        !choice.largerThanTheCache &&
        choice.generations == static_cast<uint64_t>(trialGenerations(false));
    if (choice.trialLeft == 0 &&
        (firstTrialStarts || choice.sinceTheTrial >= nanosecondsBetweenTrials)) {
        choice.trialLeft = trialGenerations(!choice.favouriteStreamed);
        choice.sinceTheTrial = 0;
    }
    return choice.favouriteStreamed != (choice.trialLeft > 0);
}

void noteGeneration(StoreChoice& choice, bool streamed, int64_t nanoseconds,
                    uint64_t wordsWritten) {
    choice.sameWay =
        choice.generations > 0 && streamed == choice.previousStreamed ? choice.sameWay + 1 : 0;
    if (choice.sameWay >= untimed(streamed) && wordsWritten > 0) {
        const int way = streamed ? 1 : 0;
        double* last = choice.costs[way];
        std::copy(last + 1, last + judgedGenerations, last);
        last[judgedGenerations - 1] =
            static_cast<double>(nanoseconds) / static_cast<double>(wordsWritten);
        choice.timed[way] = std::min(choice.timed[way] + 1, judgedGenerations);
    }
    if (choice.trialLeft > 0 && --choice.trialLeft == 0)
        choice.favouriteStreamed = favouriteAfterTheTrial(choice);
    else if (choice.trialLeft == 0)
        choice.sinceTheTrial += nanoseconds;
    choice.previousStreamed = streamed;
    ++choice.generations;
}

size_t cacheSizeBytes(const std::string& text) {
    size_t bytes = 0, i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const auto digit = static_cast<size_t>(text[i] - '0');
        if (bytes > (std::numeric_limits<size_t>::max() - digit) / 10)
            return 0;
        bytes = bytes * 10 + digit;
    }
    size_t unit = 1;
    if (i < text.size() && (text[i] == 'K' || text[i] == 'M' || text[i] == 'G')) {
        unit = size_t{1} << (text[i] == 'K' ? 10 : text[i] == 'M' ? 20 : 30);
        ++i;
    }
    if (i == 0 || text.find_first_not_of('\n', i) != std::string::npos ||
        bytes > std::numeric_limits<size_t>::max() / unit)
        return 0;
    return bytes * unit;
}

size_t lastLevelCacheBytesIn(const std::string& folder) {
    size_t bytes = 0;
    int highestLevel = 0;
    // The caches are index0, index1, ... with no gap.
    for (int i = 0;; ++i) {
        const std::string cache = folder + "/index" + std::to_string(i) + "/";
        std::ifstream levelFile(cache + "level"), sizeFile(cache + "size");
        int level = 0;
        std::string size;
        if (!(levelFile >> level) || !std::getline(sizeFile, size))
            return bytes;
        if (level > highestLevel && cacheSizeBytes(size) > 0) {
            highestLevel = level;
            bytes = cacheSizeBytes(size);
        }
    }
}

size_t lastLevelCacheBytes() {
    static const size_t bytes = lastLevelCacheBytesIn("/sys/devices/system/cpu/cpu0/cache");
    return bytes;
}
