// Reads RLE patterns. Every size, run count and surface side is checked against the caller's
// bound before a cell is stored, so a hostile file can neither overflow a counter nor make the
// program allocate a giant grid; the first fault ends the reading with one line that names it.
#include "motif_rle.h"

#include "formate.h"
#include "lecture_motif.h"
#include "lecture_texte.h"
#include "messages.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

bool estCommentaireRLE(std::string_view ligne) {
    sauteBlancs(ligne);
    return ligne.empty() || ligne.front() == '#';
}

// A count that no world can hold stays at the largest 32-bit value, which is enough to refuse
// it and leaves room to add it to a position without overflow.
std::int64_t compteBorne(std::string_view chiffres) {
    std::int64_t compte = 0;
    const auto [fin, code] = std::from_chars(chiffres.begin(), chiffres.end(), compte);
    if (code != std::errc{} || compte > std::numeric_limits<std::int32_t>::max()) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return compte;
}

bool estCaractereDeCle(char c) {
    return estLettre(c) || estChiffre(c) || c == '_';
}

// True when `texte` starts with `clé =`, blanks allowed around the key.
bool commenceParUneCle(std::string_view texte) {
    sauteBlancs(texte);
    const auto fin = std::find_if_not(texte.begin(), texte.end(), estCaractereDeCle);
    if (fin == texte.begin()) {
        return false;
    }
    texte.remove_prefix(static_cast<std::size_t>(fin - texte.begin()));
    sauteBlancs(texte);
    return texte.starts_with('=');
}

// One `clé = valeur` field of an RLE header, without the blanks around either.
struct ChampEnTete {
    std::string_view cle;
    std::string_view valeur;
};

// Splits a header into its fields; empty when it is not a list of `clé = valeur` separated by
// commas. A value runs to the next comma that starts another field, so that the comma of
// `rule = B3/S23:P40,40` stays in the rule, and fields that other editors add are kept apart.
std::optional<std::vector<ChampEnTete>> champsEnTete(std::string_view ligne) {
    std::vector<ChampEnTete> champs;
    std::string_view reste = ligne;
    while (commenceParUneCle(reste)) {
        const std::size_t egal = reste.find('=');
        std::string_view cle = reste.substr(0, egal);
        reste.remove_prefix(egal + 1);
        std::size_t virgule = reste.find(',');
        while (virgule != std::string_view::npos && !commenceParUneCle(reste.substr(virgule + 1))) {
            virgule = reste.find(',', virgule + 1);
        }
        std::string_view valeur = reste.substr(0, virgule);
        sauteBlancs(cle);
        sauteBlancs(valeur);
        champs.push_back({sansBlancsFinaux(cle), sansBlancsFinaux(valeur)});
        if (champs.back().valeur.empty()) {
            return std::nullopt;
        }
        if (virgule == std::string_view::npos) {
            return champs;
        }
        reste.remove_prefix(virgule + 1);
    }
    return std::nullopt;
}

std::optional<std::string_view> valeurDuChamp(const std::vector<ChampEnTete>& champs,
                                              std::string_view cle) {
    const auto champ = std::find_if(champs.begin(), champs.end(),
                                    [cle](const ChampEnTete& c) { return c.cle == cle; });
    if (champ == champs.end()) {
        return std::nullopt;
    }
    return champ->valeur;
}

// Reads the fields `x = W` and `y = H`, which open the header, and `rule = R` when it is there,
// into the pattern's size and surface; other fields are left to the editors that wrote them. A side
// of 0 is measured later from the cells. `regleAEtats` is then the rule when its cells are
// written as LifeHistory's states. The result is the reason for refusing the header, empty when it
// was read.
std::string lisEnTete(std::string_view ligne, std::int32_t numero, std::int32_t tailleMax,
                      Motif& motif, std::string_view& regleAEtats) {
    const auto champs = champsEnTete(ligne);
    if (!champs || champs->size() < 2 || (*champs)[0].cle != "x" || (*champs)[1].cle != "y" ||
        !estToutEnChiffres((*champs)[0].valeur) || !estToutEnChiffres((*champs)[1].valeur)) {
        return formate(msgRLESansEnTete, numero);
    }
    const std::string_view largeur = (*champs)[0].valeur, hauteur = (*champs)[1].valeur;
    const std::int64_t l = compteBorne(largeur), h = compteBorne(hauteur);
    if (l > tailleMax || h > tailleMax) {
        return formate(msgRLETailleHorsLimites, numero, cite(largeur, citationMotif).c_str(),
                       cite(hauteur, citationMotif).c_str(), tailleMax);
    }
    const std::string_view regle = valeurDuChamp(*champs, "rule").value_or("B3/S23");
    RegleLue lue = lisRegle(regle, numero, tailleMax);
    if (!lue.erreur.empty()) {
        return std::move(lue.erreur);
    }
    motif.surface = lue.surface;
    regleAEtats = lue.etatsLifeHistory ? regle : std::string_view{};
    motif.largeur = static_cast<std::int32_t>(l);
    motif.hauteur = static_cast<std::int32_t>(h);
    return {};
}

// Where the RLE cells go, the position of the next run (row `y` from the top), and how far they
// may go: the header's sides, or `tailleMax` for a side that the header leaves at 0, which is
// then measured from the live cells; and how a letter reads: under LifeHistory, whose rule
// `regleAEtats` then holds as the file writes it, as one of its states.
struct CurseurRLE {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t largeur = 0;
    std::int64_t hauteur = 0;
    bool largeurMesuree = false;
    bool hauteurMesuree = false;
    std::string_view regleAEtats;
};

// LifeHistory's states as the multi-state RLE writes them, `.` and `A` to `F` for 0 to 6, besides
// `b` and `o`. Odd states are live cells, even ones dead cells with a mark; a boundary, state 6,
// changes how the cells around it evolve.
constexpr int etatFrontiere = 6;

// The state that `c` writes under LifeHistory, or -1 for a character that writes none.
int etatLifeHistory(char c) {
    if (c == '.' || c == 'b') {
        return 0;
    }
    if (c == 'o') {
        return 1;
    }
    return c >= 'A' && c <= 'A' + etatFrontiere - 1 ? c - 'A' + 1 : -1;
}

bool estSymboleDeCellule(char c, const CurseurRLE& curseur) {
    return curseur.regleAEtats.empty() ? estLettre(c) : etatLifeHistory(c) >= 0;
}

// Readers of the two-state format take every letter other than `b` as a live state.
bool estVivante(char symbole, const CurseurRLE& curseur) {
    return curseur.regleAEtats.empty() ? symbole != 'b' : etatLifeHistory(symbole) % 2 == 1;
}

CurseurRLE curseurPour(const Motif& motif, std::int32_t tailleMax) {
    CurseurRLE curseur;
    curseur.largeurMesuree = motif.largeur == 0;
    curseur.hauteurMesuree = motif.hauteur == 0;
    curseur.largeur = curseur.largeurMesuree ? tailleMax : motif.largeur;
    curseur.hauteur = curseur.hauteurMesuree ? tailleMax : motif.hauteur;
    return curseur;
}

std::string tropDeRangees(const CurseurRLE& curseur, std::int32_t numero) {
    const auto hauteur = static_cast<std::int32_t>(curseur.hauteur);
    return curseur.hauteurMesuree ? formate(msgTexteTropDeRangees, numero, hauteur)
                                  : formate(msgRLETropDeRangees, numero, hauteur);
}

std::string rangeeTropLongue(const CurseurRLE& curseur, std::int32_t numero) {
    const auto largeur = static_cast<std::int32_t>(curseur.largeur);
    return curseur.largeurMesuree ? formate(msgTexteRangeeTropLongue, numero, largeur)
                                  : formate(msgRLERangeeTropLongue, numero,
                                            static_cast<std::int32_t>(curseur.y + 1), largeur);
}

// Applies one run of `compte` times the symbol `symbole`; the result is the reason for refusing
// it, empty when it fitted.
std::string appliqueRun(char symbole, std::int64_t compte, std::int32_t numero, CurseurRLE& curseur,
                        Motif& motif) {
    if (symbole == '$') {
        // A `$` may close the last row, so the cursor may stop one row below the pattern.
        if (curseur.y + compte > curseur.hauteur) {
            return tropDeRangees(curseur, numero);
        }
        curseur.y += compte;
        curseur.x = 0;
        return {};
    }
    if (curseur.y >= curseur.hauteur) {
        return tropDeRangees(curseur, numero);
    }
    if (curseur.x + compte > curseur.largeur) {
        return rangeeTropLongue(curseur, numero);
    }
    if (!curseur.regleAEtats.empty() && etatLifeHistory(symbole) == etatFrontiere) {
        return formate(msgLifeHistoryFrontiere, numero,
                       cite(curseur.regleAEtats, citationMotif).c_str());
    }
    if (estVivante(symbole, curseur)) {
        for (std::int64_t i = 0; i < compte; ++i) {
            motif.vivantes.push_back(
                {static_cast<std::int32_t>(curseur.x + i), static_cast<std::int32_t>(curseur.y)});
        }
    }
    curseur.x += compte;
    return {};
}

// A run count being read. Editors that wrap their lines at a fixed width may split a count, or
// part it from its symbol, at a line break; a blank between them is still a fault.
struct CompteRLE {
    std::int64_t valeur = 0; // held at the largest 32-bit value, as compteBorne does
    std::string chiffres;    // its first digits, as many as a message quotes
    bool present = false;
    bool suiviDeBlanc = false;
};

void ajouteChiffre(CompteRLE& compte, char chiffre) {
    compte.valeur = std::min<std::int64_t>(compte.valeur * 10 + (chiffre - '0'),
                                           std::numeric_limits<std::int32_t>::max());
    if (compte.chiffres.size() <= longueurCitation) {
        compte.chiffres += chiffre;
    }
    compte.present = true;
}

// Reads the runs of one line. The result is empty while the pattern goes on, and otherwise the
// reason for refusing it, or nothing but `fin` set once `!` has been read.
std::string lisRuns(std::string_view ligne, std::int32_t numero, CompteRLE& compte,
                    CurseurRLE& curseur, Motif& motif, bool& fin) {
    compte.suiviDeBlanc = false;
    bool debutDeLigne = true;
    for (std::size_t i = 0; i < ligne.size(); ++i) {
        const char c = ligne[i];
        if (estBlanc(c)) {
            compte.suiviDeBlanc = compte.present && !debutDeLigne;
            continue;
        }
        debutDeLigne = false;
        if (estChiffre(c) && !compte.suiviDeBlanc) {
            ajouteChiffre(compte, c);
            continue;
        }
        const bool symbole = c == '$' || c == '!' || estSymboleDeCellule(c, curseur);
        if (compte.present && (compte.suiviDeBlanc || !symbole)) {
            return formate(msgRLECompteSeul, numero, cite(compte.chiffres, citationMotif).c_str());
        }
        if (!symbole) {
            return caractereInattendu(numero, ligne, i);
        }
        const std::int64_t n = compte.present ? compte.valeur : 1;
        if (n == 0) {
            return formate(msgRLECompteNul, numero, cite(compte.chiffres, citationMotif).c_str());
        }
        compte = {};
        if (c == '!') {
            fin = true;
            return {};
        }
        if (std::string erreur = appliqueRun(c, n, numero, curseur, motif); !erreur.empty()) {
            return erreur;
        }
    }
    return {};
}

// A side that the header left at 0 is the extent of the live cells from the top-left corner.
void mesureLesCotesLaisses(const CurseurRLE& curseur, Motif& motif) {
    for (const Cellule& cellule : motif.vivantes) {
        if (curseur.largeurMesuree) {
            motif.largeur = std::max(motif.largeur, cellule.x + 1);
        }
        if (curseur.hauteurMesuree) {
            motif.hauteur = std::max(motif.hauteur, cellule.y + 1);
        }
    }
}

} // namespace

LectureMotif lisMotifRLE(std::string_view texte, std::int32_t tailleMax) {
    Motif motif{FormatMotif::RLE, 0, 0, {}};
    std::string_view reste = texte, ligne;
    std::int32_t numero = 0;
    bool enTete = false;
    while (!enTete && ligneSuivante(reste, ligne)) {
        ++numero;
        enTete = !estCommentaireRLE(ligne);
    }
    if (!enTete) {
        return refus(formate(msgRLESansEnTete, numero + 1));
    }
    std::string_view regleAEtats;
    if (std::string erreur = lisEnTete(ligne, numero, tailleMax, motif, regleAEtats);
        !erreur.empty()) {
        return refus(std::move(erreur));
    }
    const std::int32_t numeroEnTete = numero;
    CurseurRLE curseur = curseurPour(motif, tailleMax);
    curseur.regleAEtats = regleAEtats;
    CompteRLE compte;
    bool fin = false;
    while (!fin && ligneSuivante(reste, ligne)) {
        ++numero;
        if (std::string erreur = lisRuns(ligne, numero, compte, curseur, motif, fin);
            !erreur.empty()) {
            return refus(std::move(erreur));
        }
    }
    if (!fin) {
        return refus(formate(msgRLESansFin, numero));
    }
    mesureLesCotesLaisses(curseur, motif);
    if (std::string erreur = refusHorsSurface(motif, numeroEnTete); !erreur.empty()) {
        return refus(std::move(erreur));
    }
    return {std::move(motif), {}};
}
