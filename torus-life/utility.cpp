// The toroidal generation step. Counts are taken on the map as it was; the new generation is
// built in a scratch grid and copied in under the map's lock, so a frame never shows a mix of
// two generations.
#include "utility.h"

#include "map.h"

std::atomic<int32_t> stable{0};

// The wrap of the torus lives here and only here.
static int countNeighbors(const std::vector<int32_t*>& grid, int32_t n, int32_t a, int32_t b) {
    int count = 0;
    for (int32_t di = -1; di <= 1; ++di)
        for (int32_t dj = -1; dj <= 1; ++dj) {
            if (di == 0 && dj == 0)
                continue;
            const auto row = static_cast<size_t>((a + di + n) % n);
            if (grid[row][(b + dj + n) % n] == 1)
                ++count;
        }
    return count;
}

int survivingNeighbors(int32_t a, int32_t b) {
    return countNeighbors(map, MAPSIZE, a, b);
}

void updateMap(std::vector<int32_t*>& grid) {
    const int32_t n = MAPSIZE;
    const auto width = static_cast<size_t>(n);
    std::vector<int32_t> next(width * width);
    for (int32_t row = 0; row < n; ++row)
        for (int32_t col = 0; col < n; ++col) {
            const auto count = static_cast<size_t>(countNeighbors(grid, n, row, col));
            const bool live = grid[static_cast<size_t>(row)][col] == 1;
            const int32_t rule = live ? surviveRule[count] : bornRule[count];
            next[static_cast<size_t>(row) * width + static_cast<size_t>(col)] = rule != 0 ? 1 : 0;
        }

    bool unchanged = true;
    std::lock_guard lock(mapMutex);
    for (size_t row = 0; row < width; ++row)
        for (size_t col = 0; col < width; ++col) {
            int32_t& cell = grid[row][col];
            unchanged = unchanged && cell == next[row * width + col];
            cell = next[row * width + col];
        }
    stable = unchanged ? 1 : 0;
}
