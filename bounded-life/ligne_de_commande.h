// The command line of bounded-life: an optional world side, then an optional level or pattern
// file; or a file alone, which brings its own world. A side that is not a whole number from
// tailleMinimale to tailleMaximale is refused before anything is allocated, so a typo never
// opens a window on a world that cannot exist. The file is read here, whole, before the window
// opens, and everything after works on that copy.
#pragma once

#include "monde.h"
#include "motifs.h"

#include <cstdint>
#include <optional>
#include <string>

inline constexpr std::int32_t tailleMinimale = 1;
// The world's grid at this side takes 64 MiB. A generation needs no second grid: the bit copy
// of the world (two planes of about 2 MiB each) or, for a world holding other values, a ring
// of three columns of running sums.
inline constexpr std::int32_t tailleMaximale = 4096;

// What the command line asks for.
struct LigneDeCommande {
    std::int32_t tailleMonde = tailleInitiale;  // side of the world before any level file is read
    std::int32_t tailleGrille = tailleInitiale; // side of the grid to allocate
    const char* niveau = nullptr;               // level file to load, if any
    std::string contenuNiveau;                  // its text, read before the window opens
    std::int32_t tailleAttendue = 0;            // side the level file must declare
    std::optional<Motif> motif;                 // pattern to centre in the world, if any
};

// Writes the help or the version on standard output when `--help` or `--version` is the only
// argument, and says whether it did.
bool repondAuxOptions(int argc, const char* const* argv);

// Reads the arguments after the program name; on a refused side or a file that gives no
// world, writes why on standard error and returns nothing. A file is judged by its content: a
// level file starts with an integer. A pattern is read here, since it may decide the world's
// side; a refused one next to a side argument leaves the world empty, as a refused level or a
// file that cannot be read does. A single argument that is not written as a number names a
// file. More than two arguments are all ignored, and named in one warning. The refusals kept for
// the front end (refusSignales) are those of this command line and of the world it fills.
std::optional<LigneDeCommande> lisLigneDeCommande(int argc, const char* const* argv);

// Gives the freshly allocated world its first content: all dead, then the level file or the
// pattern that the command line names, if any.
void rempliMonde(std::int32_t** monde, const LigneDeCommande& commande);
