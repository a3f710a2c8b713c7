// The cells that are neither dead (0) nor live (1), which only a level file can bring. Every
// redraw reports each of them on standard output and draws it in the colour of the tile drawn
// before it. Finding them means reading the whole world, so the list of one search is kept
// until the world changes: the redraws that follow pointer motion or a key that does nothing
// then cost a few reads instead of a pass over millions of cells.
#pragma once

#include <cstdint>
#include <vector>

struct Position {
    int x, y;
};

// Every such cell of `monde`, in drawing order: column by column from the left, each column
// from the top.
std::vector<Position> chercheValeursInconnues(std::int32_t** monde);

// The same list, searched again only when the cells have changed since the last search (the
// core's count, changementsDesCellules in monde.h, has moved), or for another grid pointer or
// another side.
const std::vector<Position>& valeursInconnues(std::int32_t** monde);

// Writes the report line of each listed cell, in the list's order.
void signaleValeursInconnues(const std::vector<Position>& inconnues);
