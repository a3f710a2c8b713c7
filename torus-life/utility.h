// One generation of Life on the torus: the top row touches the bottom row and the left column
// the right one. Knows nothing of the screen; the event thread calls it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

// Indexed by live-neighbour count: non-zero where a live cell survives, where a dead one is born.
// The generation computes with the rule written as bit logic (packed_map.h), which is checked
// against these tables when it is compiled.
inline constexpr std::array<int32_t, 9> surviveRule{0, 0, 1, 1, 0, 0, 0, 0, 0};
inline constexpr std::array<int32_t, 9> bornRule{0, 0, 0, 1, 0, 0, 0, 0, 0};

// 1 when the last generation left every cell as it was. Written by the event thread with the
// generation, read by the render thread for the notice.
extern std::atomic<int32_t> stable;

// Live neighbours of map[a][b] on the torus. On maps under 3 x 3 the wrapped offsets reach
// the same cell more than once, and each reach counts. updateMap does not call it: the
// generation counts 64 cells at a time on the bit copy.
int survivingNeighbors(int32_t a, int32_t b);

// Replaces `grid` (the program's map) by its next generation and sets `stable`.
void updateMap(std::vector<int32_t*>& grid);
