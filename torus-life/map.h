// The one square map torus-life plays on, its on-screen geometry and the "map.txt" file it can
// be saved to. Only the event thread writes the map; the render thread reads it under
// mapMutex, so a frame always sees whole generations and whole toggles.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Side of the map. The menu changes it (event thread) until the map is made; after that it
// never changes. Atomic because the render thread draws it in the menu.
extern std::atomic<int32_t> MAPSIZE;

// map[row][col], row 0 at the top. The rows are slices of one block, each starting on a
// 64-byte boundary and filling whole cache lines; empty until the game starts.
extern std::vector<int32_t*> map;

// Held by the event thread while it writes cells and by the render thread while it reads them.
extern std::mutex mapMutex;
// Goes up with every change to the map (making it, a toggle, a generation), under mapMutex, so
// a frame can tell whether what it drew of the map last time is still current, and the
// generation whether its bit copy (packed_map.h) still is. Whoever writes map[row][col] other
// than through toggleCell and updateMap bumps it too; a map just made by initMap needs nothing.
// A frame learns which rows changed from changedRows below.
extern uint64_t mapVersion;

// Which rows of the map changed from version `from` to version `to`: rows[i] is non-zero where
// some cell of row i did. toggleCell and the generation mark the rows they write and move `to`
// on with the version; whoever takes the record (the game scene) starts it again at the
// current version. Any other change to the map leaves `to` behind mapVersion, and the record
// then says nothing of it: only while `to` is mapVersion does it account for every change.
// Read and written under mapMutex; rows has one entry per map row from allocateMap on.
struct ChangedRows {
    uint64_t from = 0;
    uint64_t to = 0;
    std::vector<uint8_t> rows;
};
extern ChangedRows changedRows;
// Bumps mapVersion for a change whose rows are marked in changedRows, which then goes on
// accounting for the map if it did before.
void bumpMarkedVersion();

void allocateMap();
void initMap();
// Flips one cell between dead and live.
void toggleCell(int32_t row, int32_t col);

// The map as one "%d " per cell and a line feed per row; valid until the next call.
std::string_view mapText();
// Writes mapText() to `path`, saved as safe_save.h says. Returns an empty string when the file
// is complete, else the reason it is not; `remark`, when given, receives what the save's line
// adds for a file written in place.
[[nodiscard]] std::string writeMap(const std::string& path, std::string* remark = nullptr);

// Where the map lies on a screen of width w and height h: square cells of side `cell`, the
// grid `side` wide and high, starting at x = `left`, y = 0.
struct MapGeometry {
    int32_t cell;
    int32_t side;
    int32_t left;
};
MapGeometry mapGeometry(int32_t w, int32_t h, int32_t size);

struct CellPosition {
    int32_t row;
    int32_t col;
};
// The cell under pixel (x, y), or nothing for a pixel beside or below the grid.
std::optional<CellPosition> cellAt(const MapGeometry& g, int32_t x, int32_t y);
