// Where a test clicks or looks for a cell: the centre of its square, from the grid's left edge
// and cell size that the test works out by hand for its screen, never from the program's own
// mapping.
#pragma once

struct GridPoints {
    int left; // x of column 0's first pixel
    int cell; // side of a cell, in pixels
    int x(int col) const { return left + cell * col + cell / 2; }
    int y(int row) const { return cell * row + cell / 2; }
};
