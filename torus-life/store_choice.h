// How a generation of the bit copy writes its changes back into a map of a megabyte or more:
// through the caches, or streamed to memory past them. Through the caches is faster while the
// map stays in the share of the last-level cache it gets from one generation to the next;
// beyond that each line written is first read from memory, and streaming it costs less. That
// share depends on what the machine's other cores are doing, so no size fixed in advance can
// tell: the two ways are timed in turn on the generations themselves, and the faster is kept,
// timed again every so many generations.
#pragma once

#include <cstddef>
#include <cstdint>

// What is known of the two ways for one map size: their last cost, in nanoseconds per word of
// 64 cells written back, negative while not yet timed.
struct StoreChoice {
    size_t bytes = 0;
    double cost[2] = {-1.0, -1.0}; // [0] through the caches, [1] streamed
    bool previousStreamed = false;
    uint64_t generations = 0;
};

// Smaller maps stay in a core's own caches whatever the other cores do: always written through
// them, and never timed.
inline constexpr size_t smallestTimedMap = size_t{1} << 20;

// Every this many generations, two are run the other way (the first only to leave the caches
// as that way leaves them, the second timed), so that a change in the machine's load is seen.
inline constexpr uint64_t generationsPerTiming = 64;

// Whether the next generation of a map of `bytes` bytes streams its stores.
bool streamsNext(StoreChoice& choice, size_t bytes);

// What that generation cost: how long it took and how many words it wrote back.
void noteGeneration(StoreChoice& choice, bool streamed, int64_t nanoseconds, uint64_t wordsWritten);
