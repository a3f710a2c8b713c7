// The toroidal generation step. A generation runs row by row over running sums: for each row,
// the sum of every cell with its left and right neighbours, so a cell's count is the three row
// sums of its column minus itself. The new cells are written straight into the map under its
// lock, so a frame never shows a mix of two generations.
#include "utility.h"

#include "map.h"

#include <algorithm>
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

namespace {

// Scratch rows kept from one generation to the next: the live cells of rows i and i + 1 as
// bytes with one wrapped cell on each side, and the row sums of rows i - 1 to i + 1 in a ring.
// The first and last rows' sums are kept apart: the last row needs the first one's old sums
// after the first row has been rewritten, and the first row needs the last one's.
struct Rows {
    int32_t size = -1;
    std::vector<uint8_t> padded[3];
    std::vector<uint8_t> sums[3];
    std::vector<uint8_t> firstSums, lastSums;

    void prepare(int32_t n) {
        if (n == size)
            return;
        const auto width = static_cast<size_t>(n);
        for (auto& row : padded)
            row.resize(width + 2);
        for (auto& row : sums)
            row.resize(width);
        firstSums.resize(width);
        lastSums.resize(width);
        size = n;
    }
    uint8_t* cells(int32_t i) { return padded[static_cast<size_t>(i % 3)].data(); }
    // Row sums of row i, for i from -1 (the last row, wrapped) to n (the first row, wrapped).
    uint8_t* rowSums(int32_t i) {
        if (i < 0)
            return lastSums.data();
        if (i >= size)
            return firstSums.data();
        return sums[static_cast<size_t>(i % 3)].data();
    }
};

Rows rows;

// Copies which cells of `row` are live (exactly 1) into `padded`, with the wrapped neighbours
// of the first and last cells on either side. Returns whether the row holds only 0 and 1.
[[gnu::always_inline]] inline bool copyLive(const int32_t* __restrict row,
                                            uint8_t* __restrict padded, int32_t n) {
    int32_t bits = 0;
    for (int32_t col = 0; col < n; ++col) {
        bits |= row[col];
        padded[col + 1] = row[col] == 1 ? 1 : 0;
    }
    padded[0] = padded[wrapped(0, -1, n) + 1];
    padded[n + 1] = padded[wrapped(n - 1, 1, n) + 1];
    return (bits & ~1) == 0;
}

[[gnu::always_inline]] inline void sumRow(const uint8_t* __restrict padded,
                                          uint8_t* __restrict sums, int32_t n) {
    for (int32_t col = 0; col < n; ++col)
        sums[col] = static_cast<uint8_t>(padded[col] + padded[col + 1] + padded[col + 2]);
}

[[gnu::always_inline]] inline bool sumRowOf(const int32_t* row, int32_t i, uint8_t* sums,
                                            int32_t n) {
    const bool binary = copyLive(row, rows.cells(i), n);
    sumRow(rows.cells(i), sums, n);
    return binary;
}

// A cell is live next when (count | itself) is 3: a count of 3 for a dead cell, 2 or 3 for a
// live one, as the rule tables say. Returns whether any cell that held 0 or 1 changed.
[[gnu::always_inline]] inline bool stepRow(int32_t* __restrict row, const uint8_t* __restrict live,
                                           const uint8_t* __restrict above,
                                           const uint8_t* __restrict middle,
                                           const uint8_t* __restrict below, int32_t n) {
    uint8_t changes = 0;
    for (int32_t col = 0; col < n; ++col) {
        const uint8_t self = live[col];
        const auto count = static_cast<uint8_t>(above[col] + middle[col] + below[col] - self);
        const uint8_t next = (count | self) == 3 ? 1 : 0;
        changes |= static_cast<uint8_t>(self ^ next);
        row[col] = next;
    }
    return changes != 0;
}

// Returns whether the generation changed any cell. A cell holding neither 0 nor 1 always
// changes, since every new cell is 0 or 1. Built twice, for AVX2 and for the baseline, and
// picked once by the processor at load time, except under ThreadSanitizer: the picking runs while
// the program is being loaded, before that sanitizer's runtime is ready, and would crash it.
#if defined(__SANITIZE_THREAD__)
#define PICKED_AT_LOAD_TIME
#else
#define PICKED_AT_LOAD_TIME __attribute__((target_clones("avx2", "default")))
#endif
PICKED_AT_LOAD_TIME bool stepAll(std::vector<int32_t*>& grid, int32_t n) {
    bool binary = sumRowOf(grid[static_cast<size_t>(n - 1)], n - 1, rows.lastSums.data(), n);
    binary &= sumRowOf(grid[0], 0, rows.rowSums(0), n);
    std::copy_n(rows.rowSums(0), n, rows.firstSums.data());
    bool changed = false;
    for (int32_t i = 0; i < n; ++i) {
        if (i + 1 < n)
            binary &= sumRowOf(grid[static_cast<size_t>(i + 1)], i + 1, rows.rowSums(i + 1), n);
        changed |= stepRow(grid[static_cast<size_t>(i)], rows.cells(i) + 1, rows.rowSums(i - 1),
                           rows.rowSums(i), rows.rowSums(i + 1), n);
    }
    return changed || !binary;
}

} // namespace

void updateMap(std::vector<int32_t*>& grid) {
    const int32_t n = MAPSIZE;
    std::lock_guard lock(mapMutex);
    rows.prepare(n);
    stable = stepAll(grid, n) ? 0 : 1;
    ++mapVersion;
}
