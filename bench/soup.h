// Seeded random soups for the benchmarks: every run times the same worlds.
#pragma once

#include <cstdint>
#include <random>

// How many generations of a soup the step benchmarks time, from the soup on: the span over
// which bench/against_bgolly.sh compares them with bgolly.
inline constexpr int soupGenerations = 100;

// Calls `set(i, j, value)` for every cell of an n x n world, 35 % of them live.
template <class Set> void fillSoup(std::int32_t n, Set set) {
    std::mt19937 random(20261220);
    std::bernoulli_distribution live(0.35);
    for (std::int32_t i = 0; i < n; ++i)
        for (std::int32_t j = 0; j < n; ++j)
            set(i, j, live(random) ? 1 : 0);
}
