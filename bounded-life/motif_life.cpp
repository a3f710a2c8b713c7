// Reads Life 1.05 and 1.06 patterns. Coordinates are read on 64 bits and the bounding box is
// checked against the caller's bound at every cell, so a hostile file can neither overflow a
// coordinate nor make the program allocate a giant grid; the first fault ends the reading with
// one line that names it.
#include "motif_life.h"

#include "formate.h"
#include "lecture_motif.h"
#include "lecture_texte.h"
#include "messages.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A cell of a Life 1.05 or 1.06 file, at the coordinates the file gives it.
struct Point {
    std::int64_t x;
    std::int64_t y;
};

// A square of 64 × 64 offsets, one bit each, row by row.
struct TuileVue {
    std::array<std::uint64_t, 64> rangees{};
};
constexpr std::int64_t coteTuile = 64;

// The offsets from the first cell that already hold a cell. The bounding box keeps every offset
// within `rayon` = `tailleMax` - 1 of the first cell on each axis; a tile of that square is made
// the first time a cell falls in it, so that what is kept follows the pattern's extent, however
// often a file gives the same cells.
struct CellulesVues {
    std::int64_t rayon = 0;
    std::int64_t tuilesParCote = 0;
    std::vector<std::unique_ptr<TuileVue>> tuiles;
};

CellulesVues cellulesVuesAutourDe(std::int32_t tailleMax) {
    CellulesVues vues;
    vues.rayon = std::max(tailleMax, 1) - 1;
    vues.tuilesParCote = (2 * vues.rayon + 1 + coteTuile - 1) / coteTuile;
    vues.tuiles.resize(static_cast<std::size_t>(vues.tuilesParCote * vues.tuilesParCote));
    return vues;
}

// Marks the offset (dx, dy) as holding a cell; false when it already did.
bool marqueNouvelle(CellulesVues& vues, std::int32_t dx, std::int32_t dy) {
    const std::int64_t x = dx + vues.rayon, y = dy + vues.rayon;
    auto& tuile =
        vues.tuiles[static_cast<std::size_t>(y / coteTuile * vues.tuilesParCote + x / coteTuile)];
    if (!tuile) {
        tuile = std::make_unique<TuileVue>();
    }
    std::uint64_t& rangee = tuile->rangees[static_cast<std::size_t>(y % coteTuile)];
    const std::uint64_t bit = std::uint64_t{1} << (x % coteTuile);
    const bool nouvelle = (rangee & bit) == 0;
    rangee |= bit;
    return nouvelle;
}

// The cells of a Life file and their bounding box, from `haut` (top left) to `bas` (bottom
// right), which is never let grow beyond `tailleMax` on either axis. Each cell is kept once, as
// its offset from the first one, which that bound keeps within 32 bits, so that a cell costs no
// more than in the finished pattern.
struct CellulesLife {
    std::vector<Cellule> cellules;
    CellulesVues vues;
    Point premiere{};
    Point haut{};
    Point bas{};
};

// `grand - petit` for `grand >= petit`: exact even between the two ends of the 64-bit range,
// where the signed difference would overflow.
std::uint64_t ecart(std::int64_t grand, std::int64_t petit) {
    return static_cast<std::uint64_t>(grand) - static_cast<std::uint64_t>(petit);
}

// `base + pas` for a `pas` of at least 0, when the sum stays within 64 bits.
bool decale(std::int64_t base, std::int64_t pas, std::int64_t& somme) {
    if (base > std::numeric_limits<std::int64_t>::max() - pas) {
        return false;
    }
    somme = base + pas;
    return true;
}

// `vers - depuis` for two coordinates of one bounding box, which is narrow enough for the
// difference to fit in 32 bits; the unsigned difference, taken back to a signed one, is exact.
std::int32_t decalage(std::int64_t depuis, std::int64_t vers) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(static_cast<std::uint64_t>(vers) -
                                                               static_cast<std::uint64_t>(depuis)));
}

std::string ajouteCellule(CellulesLife& cellules, Point point, std::int32_t numero,
                          std::int32_t tailleMax) {
    Point haut = point, bas = point;
    const bool premiereCellule = cellules.cellules.empty();
    if (premiereCellule) {
        cellules.premiere = point;
    } else {
        haut = {std::min(cellules.haut.x, point.x), std::min(cellules.haut.y, point.y)};
        bas = {std::max(cellules.bas.x, point.x), std::max(cellules.bas.y, point.y)};
    }
    const auto borne = static_cast<std::uint64_t>(std::max(tailleMax, 0));
    if (ecart(bas.x, haut.x) >= borne || ecart(bas.y, haut.y) >= borne) {
        return formate(msgLifeTropEtendu, numero, static_cast<long long>(point.x),
                       static_cast<long long>(point.y), tailleMax, tailleMax);
    }
    cellules.haut = haut;
    cellules.bas = bas;
    if (premiereCellule) {
        cellules.vues = cellulesVuesAutourDe(tailleMax);
    }
    const Cellule cellule = {decalage(cellules.premiere.x, point.x),
                             decalage(cellules.premiere.y, point.y)};
    if (marqueNouvelle(cellules.vues, cellule.x, cellule.y)) {
        cellules.cellules.push_back(cellule);
    }
    return {};
}

// The pattern whose bounding box is that of the cells, in reading order: the Life formats may
// give cells in any order.
Motif motifDesCellules(FormatMotif format, CellulesLife&& cellules) {
    Motif motif{format, 0, 0, std::move(cellules.cellules)};
    if (motif.vivantes.empty()) {
        return motif;
    }
    motif.largeur = static_cast<std::int32_t>(ecart(cellules.bas.x, cellules.haut.x) + 1);
    motif.hauteur = static_cast<std::int32_t>(ecart(cellules.bas.y, cellules.haut.y) + 1);
    const std::int32_t gauche = decalage(cellules.premiere.x, cellules.haut.x);
    const std::int32_t haut = decalage(cellules.premiere.y, cellules.haut.y);
    for (Cellule& cellule : motif.vivantes) {
        cellule = {cellule.x - gauche, cellule.y - haut};
    }
    const auto rang = [](const Cellule& c) { return std::tie(c.y, c.x); };
    std::sort(motif.vivantes.begin(), motif.vivantes.end(),
              [rang](const Cellule& a, const Cellule& b) { return rang(a) < rang(b); });
    return motif;
}

std::string lisEnTeteLife(std::string_view& reste, std::int32_t& numero, const char* enTete) {
    std::string_view ligne;
    if (!premiereLignePleine(reste, numero, ligne)) {
        return formate(msgLifeSansEnTete, numero + 1, enTete);
    }
    return ligne == enTete ? std::string{} : formate(msgLifeSansEnTete, numero, enTete);
}

// Reads `texte` as two signed decimal integers separated by blanks, and nothing else. The
// result is the reason for refusing them, `malforme` quoting `ligne` when they are not such a
// pair; empty when both were read into `point`.
std::string lisCoordonnees(std::string_view texte, std::string_view ligne, const char* malforme,
                           std::int32_t numero, Point& point) {
    std::int64_t valeurs[2] = {};
    for (std::int64_t& valeur : valeurs) {
        const std::string_view jeton = prendJeton(texte);
        const auto [fin, code] = std::from_chars(jeton.begin(), jeton.end(), valeur);
        if (jeton.empty() || fin != jeton.end()) {
            return formate(malforme, numero, cite(ligne, citationMotif).c_str());
        }
        if (code != std::errc{}) {
            return formate(msgLifeCoordonneeTropGrande, numero, cite(jeton, citationMotif).c_str());
        }
    }
    sauteBlancs(texte);
    if (!texte.empty()) {
        return formate(malforme, numero, cite(ligne, citationMotif).c_str());
    }
    point = {valeurs[0], valeurs[1]};
    return {};
}

// The surface that a `#R` line's rule names, and that line, for the check once the cells are
// read that the pattern fits it.
struct RegleLife {
    Surface surface{};
    std::int32_t numero = 0;
};

// `#R` names the rule, which must be Conway's, with the surface it may name; `#N` stands for
// Conway's rule, and `#D` and any other `#` line describe the pattern. The Life formats write only
// live cells, so under LifeHistory, whose marks they cannot write, a file is plain Life.
std::string lisLigneDieseLife(std::string_view ligne, std::int32_t numero, std::int32_t tailleMax,
                              RegleLife& regle) {
    if (!ligne.starts_with("#R")) {
        return {};
    }
    std::string_view nom = ligne.substr(2);
    sauteBlancs(nom);
    RegleLue lue = lisRegle(nom, numero, tailleMax);
    regle = {lue.surface, numero};
    return std::move(lue.erreur);
}

// A Life 1.05 block: the position that its `#P x y` line gives its top-left cell, and the row
// being read. Rows before any `#P` line, and after a bare `#P`, start at (0, 0).
struct BlocLife105 {
    Point coin{};
    std::int64_t rangee = 0;
};

std::string lisRangeeLife105(std::string_view rangee, std::int32_t numero, std::int32_t tailleMax,
                             BlocLife105& bloc, CellulesLife& cellules) {
    if (rangee.size() > static_cast<std::size_t>(std::max(tailleMax, 0))) {
        return formate(msgTexteRangeeTropLongue, numero, tailleMax);
    }
    for (std::size_t i = 0; i < rangee.size(); ++i) {
        if (rangee[i] == '.') {
            continue;
        }
        if (rangee[i] != '*') {
            return caractereInattendu(numero, rangee, i);
        }
        Point point{};
        if (!decale(bloc.coin.x, static_cast<std::int64_t>(i), point.x) ||
            !decale(bloc.coin.y, bloc.rangee, point.y)) {
            return formate(msgLifeRangeeHorsLimites, numero);
        }
        if (std::string erreur = ajouteCellule(cellules, point, numero, tailleMax);
            !erreur.empty()) {
            return erreur;
        }
    }
    ++bloc.rangee;
    return {};
}

std::string lisLigneLife105(std::string_view ligne, std::int32_t numero, std::int32_t tailleMax,
                            BlocLife105& bloc, CellulesLife& cellules, RegleLife& regle) {
    if (ligne.starts_with("#P")) {
        bloc.rangee = 0;
        std::string_view position = ligne.substr(2);
        sauteBlancs(position);
        // Editors that write `#P` alone mean the origin.
        if (position.empty()) {
            bloc.coin = {0, 0};
            return {};
        }
        return lisCoordonnees(position, ligne, msgLifePosition, numero, bloc.coin);
    }
    if (ligne.starts_with('#')) {
        return lisLigneDieseLife(ligne, numero, tailleMax, regle);
    }
    return lisRangeeLife105(ligne, numero, tailleMax, bloc, cellules);
}

std::string lisLigneLife106(std::string_view ligne, std::int32_t numero, std::int32_t tailleMax,
                            CellulesLife& cellules, RegleLife& regle) {
    sauteBlancs(ligne);
    if (ligne.empty()) {
        return {};
    }
    if (ligne.starts_with('#')) {
        return lisLigneDieseLife(ligne, numero, tailleMax, regle);
    }
    Point point{};
    if (std::string erreur = lisCoordonnees(ligne, ligne, msgLifeCellule, numero, point);
        !erreur.empty()) {
        return erreur;
    }
    return ajouteCellule(cellules, point, numero, tailleMax);
}

// What both Life formats share: the header line, then every line, without its final blanks,
// handed to `lisLigne`, which adds its cells or reads the rule; the first fault ends the reading.
template <typename LisLigne>
LectureMotif lisFichierLife(std::string_view texte, const char* enTete, FormatMotif format,
                            LisLigne lisLigne) {
    std::string_view reste = texte, ligne;
    std::int32_t numero = 0;
    if (std::string erreur = lisEnTeteLife(reste, numero, enTete); !erreur.empty()) {
        return refus(std::move(erreur));
    }
    CellulesLife cellules;
    RegleLife regle;
    while (ligneSuivante(reste, ligne)) {
        ++numero;
        if (std::string erreur = lisLigne(sansBlancsFinaux(ligne), numero, cellules, regle);
            !erreur.empty()) {
            return refus(std::move(erreur));
        }
    }
    Motif motif = motifDesCellules(format, std::move(cellules));
    motif.surface = regle.surface;
    if (std::string erreur = refusHorsSurface(motif, regle.numero); !erreur.empty()) {
        return refus(std::move(erreur));
    }
    return {std::move(motif), {}};
}

} // namespace

LectureMotif lisMotifLife105(std::string_view texte, std::int32_t tailleMax) {
    BlocLife105 bloc;
    return lisFichierLife(texte, enTeteLife105, FormatMotif::Life105,
                          [&bloc, tailleMax](std::string_view ligne, std::int32_t numero,
                                             CellulesLife& cellules, RegleLife& regle) {
                              return lisLigneLife105(ligne, numero, tailleMax, bloc, cellules,
                                                     regle);
                          });
}

LectureMotif lisMotifLife106(std::string_view texte, std::int32_t tailleMax) {
    return lisFichierLife(texte, enTeteLife106, FormatMotif::Life106,
                          [tailleMax](std::string_view ligne, std::int32_t numero,
                                      CellulesLife& cellules, RegleLife& regle) {
                              return lisLigneLife106(ligne, numero, tailleMax, cellules, regle);
                          });
}
