// The map's version and its record of changed rows, as changed_rows.h states their contract.
#include "changed_rows.h"

#include <algorithm>
#include <cstddef>

uint64_t mapVersion = 0;
ChangedRows changedRows;

void startChangedRows(int32_t n) {
    // Leaves from and to alone, so after the first map to is 0 against version 1 and
    // changesRecordedSince fails.
    changedRows.rows.assign(static_cast<size_t>(n), 0);
    ++mapVersion;
}

void markRow(int32_t row) {
    changedRows.rows[static_cast<size_t>(row)] = 1;
}

uint8_t* rowMarks(int32_t n) {
    return changedRows.rows.size() == static_cast<size_t>(n) ? changedRows.rows.data() : nullptr;
}

void bumpMarkedVersion() {
    // Compared before mapVersion moves: 5 and 5 become 6 and 6, but a record at 5 under version 6
    // stays at 5.
    if (changedRows.to == mapVersion)
        ++changedRows.to;
    ++mapVersion;
}

bool changesRecordedSince(uint64_t version, int32_t n) {
    return changedRows.from == version && changedRows.to == mapVersion &&
           changedRows.rows.size() == static_cast<size_t>(n);
}

void takeChangedRows() {
    std::fill(changedRows.rows.begin(), changedRows.rows.end(), uint8_t{0});
    // Equal ends let bumpMarkedVersion extend the record again, even after an unmarked change.
    changedRows.from = changedRows.to = mapVersion;
}
