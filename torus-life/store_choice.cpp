// The timing of the two ways a generation writes back, and the choice between them. A way is
// timed only on a generation that follows two of its own kind, since the first generations
// after a switch pay for the caches as the other way left them (measured: two, on a loaded
// machine); and it is judged by the mean of its last few timed generations, whose costs vary by
// a third from one to the next on a machine whose other cores load the memory.
#include "store_choice.h"

#include <algorithm>

namespace {

// The mean of the last timed costs of a way, or a negative value while it has none.
double cost(const StoreChoice& choice, bool streamed) {
    const int way = streamed ? 1 : 0, timed = choice.timed[way];
    if (timed == 0)
        return -1.0;
    double sum = 0;
    for (int i = judgedGenerations - timed; i < judgedGenerations; ++i)
        sum += choice.costs[way][i];
    return sum / timed;
}

bool streamingIsFaster(const StoreChoice& choice) {
    const double throughCache = cost(choice, false), streamed = cost(choice, true);
    return streamed >= 0 && throughCache >= 0 && streamed < throughCache;
}

} // namespace

bool streamsNext(StoreChoice& choice, size_t bytes) {
    if (bytes < smallestTimedMap)
        return false;
    if (bytes != choice.bytes)
        choice = StoreChoice{bytes};
    // The first generations time the caches, as many after them streaming.
    if (choice.trialLeft == 0 && (choice.generations == generationsPerTrial ||
                                  choice.sinceTheTrial >= nanosecondsBetweenTrials)) {
        choice.trialLeft = generationsPerTrial;
        choice.sinceTheTrial = 0;
    }
    return choice.favouriteStreamed != (choice.trialLeft > 0);
}

void noteGeneration(StoreChoice& choice, bool streamed, int64_t nanoseconds,
                    uint64_t wordsWritten) {
    choice.sameWay =
        choice.generations > 0 && streamed == choice.previousStreamed ? choice.sameWay + 1 : 0;
    if (choice.sameWay >= 2 && wordsWritten > 0) {
        const int way = streamed ? 1 : 0;
        double* last = choice.costs[way];
        std::copy(last + 1, last + judgedGenerations, last);
        last[judgedGenerations - 1] =
            static_cast<double>(nanoseconds) / static_cast<double>(wordsWritten);
        choice.timed[way] = std::min(choice.timed[way] + 1, judgedGenerations);
    }
    if (choice.trialLeft > 0 && --choice.trialLeft == 0)
        choice.favouriteStreamed = streamingIsFaster(choice);
    else if (choice.trialLeft == 0)
        choice.sinceTheTrial += nanoseconds;
    choice.previousStreamed = streamed;
    ++choice.generations;
}
