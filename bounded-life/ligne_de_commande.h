// The command line of bounded-life: an optional world side, then an optional level file. A side
// that is not a whole number from tailleMinimale to tailleMaximale is refused before anything is
// allocated, so a typo never opens a window on a world that cannot exist.
#pragma once

#include "monde.h"

#include <cstdint>
#include <optional>

inline constexpr std::int32_t tailleMinimale = 1;
// Two grids of this side (the world and one generation's scratch copy) take 128 MiB.
inline constexpr std::int32_t tailleMaximale = 4096;

// What the command line asks for.
struct LigneDeCommande {
    std::int32_t tailleMonde = taille_initiale;  // side of the world before any level file is read
    std::int32_t tailleGrille = taille_initiale; // side of the grid to allocate
    const char* niveau = nullptr;                // level file to load, if any
    std::int32_t tailleAttendue = 0;             // side the level file must declare
};

// Reads the arguments after the program name; on a refused side, writes why on standard error
// and returns nothing.
std::optional<LigneDeCommande> lisLigneDeCommande(int argc, const char* const* argv);

// Gives the freshly allocated world its first content: all dead, then the level file if the
// command line names one.
void rempliMonde(std::int32_t** monde, const LigneDeCommande& commande);
