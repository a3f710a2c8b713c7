// The cells that are neither dead (0) nor live (1), which only a level file can bring. Every
// redraw reports each of them on standard output and draws it in the colour of the tile drawn
// before it. Finding them means reading the whole world, so the list of one search is kept
// until the world changes: the redraws that follow pointer motion or a key that does nothing
// then cost a few reads instead of a pass over millions of cells.
#pragma once

#include <chrono>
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

// Writes the report line of each listed cell, in the list's order. A world of millions of such
// cells takes minutes to report, on every redraw: every intervalleDeLaTrace of writing, the
// report looks whether the session is ending (a quit in SDL's queue, from the window's close
// button or from SIGINT or SIGTERM, or one the loop has taken: annonceFinDeSession) and stops
// there if it is. A
// report shorter than that is always written whole, unless one before it in the same pass of
// the loop was cut short. False when the report was cut short.
bool signaleValeursInconnues(const std::vector<Position>& inconnues);

inline constexpr std::chrono::milliseconds intervalleDeLaTrace{10};

// The event loop has taken a quit (or, `fin` false, a session starts afresh, as in a test).
void annonceFinDeSession(bool fin = true);
