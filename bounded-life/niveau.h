// Level files: a world stored as text, its side first and then every cell, row by row from the
// top. The loader traces what it reads on standard output and explains on standard error why it
// stopped early, so a bad file never leaves the user guessing what the world holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Longest text a 32-bit integer needs: a sign and ten digits ("-2147483648"). A longer token is
// refused without being read further.
inline constexpr std::size_t longueurEntier32Max = 11;

// Loads the level text `contenu` (the whole file, already in memory) into `monde` if it
// declares the side `nbrLigne`; that side then becomes the world's. Cells the text does not
// reach keep their content. `nom_fichier` names the file in messages.
void chargeNiveau(std::string_view contenu, const char* nom_fichier, std::int32_t** monde,
                  std::int32_t nbrLigne);

// Reads the file `nom_fichier` whole, then loads it as chargeNiveau does; a file that cannot be
// read is reported and changes nothing. The program itself does not call it: the command line
// reads the file once, before the window opens, and loads that copy with chargeNiveau.
void chargeNiveauFichier(const char* nom_fichier, std::int32_t** monde, std::int32_t nbrLigne);

// Reads `texte` as a whole decimal 32-bit integer with an optional sign; false if it is
// anything else. The command line uses the same reading for its size.
bool lisEntier32(std::string_view texte, std::int32_t& valeur);

// True when `texte` is written as a decimal integer (optional sign, then digits), whatever its
// size: such a text is meant as a number, even one too large for any world.
bool estEcritCommeEntier(std::string_view texte);

// The first run of non-space characters of a level text, which gives its side, cut after
// longueurEntier32Max + 1 characters; empty when the text holds none.
std::string_view tailleDeclaree(std::string_view contenu);

// A token as a message shows it: control bytes (a NUL would cut the text short) written as
// \xNN, and one longer than any 32-bit integer cut short with "...".
std::string jetonLisible(std::string_view texte);
