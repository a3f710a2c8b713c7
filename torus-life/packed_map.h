// The map a second time, one bit a cell: the copy updateMap advances. A generation is computed
// 64 cells at a time with bitwise adders, and only the 32-bit cells whose value changed are
// written back into the map, so from one generation to the next the map is never read and only
// partly written while the copy stays small enough to sit in the caches.
//
// The copy belongs to one map at one size, and is in step with it at one value of mapVersion:
// the version its last generation or toggle left. Any other change bumps mapVersion (as the
// game scene, game_scene.cpp, requires too), and the next generation then packs the copy again from
// the 32-bit cells. Everything here runs on the event thread under mapMutex.
#pragma once

#include <cstdint>
#include <vector>

// Advances `grid`, of side n, by one generation through the copy; returns whether any cell
// changed. The caller bumps mapVersion once afterwards.
bool stepPacked(std::vector<int32_t*>& grid, int32_t n);

// Follows the toggle of map[row][col], already made; called before mapVersion goes up for it.
void togglePacked(int32_t row, int32_t col);
