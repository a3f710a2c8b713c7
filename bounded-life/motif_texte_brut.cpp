// Reads plain-text patterns, checking each row against the caller's bound before it stores a
// cell.
#include "motif_texte_brut.h"

#include "formate.h"
#include "lecture_motif.h"
#include "lecture_texte.h"
#include "messages.h"

#include <algorithm>
#include <string>

namespace {

// Counts the rows of a plain-text pattern; blank rows are kept only once a row follows them,
// so that the blank lines an editor leaves at the end do not move the pattern off centre.
struct RangeesTexte {
    std::int64_t lues = 0;
    std::int64_t blanchesEnAttente = 0;
};

std::string lisRangeeTexte(std::string_view rangee, std::int32_t numero, std::int32_t tailleMax,
                           RangeesTexte& rangees, Motif& motif) {
    if (rangee.empty()) {
        ++rangees.blanchesEnAttente;
        return {};
    }
    const std::int64_t y = rangees.lues + rangees.blanchesEnAttente;
    if (y >= tailleMax) {
        return formate(msgTexteTropDeRangees, numero, tailleMax);
    }
    if (rangee.size() > static_cast<std::size_t>(tailleMax)) {
        return formate(msgTexteRangeeTropLongue, numero, tailleMax);
    }
    for (std::size_t x = 0; x < rangee.size(); ++x) {
        if (rangee[x] == 'O' || rangee[x] == '*') {
            motif.vivantes.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
        } else if (rangee[x] != '.') {
            return caractereInattendu(numero, rangee, x);
        }
    }
    rangees.lues = y + 1;
    rangees.blanchesEnAttente = 0;
    motif.largeur = std::max(motif.largeur, static_cast<std::int32_t>(rangee.size()));
    motif.hauteur = static_cast<std::int32_t>(rangees.lues);
    return {};
}

} // namespace

LectureMotif lisMotifTexteBrut(std::string_view texte, std::int32_t tailleMax) {
    Motif motif{FormatMotif::TexteBrut, 0, 0, {}};
    RangeesTexte rangees;
    std::string_view reste = texte, ligne;
    std::int32_t numero = 0;
    while (ligneSuivante(reste, ligne)) {
        ++numero;
        if (ligne.starts_with('!')) {
            continue;
        }
        if (std::string erreur =
                lisRangeeTexte(sansBlancsFinaux(ligne), numero, tailleMax, rangees, motif);
            !erreur.empty()) {
            return refus(std::move(erreur));
        }
    }
    if (rangees.lues == 0) {
        return refus(formate(msgTexteVide, numero + 1));
    }
    return {std::move(motif), {}};
}
