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
// Every change to the cells moves the map's version on, as changed_rows.h says; whoever writes
// map[row][col] other than through toggleCell and updateMap bumps it too, and a map just made
// by initMap needs nothing.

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
