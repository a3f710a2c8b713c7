// The toroidal generation step: the plain neighbour count, and the generation, which runs on the
// map's bit copy (packed_map.cpp) and writes back into the map, under its lock, each run of 64
// cells of a row in which a cell changed, so a frame never shows a mix of two generations.
#include "utility.h"

#include "map.h"
#include "packed_map.h"

#include <cstddef>
#include <mutex>

std::atomic<int32_t> stable{0};

// The wrap of the torus: the row or column `offset` steps from `index` on a map of side n.
static int32_t wrapped(int32_t index, int32_t offset, int32_t n) {
    return (index + offset + n) % n;
}

int survivingNeighbors(int32_t a, int32_t b) {
    const int32_t n = MAPSIZE;
    int count = 0;
    for (int32_t di = -1; di <= 1; ++di)
        for (int32_t dj = -1; dj <= 1; ++dj) {
            if (di == 0 && dj == 0)
                continue;
            const auto row = static_cast<size_t>(wrapped(a, di, n));
            if (map[row][wrapped(b, dj, n)] == 1)
                ++count;
        }
    return count;
}

void updateMap(std::vector<int32_t*>& grid) {
    const int32_t n = MAPSIZE;
    std::lock_guard lock(mapMutex);
    stable = stepPacked(grid, n) ? 0 : 1;
    ++mapVersion;
}
