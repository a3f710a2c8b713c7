// The map store: one contiguous block of cells with a row-pointer index over it, made when the
// game starts, and the text of its file (safe_save.cpp puts that text on disk). Kept free of
// SDL so the rules and the file format can be built and tested on their own.
#include "map.h"

#include "changed_rows.h"
#include "packed_map.h"
#include "safe_save.h"

#include <array>
#include <charconv>
#include <cstring>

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

// "0 " or "1 " for each of eight cells, the first one in bit 0 of the byte that indexes it.
static constexpr auto cellPairs = [] {
    std::array<std::array<char, 16>, 256> pairs{};
    for (size_t byte = 0; byte < pairs.size(); ++byte)
        for (size_t cell = 0; cell < 8; ++cell) {
            pairs[byte][2 * cell] = (byte >> cell & 1) != 0 ? '1' : '0';
            pairs[byte][2 * cell + 1] = ' ';
        }
    return pairs;
}();

// Lays out a row of 0s and 1s eight cells at a time, from the byte they make, by the table;
// null when the row holds any other value.
static char* layOutDeadOrLive(const int32_t* row, size_t n, char* out) {
    size_t col = 0;
    for (; col + 8 <= n; col += 8) {
        uint32_t seen = 0, byte = 0;
        for (size_t i = 0; i < 8; ++i) {
            const auto cell = static_cast<uint32_t>(row[col + i]);
            seen |= cell;
            byte |= (cell & 1) << i;
        }
        if ((seen & ~1u) != 0)
            return nullptr;
        std::memcpy(out, cellPairs[byte].data(), 16);
        out += 16;
    }
    for (; col < n; ++col) {
        if ((static_cast<uint32_t>(row[col]) & ~1u) != 0)
            return nullptr;
        *out++ = row[col] != 0 ? '1' : '0';
        *out++ = ' ';
    }
    *out++ = '\n';
    return out;
}

// Any values, "%d " each: a map that holds more than dead and live cells.
static std::string anyValuesText(size_t n) {
    constexpr size_t widest = 11; // "-2147483648"
    std::string text;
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

// The map as its file holds it: "%d " per cell and a line feed per row. A map of 0s and 1s,
// as the game makes, is two bytes a cell and a line feed a row, laid out by the table into a
// text kept from one save to the next, so that only the first save of a session pays for its
// pages.
std::string_view mapText() {
    static std::string text;
    const auto n = static_cast<size_t>(MAPSIZE.load());
    text.resize(n * (2 * n + 1));
    char* out = text.data();
    for (size_t row = 0; row < n && out != nullptr; ++row)
        out = layOutDeadOrLive(map[row], n, out);
    if (out == nullptr)
        text = anyValuesText(n);
    return text;
}

std::string writeMap(const std::string& path, std::string* remark) {
    return saveSafely(path, mapText(), remark);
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
