// Reading a pattern file of any of the text formats in which people share Life patterns (RLE,
// plain text, Life 1.05, Life 1.06 and Macrocell), telling it from a level file, and placing the
// pattern in the centre of the world. Nothing here knows SDL.
#pragma once

#include "motif.h"

#include <cstdint>
#include <string>
#include <string_view>

// A level file starts with an integer (optional sign, then digits), and so does an empty one,
// which the level loader already handles; anything else is a pattern.
bool estFichierNiveau(std::string_view contenu);

// The format of a pattern, as its first lines announce it: a Life 1.05 or 1.06 pattern's first
// line is `#Life 1.05` or `#Life 1.06`, a Macrocell pattern's starts with `[M2]`; an RLE
// pattern's first line after its `#` comments starts with `x`, and a file of `#` comments alone
// is taken for an RLE pattern without its header; anything else is read as plain text.
FormatMotif formatAnnonce(std::string_view texte);

// The parser of the format that the text's first lines announce.
LectureMotif lisMotif(std::string_view texte, std::int32_t tailleMax);

// Parses the text of the pattern file `chemin`, already in memory. `erreur` is then a whole line
// for standard error, line feed included, naming the file.
LectureMotif lisMotifDuFichier(std::string_view contenu, const char* chemin,
                               std::int32_t tailleMax);

// Clears the world of side `taille` (`monde[x][y]`), then writes the pattern's live cells as 1
// with its top-left corner at ((taille - largeur) / 2, (taille - hauteur) / 2). A pattern
// larger than the world is refused: the world stays clear and the result is the line for
// standard error; it is empty when the pattern was placed.
[[nodiscard]] std::string placeMotif(std::int32_t** monde, std::int32_t taille, const Motif& motif);

// The side of the world for a pattern named alone. A walled plane is the world the pattern was
// made for: its longer side, or the initial 20 when that is larger; in a direction the plane
// leaves unbounded, the pattern's extent counts as for any other pattern. Any other pattern gets
// the smallest side, at least the initial 20, that holds it with two dead cells on every side.
std::int32_t tailleMondePourMotif(const Motif& motif);

// The line for standard output saying what was loaded: format, width, height, live cells and
// the surface the file names, line feed included.
std::string messageMotifCharge(const Motif& motif);

// The same line for the pattern placed in a world of side `taille` shown in a window of
// `largeurFenetre` × `hauteurFenetre` pixels: when that window shows none of the world's tiles,
// it also gives the smallest window that does, or says that none can.
std::string messageMotifCharge(const Motif& motif, std::int32_t taille, std::int32_t largeurFenetre,
                               std::int32_t hauteurFenetre);
