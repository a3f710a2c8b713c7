// What the pattern readers of every format share: the quoting of a piece of a line in their
// messages, the refusal of an unexpected character, the first line of a file that holds more
// than blanks, and the names of Conway's rule that the RLE and Life formats write.
#pragma once

#include "lecture_texte.h"
#include "motif.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A pattern's messages quote at most twenty bytes of a line, so that a message stays one
// readable line, with bytes that are not printable ASCII written in hexadecimal.
inline constexpr std::size_t longueurCitation = 20;
inline constexpr RegleDeCitation citationMotif = {longueurCitation, "…", true};

LectureMotif refus(std::string erreur);

bool estChiffre(char c);
bool estLettre(char c);
bool estToutEnChiffres(std::string_view texte);

// Takes the lines up to the first one that holds more than blanks, and gives that one without
// the blanks around it; false when there is none.
bool premiereLignePleine(std::string_view& reste, std::int32_t& numero, std::string_view& ligne);

// The refusal of the character at `ligne[i]`, quoted whole if it is a UTF-8 sequence, so that
// « é » reads as é.
std::string caractereInattendu(std::int32_t numero, std::string_view ligne, std::size_t i);

bool estRegleDeConway(std::string_view regle);
