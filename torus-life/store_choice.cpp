// The timing of the two ways a generation writes back, and the choice between them. A way is
// timed only on a generation that follows one of its own kind, since the first generation after
// a switch pays for the caches as the other way left them.
#include "store_choice.h"

namespace {

bool streamingIsFaster(const StoreChoice& choice) {
    return choice.cost[1] >= 0 && (choice.cost[0] < 0 || choice.cost[1] < choice.cost[0]);
}

} // namespace

bool streamsNext(StoreChoice& choice, size_t bytes) {
    if (bytes < smallestTimedMap)
        return false;
    if (bytes != choice.bytes)
        choice = StoreChoice{bytes};
    // The first two generations time the caches, the next two streaming, and so on every period.
    const uint64_t rank = choice.generations % generationsPerTiming;
    const bool trial = rank == 2 || rank == 3;
    return streamingIsFaster(choice) != trial;
}

void noteGeneration(StoreChoice& choice, bool streamed, int64_t nanoseconds,
                    uint64_t wordsWritten) {
    if (choice.generations > 0 && streamed == choice.previousStreamed && wordsWritten > 0)
        choice.cost[streamed ? 1 : 0] =
            static_cast<double>(nanoseconds) / static_cast<double>(wordsWritten);
    choice.previousStreamed = streamed;
    ++choice.generations;
}
