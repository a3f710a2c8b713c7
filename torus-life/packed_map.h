// The map a second time, one bit a cell: the copy updateMap advances. A generation is computed
// 64 cells at a time with bitwise adders, and only the runs of 64 cells of a row in which some
// cell changed are written back into the map, so from one generation to the next the map is
// never read and, where little changes, little written, while the copy stays small enough to
// sit in the caches.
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

// A generation runs one of several ways that give the same cells, which the program picks by
// the machine: the widest instructions the processor has (AVX2 on the x86-64 processors that
// have it, else those every x86-64 or ARM processor has), and, on x86-64, the faster way of
// writing back (store_choice.h). The tests and benchmarks pin each way in turn, to check and
// time it on a machine that would pick another. Where there are no stores that go past the
// caches, a generation pinned to stream writes through them.
enum class Instructions { widest, baseline };
enum class Stores { fastest, throughCache, streamed };
void pinPackedPath(Instructions instructions, Stores stores);
