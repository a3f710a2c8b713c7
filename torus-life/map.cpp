// The map store: one contiguous block of cells with a row-pointer index over it, made when the
// game starts, and the text of its file (safe_save.cpp puts that text on disk). Kept free of
// SDL so the rules and the file format can be built and tested on their own.
#include "map.h"

#include "changed_rows.h"
#include "packed_map.h"
#include "safe_save.h"

#include <charconv>

std::atomic<int32_t> MAPSIZE{20};
std::vector<int32_t*> map;
std::mutex mapMutex;

static std::vector<int32_t> cells;

// Each row starts on a cache line, so a generation writes its changes back a line at a time
// and may stream the lines past the caches (packed_map.cpp).
void allocateMap() {
    constexpr size_t cacheLine = 64, perLine = cacheLine / sizeof(int32_t);
    const auto n = static_cast<size_t>(MAPSIZE.load());
    const size_t stride = (n + perLine - 1) / perLine * perLine;
    std::lock_guard lock(mapMutex);
    cells.assign(stride * n + perLine - 1, 0);
    const auto address = reinterpret_cast<uintptr_t>(cells.data());
    int32_t* first = cells.data() + (cacheLine - address % cacheLine) % cacheLine / sizeof(int32_t);
    map.resize(n);
    for (size_t row = 0; row < n; ++row)
        map[row] = first + row * stride;
    startChangedRows(static_cast<int32_t>(n));
}

// A freshly made block is value-initialised, so making the map is what clears it.
void initMap() {
    allocateMap();
}

void toggleCell(int32_t row, int32_t col) {
    std::lock_guard lock(mapMutex);
    int32_t& cell = map[static_cast<size_t>(row)][col];
    cell = cell == 0 ? 1 : 0;
    togglePacked(map, row, col, mapVersion);
    markRow(row);
    bumpMarkedVersion();
}

// The map as its file holds it: "%d " per cell and a line feed per row. Each row is laid out
// in a buffer that holds the longest row of values before it joins the text.
static std::string mapText() {
    const auto n = static_cast<size_t>(MAPSIZE.load());
    constexpr size_t widest = 11; // "-2147483648"
    std::string text;
    text.reserve(n * (2 * n + 1));
    std::string line(n * (widest + 1) + 1, ' ');
    for (size_t row = 0; row < n; ++row) {
        char* out = line.data();
        for (size_t col = 0; col < n; ++col) {
            out = std::to_chars(out, out + widest, map[row][col]).ptr;
            *out++ = ' ';
        }
        *out++ = '\n';
        text.append(line.data(), out);
    }
    return text;
}

std::string writeMap(const std::string& path) {
    return saveSafely(path, mapText());
}

MapGeometry mapGeometry(int32_t w, int32_t h, int32_t size) {
    const int32_t cell = h / size;
    const int32_t side = cell * size;
    return {cell, side, w / 2 - side / 2};
}

std::optional<CellPosition> cellAt(const MapGeometry& g, int32_t x, int32_t y) {
    if (x < g.left || x >= g.left + g.side || y < 0 || y >= g.side)
        return std::nullopt;
    return CellPosition{y / g.cell, (x - g.left) / g.cell};
}
