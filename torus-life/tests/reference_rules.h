// The rules of torus-life written out plainly, to check the program's generation against: for
// every cell, its eight neighbours on the torus counted one offset at a time (each reach counts,
// so on maps under 3 x 3 a cell may be counted more than once), then B3/S23 as plain
// comparisons, apart from the program's rule tables. A grid is rows of cells: 32-bit values
// (1 live, anything else dead) or the '.' and 'O' of a Picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace reference {

inline bool live(int32_t cell) {
    return cell == 1;
}
inline bool live(char cell) {
    return cell == 'O';
}
inline void set(int32_t& cell, bool isLive) {
    cell = isLive ? 1 : 0;
}
inline void set(char& cell, bool isLive) {
    cell = isLive ? 'O' : '.';
}

template <class Grid> Grid nextGeneration(const Grid& before) {
    const int n = static_cast<int>(before.size());
    const auto at = [&](int row, int col) {
        return before[static_cast<size_t>((row + n) % n)][static_cast<size_t>((col + n) % n)];
    };
    Grid next = before;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            int count = 0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if ((dr != 0 || dc != 0) && live(at(row + dr, col + dc)))
                        ++count;
            const bool alive = live(at(row, col));
            set(next[static_cast<size_t>(row)][static_cast<size_t>(col)],
                count == 3 || (alive && count == 2));
        }
    return next;
}

} // namespace reference
