// What a pattern read from a file is, whatever its format: its bounding box, its live cells, and
// the surface the file says it was drawn on. A level file gives every cell of a world of known
// size; a pattern gives only its bounding box and live cells, so the program chooses the world
// around it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class FormatMotif { RLE, TexteBrut, Life105, Life106, Macrocell };

// The surface that a rule (RLE `rule =`, Life `#R`) may name after a colon: `B3/S23:P40,40` is a
// plane walled at 40 × 40 cells, the kind of world this program runs; `B3/S23:T72,48` a torus of
// 72 × 48 cells whose opposite edges are joined. A side of 0 is unbounded that way:
// `B3/S23:T0,68` is a tube 68 cells round, endless from left to right. A pattern that names none
// was drawn on an unbounded plane, and so was one whose surface is unbounded both ways.
enum class GenreSurface { Illimitee, Plan, Tore };

struct Surface {
    GenreSurface genre = GenreSurface::Illimitee;
    std::int32_t largeur = 0;
    std::int32_t hauteur = 0;
};

// A live cell, relative to the top-left corner of the pattern's bounding box.
struct Cellule {
    std::int32_t x;
    std::int32_t y;
};

// The live cells come in reading order: row by row from the top, left to right in a row, each
// once. The surface, when the file names one, always holds the pattern.
struct Motif {
    FormatMotif format;
    std::int32_t largeur;
    std::int32_t hauteur;
    std::vector<Cellule> vivantes;
    Surface surface{};
};

// `motif` is empty exactly when `erreur` says why nothing was read.
struct LectureMotif {
    std::optional<Motif> motif;
    std::string erreur;
};
