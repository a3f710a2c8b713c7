// The map's version and the record of the rows that changed: how the event thread, which
// writes the map, tells the render thread's game scene which rows to repaint, so that no frame
// reads the cells of rows that did not change. Every rule of it is here; map.cpp (making the
// map, toggles), utility.cpp (the generation, whose rows packed_map.cpp marks) and
// game_scene.cpp (the one reader) follow it.
//
// The contract, all of it under mapMutex (map.h):
// - mapVersion goes up with every change to the map's cells or size: making the map, a toggle,
//   a generation, and any other write to map[row][col] (a test's, a benchmark's), which bumps it
//   with ++mapVersion. A reader that kept the version it drew knows the map is unchanged while
//   the version is the same; the bit copy of packed_map.h is trusted on the same terms.
// - changedRows says which rows changed from version `from` to version `to`: rows[i] is
//   non-zero where some cell of row i did. A writer that marks the rows it writes (markRow, or
//   the generation through rowMarks) then calls bumpMarkedVersion, which moves `to` on with the
//   version if the record kept up until then. A change that marks nothing (++mapVersion alone,
//   or a new map through startChangedRows) leaves `to` behind for good: from then on the record
//   says nothing of the map until it is taken again.
// - The reader trusts the record only while changesRecordedSince(the version it showed, n)
//   holds, repaints every row otherwise, and then calls takeChangedRows.
#pragma once

#include <cstdint>
#include <vector>

// Written by the event thread (and by whoever else writes the map, as above); read by the
// render thread, both under mapMutex.
extern uint64_t mapVersion;

struct ChangedRows {
    uint64_t from = 0;
    uint64_t to = 0;
    std::vector<uint8_t> rows; // one entry per map row from startChangedRows on
};
extern ChangedRows changedRows;

// A new map of n rows: the record gets one entry a row, all clear, and the version moves on
// unmarked, since a frame cannot tell a new map from the one it showed by a few rows.
void startChangedRows(int32_t n);
// Marks row `row` as changed; the caller then calls bumpMarkedVersion.
void markRow(int32_t row);
// The marks of a map of n rows, for a writer that marks many rows at once, or null when the
// record does not have n rows (it then follows no such map, and the writer bumps mapVersion
// alone).
uint8_t* rowMarks(int32_t n);
// Moves mapVersion on for a change whose rows are marked; the record goes on accounting for
// the map if it did before.
void bumpMarkedVersion();

// Whether the record tells every row of the n-row map that changed since `version`.
bool changesRecordedSince(uint64_t version, int32_t n);
// Starts the record again at the map as it is now, once the reader shows it.
void takeChangedRows();
