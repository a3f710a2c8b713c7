// Reads Macrocell patterns in two passes: the tree as written, each node's live bounding box
// computed from its quarters' as it is read and checked against the bound; then, once the whole
// tree fits, its live cells, written into a bitmap of that box and taken from it row by row.
#include "motif_macrocell.h"

#include "formate.h"
#include "lecture_motif.h"
#include "lecture_texte.h"
#include "messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t niveauFeuille = 3;
constexpr std::int32_t coteFeuille = 8;
// A node of level 63 is 2^63 cells wide: its cells' coordinates still fit in 64 bits.
constexpr std::int32_t niveauMax = 63;

// The live cells' bounding box, inclusive, from the node's top-left corner.
struct Boite {
    bool vide = true;
    std::int64_t gauche = 0, haut = 0, droite = 0, bas = 0;
};

void etends(Boite& boite, std::int64_t gauche, std::int64_t haut, std::int64_t droite,
            std::int64_t bas) {
    if (boite.vide) {
        boite = {false, gauche, haut, droite, bas};
        return;
    }
    boite.gauche = std::min(boite.gauche, gauche);
    boite.haut = std::min(boite.haut, haut);
    boite.droite = std::max(boite.droite, droite);
    boite.bas = std::max(boite.bas, bas);
}

// A leaf keeps its cells, bit 8 y + x for the cell (x, y); a node the numbers of its quarters,
// north-west, north-east, south-west, south-east.
struct Noeud {
    std::int32_t niveau;
    std::uint64_t cellules = 0;
    std::array<std::uint32_t, 4> quarts{};
    Boite boite;
};

// Each live node of a pattern within `tailleMax` a side fills at least one of the aligned
// squares of its level that meet the pattern's box, and each square holds one node: a tree that
// writes each node once, as trees are written, has no more nodes than there are such squares,
// 351,785 for 4096 a side.
std::int64_t noeudsMax(std::int32_t tailleMax) {
    std::int64_t total = 0;
    for (std::int32_t niveau = niveauFeuille; niveau <= niveauMax; ++niveau) {
        const std::int64_t carres = ((std::max(tailleMax, 1) - 1) >> std::min(niveau, 31)) + 2;
        total += carres * carres;
    }
    return total;
}

struct Arbre {
    std::vector<Noeud> noeuds{Noeud{0, 0, {}, {}}}; // node 0, the empty quarter of any level
    std::string regle = "B3/S23";                   // what a file without `#R` is drawn for
    std::int64_t noeudsPermis;
    std::int32_t tailleMax;
};

// Keeps the node read on line `numero`, unless its live cells spread wider or higher than any
// world.
std::string ajoute(const Noeud& noeud, std::int32_t numero, Arbre& arbre) {
    const Boite& boite = noeud.boite;
    if (!boite.vide && (boite.droite - boite.gauche >= arbre.tailleMax ||
                        boite.bas - boite.haut >= arbre.tailleMax)) {
        return formate(msgMacrocellTropEtendu, numero, arbre.tailleMax, arbre.tailleMax);
    }
    arbre.noeuds.push_back(noeud);
    return {};
}

std::string lisFeuille(std::string_view ligne, std::int32_t numero, Arbre& arbre) {
    Noeud feuille{niveauFeuille, 0, {}, {}};
    std::int32_t x = 0, y = 0;
    for (std::size_t i = 0; i < ligne.size(); ++i) {
        const char c = ligne[i];
        if (c == '$') {
            x = 0;
            ++y;
            continue;
        }
        if (c != '.' && c != '*') {
            return caractereInattendu(numero, ligne, i);
        }
        if (x >= coteFeuille || y >= coteFeuille) {
            return formate(msgMacrocellFeuille, numero, cite(ligne, citationMotif).c_str());
        }
        if (c == '*') {
            feuille.cellules |= std::uint64_t{1} << (y * coteFeuille + x);
            etends(feuille.boite, x, y, x, y);
        }
        ++x;
    }
    return ajoute(feuille, numero, arbre);
}

// The five numbers of a node line, each within 64 bits.
bool lisNombres(std::string_view ligne, std::array<std::int64_t, 5>& nombres) {
    for (std::int64_t& nombre : nombres) {
        const std::string_view jeton = prendJeton(ligne);
        const auto [fin, code] = std::from_chars(jeton.data(), jeton.data() + jeton.size(), nombre);
        if (jeton.empty() || code != std::errc{} || fin != jeton.data() + jeton.size()) {
            return false;
        }
    }
    return prendJeton(ligne).empty();
}

std::string lisNoeud(std::string_view ligne, std::int32_t numero, Arbre& arbre) {
    std::array<std::int64_t, 5> nombres{};
    if (!lisNombres(ligne, nombres)) {
        return formate(msgMacrocellNoeud, numero, cite(ligne, citationMotif).c_str());
    }
    const std::int64_t niveau = nombres[0];
    if (niveau == 1) {
        return formate(msgMacrocellPlusieursEtats, numero,
                       cite(arbre.regle, citationMotif).c_str());
    }
    if (niveau <= niveauFeuille || niveau > niveauMax) {
        return formate(msgMacrocellNiveau, numero, static_cast<long long>(niveau),
                       niveauFeuille + 1, niveauMax);
    }
    Noeud noeud{static_cast<std::int32_t>(niveau), 0, {}, {}};
    const std::int64_t moitie = std::int64_t{1} << (niveau - 1);
    const auto lus = static_cast<std::int64_t>(arbre.noeuds.size());
    for (std::size_t q = 0; q < noeud.quarts.size(); ++q) {
        const std::int64_t quart = nombres[q + 1];
        if (quart < 0 || quart >= lus ||
            (quart > 0 && arbre.noeuds[static_cast<std::size_t>(quart)].niveau != niveau - 1)) {
            return formate(msgMacrocellQuart, numero, static_cast<long long>(quart),
                           static_cast<int>(niveau - 1));
        }
        noeud.quarts[q] = static_cast<std::uint32_t>(quart);
        const Boite& sienne = arbre.noeuds[static_cast<std::size_t>(quart)].boite;
        if (sienne.vide) {
            continue;
        }
        const std::int64_t dx = q % 2 == 1 ? moitie : 0, dy = q >= 2 ? moitie : 0;
        etends(noeud.boite, sienne.gauche + dx, sienne.haut + dy, sienne.droite + dx,
               sienne.bas + dy);
    }
    return ajoute(noeud, numero, arbre);
}

std::string lisLigneMacrocell(std::string_view ligne, std::int32_t numero, Arbre& arbre) {
    if (ligne.empty()) {
        return {};
    }
    if (ligne.front() == '#') {
        if (ligne.starts_with("#R")) {
            std::string_view regle = ligne.substr(2);
            sauteBlancs(regle);
            arbre.regle = regle;
            // A surface after a colon (`B3/S23:T100,100`) is not part of the rule.
            if (!estRegleDeConway(regle.substr(0, regle.find(':')))) {
                return formate(msgMacrocellRegle, numero, cite(regle, citationMotif).c_str());
            }
        }
        return {};
    }
    if (static_cast<std::int64_t>(arbre.noeuds.size()) > arbre.noeudsPermis) {
        return formate(msgMacrocellTropDeNoeuds, numero, static_cast<long long>(arbre.noeudsPermis),
                       arbre.tailleMax, arbre.tailleMax);
    }
    if (ligne.front() == '.' || ligne.front() == '*' || ligne.front() == '$') {
        return lisFeuille(ligne, numero, arbre);
    }
    if (estChiffre(ligne.front())) {
        return lisNoeud(ligne, numero, arbre);
    }
    return caractereInattendu(numero, ligne, 0);
}

// Sets in `carte`, a bitmap of the pattern's box, the live cells of the node `numero` whose
// top-left corner is at (x, y) from the box's. Only quarters with live cells are visited, and
// each lies in the box, so the visits are no more than the squares counted by noeudsMax.
void deplie(const Arbre& arbre, std::uint32_t numero, std::int64_t x, std::int64_t y,
            std::int32_t largeur, std::vector<std::uint8_t>& carte) {
    const Noeud& noeud = arbre.noeuds[numero];
    if (noeud.niveau == niveauFeuille) {
        for (std::int32_t i = 0; i < coteFeuille * coteFeuille; ++i) {
            if ((noeud.cellules >> i) & 1) {
                carte[static_cast<std::size_t>((y + i / coteFeuille) * largeur + x +
                                               i % coteFeuille)] = 1;
            }
        }
        return;
    }
    const std::int64_t moitie = std::int64_t{1} << (noeud.niveau - 1);
    for (std::size_t q = 0; q < noeud.quarts.size(); ++q) {
        if (!arbre.noeuds[noeud.quarts[q]].boite.vide) {
            deplie(arbre, noeud.quarts[q], x + (q % 2 == 1 ? moitie : 0), y + (q >= 2 ? moitie : 0),
                   largeur, carte);
        }
    }
}

Motif motifDeLArbre(const Arbre& arbre) {
    const auto racine = static_cast<std::uint32_t>(arbre.noeuds.size() - 1);
    const Boite& boite = arbre.noeuds[racine].boite;
    Motif motif{FormatMotif::Macrocell, 0, 0, {}};
    if (boite.vide) {
        return motif;
    }
    motif.largeur = static_cast<std::int32_t>(boite.droite - boite.gauche + 1);
    motif.hauteur = static_cast<std::int32_t>(boite.bas - boite.haut + 1);
    std::vector<std::uint8_t> carte(static_cast<std::size_t>(motif.largeur) *
                                    static_cast<std::size_t>(motif.hauteur));
    deplie(arbre, racine, -boite.gauche, -boite.haut, motif.largeur, carte);
    for (std::int32_t y = 0; y < motif.hauteur; ++y) {
        for (std::int32_t x = 0; x < motif.largeur; ++x) {
            if (carte[static_cast<std::size_t>(y) * static_cast<std::size_t>(motif.largeur) +
                      static_cast<std::size_t>(x)]) {
                motif.vivantes.push_back({x, y});
            }
        }
    }
    return motif;
}

} // namespace

LectureMotif lisMotifMacrocell(std::string_view texte, std::int32_t tailleMax) {
    std::string_view reste = texte, ligne;
    std::int32_t numero = 0;
    if (!premiereLignePleine(reste, numero, ligne) || !ligne.starts_with(enTeteMacrocell)) {
        return refus(
            formate(msgLifeSansEnTete, std::max(numero, 1), std::string(enTeteMacrocell).c_str()));
    }
    Arbre arbre{.noeudsPermis = noeudsMax(tailleMax), .tailleMax = tailleMax};
    while (ligneSuivante(reste, ligne)) {
        ++numero;
        sauteBlancs(ligne);
        if (std::string erreur = lisLigneMacrocell(sansBlancsFinaux(ligne), numero, arbre);
            !erreur.empty()) {
            return refus(std::move(erreur));
        }
    }
    if (arbre.noeuds.size() == 1) {
        return refus(formate(msgMacrocellSansNoeud, numero + 1));
    }
    return {motifDeLArbre(arbre), {}};
}
