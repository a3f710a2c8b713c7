// What the pattern readers of every format share: the quoting of a piece of a line in their
// messages, the refusal of an unexpected character, the first line of a file that holds more
// than blanks, and the rule that the RLE and Life formats name, with the surface that may
// follow it.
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

// True for Conway's rule in any of its spellings (regle_motif.h). A surface after a colon is not
// part of the rule: lisRegle reads both.
bool estRegleDeConway(std::string_view regle);

// What a rule says once read: the surface it names after a colon, `B3/S23:P40,40` or
// `B3/S23:T72,48` (see motif.h), and whether the cells are written as LifeHistory's states.
struct RegleLue {
    std::string erreur; // the reason for refusing the rule, empty when it was read
    Surface surface{};
    bool etatsLifeHistory = false;
};

// Reads the rule that line `numero` names: Conway's in any spelling, or LifeHistory, then the
// surface it may name, a plane no larger than `tailleMax`. A rule of another automaton is
// refused with a line that says which kind the file was drawn for.
RegleLue lisRegle(std::string_view regle, std::int32_t numero, std::int32_t tailleMax);

// A file whose pattern does not fit the surface its own rule names contradicts itself: the
// refusal, citing the rule's line `numero`, or nothing when the pattern fits.
std::string refusHorsSurface(const Motif& motif, std::int32_t numero);
