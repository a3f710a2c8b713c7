// Judging the rule a pattern file names. A birth or survival list names a set of neighbour
// counts, so its digits may come in any order and a digit given twice names one count: `B3/S32`
// is Conway's rule as much as `B3/S23` is, and readers of the notation take it so. A list of
// another set, or text that is no list, is another rule.
#include "regle_motif.h"

#include "monde.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <vector>

namespace {

// Neighbour counts as bits: bit n stands for n live neighbours.
using Comptes = std::uint32_t;

constexpr Comptes comptesDe(const std::int32_t (&table)[9]) {
    Comptes comptes = 0;
    for (std::size_t n = 0; n < 9; ++n)
        if (table[n] != 0)
            comptes |= Comptes{1} << n;
    return comptes;
}

// The rule this program plays, as its tables give it.
constexpr Comptes naissanceJouee = comptesDe(naissance);
constexpr Comptes survieJouee = comptesDe(survie);

char minuscule(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool estNommee(std::string_view nom, std::string_view enMinuscules) {
    return std::equal(nom.begin(), nom.end(), enMinuscules.begin(), enMinuscules.end(),
                      [](char a, char b) { return minuscule(a) == b; });
}

// The counts that a list of digits 0 to 8 names, the empty list naming none; nothing for any
// other character.
std::optional<Comptes> comptesDeLaListe(std::string_view chiffres) {
    Comptes comptes = 0;
    for (const char c : chiffres) {
        if (c < '0' || c > '8')
            return std::nullopt;
        comptes |= Comptes{1} << (c - '0');
    }
    return comptes;
}

struct Listes {
    Comptes naissance;
    Comptes survie;
};

std::optional<Listes> listes(std::string_view naissances, std::string_view survies) {
    const auto n = comptesDeLaListe(naissances), s = comptesDeLaListe(survies);
    if (!n || !s)
        return std::nullopt;
    return Listes{*n, *s};
}

// Two lists, `B…` and `S…` in either order and either case, or bare digits with survival first
// (`23/3`), the older notation.
std::optional<Listes> listesDeVie(std::string_view premiere, std::string_view seconde) {
    const char a = premiere.empty() ? '\0' : minuscule(premiere.front());
    const char b = seconde.empty() ? '\0' : minuscule(seconde.front());
    if (a == 'b' && b == 's')
        return listes(premiere.substr(1), seconde.substr(1));
    if (a == 's' && b == 'b')
        return listes(seconde.substr(1), premiere.substr(1));
    return listes(seconde, premiere);
}

// `B3S23` or `S23B3`: the second list starts at the second letter. Bare digits without a slash
// cannot be told apart, so they name no rule.
std::optional<Listes> listesSansBarre(std::string_view nom) {
    const auto lettre = std::find_if(nom.begin() + std::min<std::size_t>(nom.size(), 1), nom.end(),
                                     [](char c) { return c < '0' || c > '9'; });
    if (nom.empty() || lettre == nom.end())
        return std::nullopt;
    const auto coupure = static_cast<std::size_t>(lettre - nom.begin());
    return listesDeVie(nom.substr(0, coupure), nom.substr(coupure));
}

// The number of states that closes a Generations rule, `3`, `C3` or `G3`; nothing when it is no
// such number.
std::optional<std::int32_t> etatsGenerations(std::string_view texte) {
    if (!texte.empty() && (minuscule(texte.front()) == 'c' || minuscule(texte.front()) == 'g'))
        texte.remove_prefix(1);
    std::int32_t etats = 0;
    const auto [fin, code] = std::from_chars(texte.begin(), texte.end(), etats);
    if (texte.empty() || code != std::errc{} || fin != texte.end())
        return std::nullopt;
    return etats;
}

// Larger than Life opens on its range: `R`, digits, then the next field after a comma.
bool estLargerThanLife(std::string_view nom) {
    if (nom.size() < 3 || minuscule(nom.front()) != 'r')
        return false;
    const auto fin =
        std::find_if(nom.begin() + 1, nom.end(), [](char c) { return c < '0' || c > '9'; });
    return fin != nom.begin() + 1 && fin != nom.end() && *fin == ',';
}

std::vector<std::string_view> partiesEntreBarres(std::string_view nom) {
    std::vector<std::string_view> parties;
    for (std::size_t barre = nom.find('/'); barre != std::string_view::npos;
         barre = nom.find('/')) {
        parties.push_back(nom.substr(0, barre));
        nom.remove_prefix(barre + 1);
    }
    parties.push_back(nom);
    return parties;
}

RegleNommee regleDesListes(std::optional<Listes> lues) {
    const bool conway = lues && lues->naissance == naissanceJouee && lues->survie == survieJouee;
    return {conway ? GenreRegle::Conway : GenreRegle::Autre};
}

// Two or three lists: a Generations rule of two states is a rule of birth and survival alone.
RegleNommee regleDesParties(const std::vector<std::string_view>& parties) {
    if (parties.size() == 1)
        return regleDesListes(listesSansBarre(parties[0]));
    const std::optional<Listes> lues = listesDeVie(parties[0], parties[1]);
    if (parties.size() == 2)
        return regleDesListes(lues);
    const std::optional<std::int32_t> etats = etatsGenerations(parties[2]);
    if (parties.size() > 3 || !lues || !etats || *etats < 2)
        return {GenreRegle::Autre};
    if (*etats == 2)
        return regleDesListes(lues);
    return {GenreRegle::Generations, *etats};
}

} // namespace

RegleNommee regleNommee(std::string_view nom) {
    if (estNommee(nom, "life"))
        return {GenreRegle::Conway};
    if (estNommee(nom, "lifehistory"))
        return {GenreRegle::LifeHistory};
    if (estNommee(nom, "wireworld"))
        return {GenreRegle::WireWorld};
    if (estLargerThanLife(nom))
        return {GenreRegle::LargerThanLife};
    return regleDesParties(partiesEntreBarres(nom));
}
