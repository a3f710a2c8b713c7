// The map a second time, one bit a cell: the copy updateMap advances. A generation is computed
// 64 cells at a time with bitwise adders, and only the runs of 64 cells of a row in which some
// cell changed are written back into the map, so from one generation to the next the map is
// never read and, where little changes, little written, while the copy stays small enough to
// sit in the caches.
//
// The copy belongs to one map at one size, and is in step with it at one value of the map's
// version (mapVersion, changed_rows.h): the version its last generation or toggle left. Any other
// change bumps the version (as the game scene, game_scene.cpp, requires too), and the next
// generation then packs the copy again from the 32-bit cells. The caller hands the version in,
// and everything here runs on the event thread under mapMutex.
#pragma once

#include <cstdint>
#include <vector>

// Advances `grid`, of side n and at `version`, by one generation through the copy; returns
// whether any cell changed. Sets changedRows[r] for each row r it writes cells of, when
// changedRows is not null (n entries). The caller bumps the version once afterwards.
bool stepPacked(std::vector<int32_t*>& grid, int32_t n, uint64_t version, uint8_t* changedRows);

// Follows the toggle of grid[row][col], already made at `version`, before the version goes up
// for it.
void togglePacked(const std::vector<int32_t*>& grid, int32_t row, int32_t col, uint64_t version);

// Whether a cell is live next, from the bits of its live-neighbour count (`one` and `two` its
// bits of value 1 and 2, `fourOrMore` set from 4 on) and whether it is live now: for 64 cells at
// a time, one a bit, in the generation, and for one cell where utility.cpp checks it against the
// rule tables.
template <class Bits> constexpr Bits nextLive(Bits one, Bits two, Bits fourOrMore, Bits live) {
    return two & ~fourOrMore & (one | live);
}

// A generation runs one of several ways that give the same cells, which the program picks by
// the machine: the widest instructions the processor has (AVX2 on the x86-64 processors that
// have it, else those every x86-64 or ARM processor has), and, on x86-64, the faster way of
// writing back (store_choice.h). The tests and benchmarks pin each way in turn, to check and
// time it on a machine that would pick another. Where there are no stores that go past the
// caches, a generation pinned to stream writes through them.
enum class Instructions { widest, baseline };
enum class Stores { fastest, throughCache, streamed };
void pinPackedPath(Instructions instructions, Stores stores);

// The way the last generation through the copy ran: with AVX2's instructions or the baseline's,
// its stores streamed or through the caches. The tests ask it, to know that the way they pinned
// is the way that ran, since every way gives the same cells; the program never does.
struct PackedPath {
    bool avx2 = false;
    bool streamed = false;
};
PackedPath lastPackedPath();
