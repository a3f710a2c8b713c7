// The toroidal generation step: the plain neighbour count, and the generation, which runs on the
// map's bit copy (packed_map.cpp) and writes back into the map, under its lock, each run of 64
// cells of a row in which a cell changed, so a frame never shows a mix of two generations; the
// rows it writes are marked as changed_rows.h says, so a frame repaints only those.
#include "utility.h"

#include "changed_rows.h"
#include "map.h"
#include "packed_map.h"

#include <cstddef>
#include <mutex>

std::atomic<int32_t> stable{0};

// The tables say what the rule is; the generation only ever runs nextLive. They must agree for
// every count, so that neither can be edited alone.
static constexpr bool nextLiveFollowsTheTables() {
    for (size_t count = 0; count < surviveRule.size(); ++count)
        for (const uint64_t live : {uint64_t{0}, uint64_t{1}}) {
            const uint64_t next =
                nextLive<uint64_t>(count & 1, count >> 1 & 1, count >= 4, live) & 1;
            const int32_t rule = live != 0 ? surviveRule[count] : bornRule[count];
            if ((next != 0) != (rule != 0))
                return false;
        }
    return true;
}
static_assert(nextLiveFollowsTheTables(),
              "the generation's rule differs from surviveRule/bornRule");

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
    // The generation marks the rows it writes back, when it writes the map whose rows are
    // recorded.
    uint8_t* const marks = &grid == &map ? rowMarks(n) : nullptr;
    stable = stepPacked(grid, n, mapVersion, marks) ? 0 : 1;
    if (marks != nullptr)
        bumpMarkedVersion();
    else
        ++mapVersion;
}
