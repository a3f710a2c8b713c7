// The small toolkit that the level reader (niveau.cpp) and the pattern readers (motif_*.cpp)
// share to read text already in memory: what counts as blank, the next run of non-blank
// characters and where it stands, the next line, and how a piece of the file is quoted in a
// message. Each reader quotes in its own documented way, so the quoting takes its rule as a
// parameter; both readers hand the line that refuses a file to signaleRefus (fichier.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The six blanks of C's isspace in the "C" locale, which the program never changes.
bool estBlanc(char c);

void sauteBlancs(std::string_view& texte);
std::string_view sansBlancsFinaux(std::string_view texte);

// Takes the blanks and then the next run of non-blank characters off `texte`; the run is empty
// at the end of the text.
std::string_view prendJeton(std::string_view& texte);

// Takes the next line off `reste`, without its line feed or the carriage return that files
// written on Windows carry. A final line feed does not start another line.
bool ligneSuivante(std::string_view& reste, std::string_view& ligne);

// A text being read run by run, with the line and column of its next character, for messages
// that point into it. The counters are 64 bits wide, more than any text in memory can have
// lines.
struct Lecteur {
    std::string_view reste;
    std::int64_t ligne = 1;
    std::int64_t colonne = 1;
};

struct Jeton {
    std::string_view texte;
    std::int64_t ligne = 0;
    std::int64_t colonne = 0;
};

// Takes the next run of non-blank characters, cut after `longueurMax` characters so that no
// file can make a token grow; false at the end of the text.
bool lisJeton(Lecteur& lecteur, Jeton& jeton, std::size_t longueurMax);

// How a message quotes a piece of the file: at most `longueur` bytes, then `suite` when there
// were more; control bytes written as \xNN (a NUL would cut the message short), and so are the
// bytes above ASCII when `echappeHorsAscii` is set.
struct RegleDeCitation {
    std::size_t longueur;
    const char* suite;
    bool echappeHorsAscii;
};

std::string cite(std::string_view texte, const RegleDeCitation& regle);

// A file name or an argument as every message of the program quotes it: whole, with its UTF-8
// as it is, and \xNN for each control byte (C1 controls included) and each byte that is not
// part of a UTF-8 character, so that no name can split a message, forge a line of its own or
// reach the terminal as an escape sequence.
std::string citeNom(std::string_view nom);
