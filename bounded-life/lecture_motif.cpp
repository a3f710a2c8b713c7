// The pieces of reading that the pattern formats share.
#include "lecture_motif.h"

#include "formate.h"
#include "messages.h"

#include <algorithm>

namespace {

// The character at `ligne[i]`, whole if it is a UTF-8 sequence.
std::string_view caractereEn(std::string_view ligne, std::size_t i) {
    const auto tete = static_cast<unsigned char>(ligne[i]);
    // The lead byte announces the length: 0xC3 gives 2, 0xE2 gives 3, while ASCII and a stray
    // continuation byte give 1.
    const std::size_t longueur = tete >= 0xf0 ? 4 : tete >= 0xe0 ? 3 : tete >= 0xc0 ? 2 : 1;
    const std::string_view caractere = ligne.substr(i, longueur);
    // `substr` stops at the end of the line, so a sequence cut short there fails the size test and
    // only its first byte is returned.
    const bool entier = caractere.size() == longueur &&
                        std::all_of(caractere.begin() + 1, caractere.end(), [](char c) {
                            return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
                        });
    return entier ? caractere : ligne.substr(i, 1);
}

} // namespace

LectureMotif refus(std::string erreur) {
    return {std::nullopt, std::move(erreur)};
}

bool estChiffre(char c) {
    return c >= '0' && c <= '9';
}
bool estLettre(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool estToutEnChiffres(std::string_view texte) {
    return !texte.empty() && std::all_of(texte.begin(), texte.end(), estChiffre);
}

// `numero` also counts the blank lines passed over, so on success it is the number of the line
// given, provided the caller keeps it in step with `reste`.
bool premiereLignePleine(std::string_view& reste, std::int32_t& numero, std::string_view& ligne) {
    while (ligneSuivante(reste, ligne)) {
        ++numero;
        sauteBlancs(ligne);
        ligne = sansBlancsFinaux(ligne);
        if (!ligne.empty()) {
            return true;
        }
    }
    return false;
}

std::string caractereInattendu(std::int32_t numero, std::string_view ligne, std::size_t i) {
    const std::string_view caractere = caractereEn(ligne, i);
    // `citationMotif` would write each byte of a sequence in hexadecimal, so a whole sequence
    // skips `cite`; a lone byte goes through it and is escaped if unprintable.
    const std::string citee =
        caractere.size() > 1 ? std::string(caractere) : cite(caractere, citationMotif);
    return formate(msgCaractereInattendu, numero, citee.c_str());
}

bool estRegleDeConway(std::string_view regle) {
    std::string minuscules(regle);
    // Only ASCII letters are folded, so "B3/S23" matches whatever the locale.
    std::transform(minuscules.begin(), minuscules.end(), minuscules.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return minuscules == "b3/s23" || minuscules == "23/3";
}
