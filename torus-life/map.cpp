// The map store: one contiguous block of cells with a row-pointer index over it, made when the
// game starts, and its text file. Kept free of SDL so the rules and the file format can be
// built and tested on their own.
#include "map.h"

#include "packed_map.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

std::atomic<int32_t> MAPSIZE{20};
std::vector<int32_t*> map;
std::mutex mapMutex;
uint64_t mapVersion = 0;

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
    ++mapVersion;
}

// A freshly made block is value-initialised, so making the map is what clears it.
void initMap() {
    allocateMap();
}

void toggleCell(int32_t row, int32_t col) {
    std::lock_guard lock(mapMutex);
    int32_t& cell = map[static_cast<size_t>(row)][col];
    cell = cell == 0 ? 1 : 0;
    togglePacked(row, col);
    ++mapVersion;
}

static std::string lastError() {
    return std::strerror(errno);
}

// Writes every row to `file`; false as soon as the stream reports an error.
static bool writeRows(std::FILE* file) {
    const int32_t n = MAPSIZE;
    for (int32_t row = 0; row < n; ++row) {
        for (int32_t col = 0; col < n; ++col)
            if (std::fprintf(file, "%d ", map[static_cast<size_t>(row)][col]) < 0)
                return false;
        if (std::fputc('\n', file) == EOF)
            return false;
    }
    return std::fflush(file) == 0;
}

std::string writeMap(const std::string& path) {
    const std::string temporary = path + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return lastError();
    bool written = writeRows(file);
    std::string reason = written ? "" : lastError();
    if (std::fclose(file) != 0 && written) {
        written = false;
        reason = lastError();
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        written = false;
        reason = lastError();
    }
    if (!written)
        std::remove(temporary.c_str());
    return reason;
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
