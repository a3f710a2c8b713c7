// The world a second time, one bit a cell: the copy reglesEvolutions advances when every cell
// is 0 or 1. A generation is then computed 64 cells at a time with bitwise adders, and only the
// runs of 64 cells of a column in which some cell changed are written back into the grid, so the
// grid is never read and, where little changes, little written, while the copy stays small
// enough to sit in the caches.
//
// The copy belongs to one grid at one world size. It follows the changes made by
// reglesEvolutions and changeCellule; alloueMonde, initMonde and signaleCellulesModifiees (in
// monde.h) set it aside through oublieCopieEnBits, and the next generation packs it again from
// the 32-bit cells.
#pragma once

#include <cstdint>

// Advances the world of side n by one generation through the copy, packing it first from the
// cells when it is not in step with them. Returns false, having changed nothing, when the
// world holds a value other than 0 and 1: such worlds take the general path.
bool avanceEnBits(std::int32_t** monde, int n);

// Follows the toggle of cell (x, y), already made in the grid, when the copy is in step.
void basculeEnBits(std::int32_t** monde, int n, int x, int y);

// Sets the copy aside, so that the next generation packs it again.
void oublieCopieEnBits();

// Whether a cell is live next, from the bits of its neighbour count (`un` and `deux` its bits of
// value 1 and 2, `quatreOuPlus` set from 4 on) and whether it is live now: for 64 cells at a
// time, one a bit, in the generation, and for one cell where monde.cpp checks it against the
// rule tables.
template <class Bits>
constexpr Bits vivanteEnsuite(Bits un, Bits deux, Bits quatreOuPlus, Bits vivante) {
    return deux & ~quatreOuPlus & (un | vivante);
}

// A generation runs one of several ways that give the same cells, which the program picks by
// the machine: the widest instructions the processor has (AVX2 on the x86-64 processors that
// have it, else those every x86-64 or ARM processor has), and, on x86-64, the faster way of
// writing back (choix_ecriture.h). The tests and benchmarks pin each way in turn, to check and
// time it on a machine that would pick another. Where there are no stores that go past the
// caches, a generation pinned to stream writes through them.
enum class Instructions { lesPlusLarges, deBase };
enum class Ecriture { laPlusRapide, parLeCache, enFlux };
void imposeCheminEnBits(Instructions instructions, Ecriture ecriture);

// The way the last generation through the copy ran: with AVX2's instructions or the baseline's,
// its stores streamed or through the caches. The tests ask it, to know that the way they pinned
// is the way that ran, since every way gives the same cells; the program never does.
struct CheminPris {
    bool avx2 = false;
    bool enFlux = false;
};
CheminPris dernierCheminEnBits();
