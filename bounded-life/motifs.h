// The reader of the text formats in which people share Life patterns (RLE, plain text, Life
// 1.05 and Life 1.06), and the placing of a pattern in the centre of the world. A level file
// gives every cell of a world of known size; a pattern gives only its bounding box and live cells,
// so the program chooses the world around it. Nothing here knows SDL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FormatMotif { RLE, TexteBrut, Life105, Life106 };

// What a file holds, judged by its content alone.
enum class GenreFichier { Niveau, MotifRLE, MotifTexteBrut, MotifLife105, MotifLife106 };

// The surface that an RLE rule may name after a colon: `B3/S23:P40,40` is a plane walled at
// 40 × 40 cells, the kind of world this program runs; `B3/S23:T72,48` a torus of 72 × 48 cells
// whose opposite edges are joined. A pattern that names none was drawn on an unbounded plane.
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

// A level file starts with an integer (optional sign, then digits), and so does an empty one,
// which the level loader already handles; a Life 1.05 or 1.06 pattern's first line is
// `#Life 1.05` or `#Life 1.06`; an RLE pattern's first line after its `#` comments starts with
// `x`; anything else is read as plain text.
GenreFichier genreFichier(std::string_view contenu);

// Parsers of text already in memory. A width or height above `tailleMax` is refused before
// anything is stored. `erreur` is then one line without its line feed, starting with the
// number of the faulty line ("ligne 3 : ...").
// An RLE header may leave a side at 0 for the reader to measure from the cells.
LectureMotif lisMotifRLE(std::string_view texte, std::int32_t tailleMax);
LectureMotif lisMotifTexteBrut(std::string_view texte, std::int32_t tailleMax);
// The two Life formats place cells at coordinates of any sign; the pattern is the bounding box
// of its live cells.
LectureMotif lisMotifLife105(std::string_view texte, std::int32_t tailleMax);
LectureMotif lisMotifLife106(std::string_view texte, std::int32_t tailleMax);
// The parser of the format that the text's first lines announce, as genreFichier judges it.
LectureMotif lisMotif(std::string_view texte, std::int32_t tailleMax);

// Parses the text of the pattern file `chemin`, already in memory. `erreur` is then a whole line
// for standard error, line feed included, naming the file.
LectureMotif lisMotifDuFichier(std::string_view contenu, const char* chemin,
                               std::int32_t tailleMax);
// Reads the pattern file `chemin` whole, then parses it as lisMotifDuFichier does; a file that
// cannot be read gets the same line as any file named on the command line.
LectureMotif chargeMotif(const char* chemin, std::int32_t tailleMax);

// Clears the world of side `taille` (`monde[x][y]`), then writes the pattern's live cells as 1
// with its top-left corner at ((taille - largeur) / 2, (taille - hauteur) / 2). A pattern
// larger than the world is refused: the world stays clear and the result is the line for
// standard error; it is empty when the pattern was placed.
[[nodiscard]] std::string placeMotif(std::int32_t** monde, std::int32_t taille, const Motif& motif);

// The side of the world for a pattern named alone. A walled plane is the world the pattern was
// made for: its longer side, or the initial 20 when that is larger. Any other pattern gets the
// smallest side, at least the initial 20, that holds it with two dead cells on every side.
std::int32_t tailleMondePourMotif(const Motif& motif);

// The line for standard output saying what was loaded: format, width, height, live cells and
// the surface the file names, line feed included.
std::string messageMotifCharge(const Motif& motif);
