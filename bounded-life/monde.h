// The bounded world: a square grid of 32-bit cells whose edge is a wall, and the rules of
// Conway's Game of Life (birth on 3, survival on 2 or 3) that advance it by one generation.
// Nothing here knows about the window: the display only draws this grid and maps clicks onto it.
#pragma once

#include <cstdint>
#include <vector>

// Side of the world when neither the command line nor a level file says otherwise.
inline constexpr std::int32_t tailleInitiale = 20;

// Side N of the world in use; every loop over the world covers N x N cells from the top-left
// corner of the grid, which may have been allocated larger.
extern std::int32_t taille_monde_delimitee;

// Size of the window in pixels. The event loop updates them when the window is resized; the
// cell size is derived from them at every use, so clicks and tiles follow the window.
extern std::int32_t width;
extern std::int32_t height;

// The largest window side, whatever the renderer: a little more than an 8K screen's 7680 pixels,
// while SDL's own framebuffer (4 bytes a pixel, its size an int) and a GL driver's buffers stay
// far from their limits.
inline constexpr std::int32_t coteFenetreMax = 8192;

// Indexed by neighbour sum 0-8: does a live cell survive, is a dead cell born.
inline constexpr std::int32_t survie[9] = {0, 0, 1, 1, 0, 0, 0, 0, 0};
inline constexpr std::int32_t naissance[9] = {0, 0, 0, 1, 0, 0, 0, 0, 0};

// Storage behind a grid: one block of cells, column after column, and one pointer per column
// into it, so that the grid reads monde[x][y] while staying a single allocation. Each column
// starts on a 64-byte boundary and fills whole cache lines, so the block holds a few more cells
// than the grid shows.
struct Grille {
    std::vector<std::int32_t> cellules;
    std::vector<std::int32_t*> colonnes;
};

// Makes `grille` a `taille` x `taille` grid of dead cells and returns its column pointers.
std::int32_t** alloueMonde(Grille& grille, std::int32_t taille);

int quelleTaillePourLesCases(int divise, int diviseur);

void initMonde(std::int32_t** monde);

// Sum of the values of the in-bounds neighbours of (cel_x, cel_y). Cells may hold any 32-bit
// value, so the sum is 64 bits wide and cannot overflow. reglesEvolutions does not call it: the
// generation adds the neighbours of many cells at once.
std::int64_t nombreVoisinsVivants(std::int32_t** monde, int cel_x, int cel_y);

void reglesEvolutions(std::int32_t** monde);

// The one notice that the cells changed. reglesEvolutions keeps the world a second time in bits
// (monde_en_bits.h), in step through its own generations and through changeCellule. Whoever
// writes cells in another way (the level loader, pattern placement, a test writing monde[x][y])
// between two generations calls this before the next one, which then reads the cells again. A
// grid just made by alloueMonde or cleared by initMonde needs no call.
void signaleCellulesModifiees();

// How many times the cells have changed: every generation, clear and toggle, and every
// signaleCellulesModifiees, adds one. Whoever keeps something worked out from the cells (the
// display's list of cells that are neither dead nor live) keeps the count it was worked out at,
// and works it out again once the count has moved.
std::uint64_t changementsDesCellules();

// Toggles the cell under window pixel (clic_x, clic_y); a pixel that lies on no cell changes
// nothing.
void changeCellule(std::int32_t** monde, int clic_x, int clic_y);
