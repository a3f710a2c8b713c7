// Level files: a world stored as text, its side first and then every cell, row by row from the
// top. The loader traces what it reads on standard output and explains on standard error why it
// stopped early, so a bad file never leaves the user guessing what the world holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Loads `nom_fichier` into `monde` if it declares the side `nbrLigne`; that side then becomes
// the world's. Cells the file does not reach keep their content.
void chargeNiveauFichier(const char* nom_fichier, std::int32_t** monde, std::int32_t nbrLigne);

// Reads `texte` as a whole decimal 32-bit integer with an optional sign; false if it is
// anything else. The command line uses the same reading for its size.
bool lisEntier32(std::string_view texte, std::int32_t& valeur);

// True when `texte` is written as a decimal integer (optional sign, then digits), whatever its
// size: such a text is meant as a number, even one too large for any world.
bool estEcritCommeEntier(std::string_view texte);

// The first run of non-space characters of the file, which a level file gives as its side;
// empty when the file holds none or cannot be read.
std::string tailleDeclaree(const char* nom_fichier);
