// Reads Life patterns in the RLE, plain-text, Life 1.05 and Life 1.06 formats and centres them
// in the world. Every parser checks each size, run count and coordinate against the caller's
// bound before it stores a cell, so a hostile file can neither overflow a counter nor make the
// program allocate a giant grid; the first fault ends the reading with one line that names it.
#include "motifs.h"

#include "fichier.h"
#include "formate.h"
#include "lecture_texte.h"
#include "messages.h"
#include "monde.h"
#include "niveau.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <tuple>

namespace {

// Dead cells kept between a pattern and the wall, so that it does not start out touching it.
constexpr std::int32_t margeMotif = 2;
// A pattern's messages quote at most twenty bytes of a line, so that a message stays one
// readable line, with bytes that are not printable ASCII written in hexadecimal.
constexpr std::size_t longueurCitation = 20;
constexpr RegleDeCitation citationMotif = {longueurCitation, "…", true};
// The first line of each Life format.
constexpr char enTeteLife105[] = "#Life 1.05";
constexpr char enTeteLife106[] = "#Life 1.06";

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

// Takes the lines up to the first one that holds more than blanks, and gives that one without
// the blanks around it; false when there is none.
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

// The character at `ligne[i]`, whole if it is a UTF-8 sequence, so that « é » reads as é.
std::string_view caractereEn(std::string_view ligne, std::size_t i) {
    const auto tete = static_cast<unsigned char>(ligne[i]);
    const std::size_t longueur = tete >= 0xf0 ? 4 : tete >= 0xe0 ? 3 : tete >= 0xc0 ? 2 : 1;
    const std::string_view caractere = ligne.substr(i, longueur);
    const bool entier = caractere.size() == longueur &&
                        std::all_of(caractere.begin() + 1, caractere.end(), [](char c) {
                            return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
                        });
    return entier ? caractere : ligne.substr(i, 1);
}

std::string caractereInattendu(std::int32_t numero, std::string_view ligne, std::size_t i) {
    const std::string_view caractere = caractereEn(ligne, i);
    const std::string citee =
        caractere.size() > 1 ? std::string(caractere) : cite(caractere, citationMotif);
    return formate(msgCaractereInattendu, numero, citee.c_str());
}

bool estCommentaireRLE(std::string_view ligne) {
    sauteBlancs(ligne);
    return ligne.empty() || ligne.front() == '#';
}

// True when the first line after the `#` comments starts with `x`, and for a file of comments
// alone, whose missing header the RLE parser then reports.
bool commenceParEnTeteRLE(std::string_view texte) {
    std::string_view ligne;
    bool commentaire = false;
    while (ligneSuivante(texte, ligne)) {
        sauteBlancs(ligne);
        if (!ligne.empty() && ligne.front() != '#') {
            return ligne.front() == 'x';
        }
        commentaire = commentaire || !ligne.empty();
    }
    return commentaire;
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

bool estRegleDeConway(std::string_view regle) {
    std::string minuscules(regle);
    std::transform(minuscules.begin(), minuscules.end(), minuscules.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return minuscules == "b3/s23" || minuscules == "23/3";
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

// The exact value of a side, or the largest 64-bit value for one too long to be read.
std::int64_t coteExact(std::string_view chiffres) {
    std::int64_t cote = 0;
    const auto [fin, code] = std::from_chars(chiffres.begin(), chiffres.end(), cote);
    return code == std::errc{} ? cote : std::numeric_limits<std::int64_t>::max();
}

// Reads the surface named after the colon of `regle`, `P` or `T` then width and height. The
// result is the reason for refusing it, empty when it was read.
std::string lisSurface(std::string_view regle, std::string_view texte, std::int32_t numero,
                       std::int32_t tailleMax, Surface& surface) {
    const char lettre = texte.empty() ? '\0' : texte.front();
    const bool plan = lettre == 'P' || lettre == 'p';
    const bool tore = lettre == 'T' || lettre == 't';
    const std::size_t virgule = texte.find(',');
    if ((!plan && !tore) || virgule == std::string_view::npos) {
        return formate(msgRLESurface, numero, cite(regle, citationMotif).c_str());
    }
    const std::string_view largeur = texte.substr(1, virgule - 1);
    const std::string_view hauteur = texte.substr(virgule + 1);
    if (!estToutEnChiffres(largeur) || !estToutEnChiffres(hauteur)) {
        return formate(msgRLESurface, numero, cite(regle, citationMotif).c_str());
    }
    const std::int64_t l = coteExact(largeur), h = coteExact(hauteur);
    // A side of 0 leaves the surface unbounded that way, which no world of this program is.
    if (l == 0 || h == 0) {
        return formate(msgRLESurface, numero, cite(regle, citationMotif).c_str());
    }
    // A plane becomes the world, so it must be one that can be made; a torus only tells where
    // the cells were drawn.
    const std::int32_t borne = plan ? tailleMax : std::numeric_limits<std::int32_t>::max();
    if (l > borne || h > borne) {
        return formate(msgRLESurfaceHorsLimites, numero, cite(regle, citationMotif).c_str(), borne);
    }
    surface = {plan ? GenreSurface::Plan : GenreSurface::Tore, static_cast<std::int32_t>(l),
               static_cast<std::int32_t>(h)};
    return {};
}

// Conway's rule, then the surface it may name after a colon.
std::string lisRegle(std::string_view regle, std::int32_t numero, std::int32_t tailleMax,
                     Surface& surface) {
    const std::size_t deuxPoints = regle.find(':');
    if (!estRegleDeConway(regle.substr(0, deuxPoints))) {
        return formate(msgRLERegle, numero, cite(regle, citationMotif).c_str());
    }
    if (deuxPoints == std::string_view::npos) {
        return {};
    }
    return lisSurface(regle, regle.substr(deuxPoints + 1), numero, tailleMax, surface);
}

// Reads the fields `x = W` and `y = H`, which open the header, and `rule = R` when it is there,
// into the pattern's size and surface; other fields are left to the editors that wrote them. A side
// of 0 is measured later from the cells. The result is the reason for refusing the header, empty
// when it was read.
std::string lisEnTete(std::string_view ligne, std::int32_t numero, std::int32_t tailleMax,
                      Motif& motif) {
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
    if (std::string erreur = lisRegle(regle, numero, tailleMax, motif.surface); !erreur.empty()) {
        return erreur;
    }
    motif.largeur = static_cast<std::int32_t>(l);
    motif.hauteur = static_cast<std::int32_t>(h);
    return {};
}

// Where the RLE cells go, the position of the next run (row `y` from the top), and how far they
// may go: the header's sides, or `tailleMax` for a side that the header leaves at 0, which is
// then measured from the live cells.
struct CurseurRLE {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t largeur = 0;
    std::int64_t hauteur = 0;
    bool largeurMesuree = false;
    bool hauteurMesuree = false;
};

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
    // Readers of the format take every letter other than `b` as a live state.
    if (symbole != 'b') {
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
        const bool symbole = c == '$' || c == '!' || estLettre(c);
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

// A file whose pattern does not fit the surface its own rule names contradicts itself.
std::string refusHorsSurface(const Motif& motif, std::int32_t numero) {
    const Surface& surface = motif.surface;
    if (surface.genre == GenreSurface::Illimitee ||
        (motif.largeur <= surface.largeur && motif.hauteur <= surface.hauteur)) {
        return {};
    }
    return formate(msgRLEMotifHorsSurface, numero, motif.largeur, motif.hauteur, surface.largeur,
                   surface.hauteur);
}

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

// A cell of a Life 1.05 or 1.06 file, at the coordinates the file gives it.
struct Point {
    std::int64_t x;
    std::int64_t y;
};

// The cells of a Life file and their bounding box, from `haut` (top left) to `bas` (bottom
// right), which is never let grow beyond `tailleMax` on either axis. Each cell is kept as its
// offset from the first one, which that bound keeps within 32 bits, so that a cell costs no
// more than in the finished pattern.
struct CellulesLife {
    std::vector<Cellule> cellules;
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
    if (cellules.cellules.empty()) {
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
    cellules.cellules.push_back(
        {decalage(cellules.premiere.x, point.x), decalage(cellules.premiere.y, point.y)});
    return {};
}

// The pattern whose bounding box is that of the cells, each live cell once, in reading order:
// the Life formats may give a cell twice, and give cells in any order.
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
    motif.vivantes.erase(
        std::unique(motif.vivantes.begin(), motif.vivantes.end(),
                    [rang](const Cellule& a, const Cellule& b) { return rang(a) == rang(b); }),
        motif.vivantes.end());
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

// `#R` names the rule, which must be Conway's; `#N` stands for Conway's rule, and `#D` and any
// other `#` line describe the pattern.
std::string lisLigneDieseLife(std::string_view ligne, std::int32_t numero) {
    if (!ligne.starts_with("#R")) {
        return {};
    }
    std::string_view regle = ligne.substr(2);
    sauteBlancs(regle);
    return estRegleDeConway(regle)
               ? std::string{}
               : formate(msgRLERegle, numero, cite(regle, citationMotif).c_str());
}

// A Life 1.05 block: the position that its `#P x y` line gives its top-left cell, and the row
// being read. Rows before any `#P` line start at (0, 0).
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
                            BlocLife105& bloc, CellulesLife& cellules) {
    if (ligne.starts_with("#P")) {
        bloc.rangee = 0;
        return lisCoordonnees(ligne.substr(2), ligne, msgLifePosition, numero, bloc.coin);
    }
    if (ligne.starts_with('#')) {
        return lisLigneDieseLife(ligne, numero);
    }
    return lisRangeeLife105(ligne, numero, tailleMax, bloc, cellules);
}

std::string lisLigneLife106(std::string_view ligne, std::int32_t numero, std::int32_t tailleMax,
                            CellulesLife& cellules) {
    sauteBlancs(ligne);
    if (ligne.empty()) {
        return {};
    }
    if (ligne.starts_with('#')) {
        return lisLigneDieseLife(ligne, numero);
    }
    Point point{};
    if (std::string erreur = lisCoordonnees(ligne, ligne, msgLifeCellule, numero, point);
        !erreur.empty()) {
        return erreur;
    }
    return ajouteCellule(cellules, point, numero, tailleMax);
}

// What both Life formats share: the header line, then every line, without its final blanks,
// handed to `lisLigne`, which adds its cells; the first fault ends the reading.
template <typename LisLigne>
LectureMotif lisFichierLife(std::string_view texte, const char* enTete, FormatMotif format,
                            LisLigne lisLigne) {
    std::string_view reste = texte, ligne;
    std::int32_t numero = 0;
    if (std::string erreur = lisEnTeteLife(reste, numero, enTete); !erreur.empty()) {
        return refus(std::move(erreur));
    }
    CellulesLife cellules;
    while (ligneSuivante(reste, ligne)) {
        ++numero;
        if (std::string erreur = lisLigne(sansBlancsFinaux(ligne), numero, cellules);
            !erreur.empty()) {
            return refus(std::move(erreur));
        }
    }
    return {motifDesCellules(format, std::move(cellules)), {}};
}

// The format that the first lines announce, once a level file has been told apart.
FormatMotif formatAnnonce(std::string_view texte) {
    std::string_view reste = texte, premiere;
    std::int32_t numero = 0;
    premiereLignePleine(reste, numero, premiere);
    if (premiere == enTeteLife105) {
        return FormatMotif::Life105;
    }
    if (premiere == enTeteLife106) {
        return FormatMotif::Life106;
    }
    return commenceParEnTeteRLE(texte) ? FormatMotif::RLE : FormatMotif::TexteBrut;
}

const char* nomDuFormat(FormatMotif format) {
    switch (format) {
    case FormatMotif::RLE:
        return nomFormatRLE;
    case FormatMotif::Life105:
        return nomFormatLife105;
    case FormatMotif::Life106:
        return nomFormatLife106;
    case FormatMotif::TexteBrut:
        break;
    }
    return nomFormatTexteBrut;
}

// What the loaded line adds about the surface the file names: nothing for the unbounded plane,
// and what this program makes of the others, since its world is always square and walled.
std::string precisionSurface(const Surface& surface) {
    switch (surface.genre) {
    case GenreSurface::Plan:
        return formate(surface.largeur == surface.hauteur ? msgSurfacePlan
                                                          : msgSurfacePlanRectangle,
                       surface.largeur, surface.hauteur);
    case GenreSurface::Tore:
        return formate(msgSurfaceTore, surface.largeur, surface.hauteur);
    case GenreSurface::Illimitee:
        break;
    }
    return {};
}

} // namespace

GenreFichier genreFichier(std::string_view contenu) {
    std::string_view reste = contenu;
    const std::string_view jeton = prendJeton(reste);
    if (jeton.empty() || estEcritCommeEntier(jeton)) {
        return GenreFichier::Niveau;
    }
    switch (formatAnnonce(contenu)) {
    case FormatMotif::RLE:
        return GenreFichier::MotifRLE;
    case FormatMotif::Life105:
        return GenreFichier::MotifLife105;
    case FormatMotif::Life106:
        return GenreFichier::MotifLife106;
    case FormatMotif::TexteBrut:
        break;
    }
    return GenreFichier::MotifTexteBrut;
}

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
    if (std::string erreur = lisEnTete(ligne, numero, tailleMax, motif); !erreur.empty()) {
        return refus(std::move(erreur));
    }
    const std::int32_t numeroEnTete = numero;
    CurseurRLE curseur = curseurPour(motif, tailleMax);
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

LectureMotif lisMotifLife105(std::string_view texte, std::int32_t tailleMax) {
    BlocLife105 bloc;
    return lisFichierLife(
        texte, enTeteLife105, FormatMotif::Life105,
        [&bloc, tailleMax](std::string_view ligne, std::int32_t numero, CellulesLife& cellules) {
            return lisLigneLife105(ligne, numero, tailleMax, bloc, cellules);
        });
}

LectureMotif lisMotifLife106(std::string_view texte, std::int32_t tailleMax) {
    return lisFichierLife(
        texte, enTeteLife106, FormatMotif::Life106,
        [tailleMax](std::string_view ligne, std::int32_t numero, CellulesLife& cellules) {
            return lisLigneLife106(ligne, numero, tailleMax, cellules);
        });
}

LectureMotif lisMotif(std::string_view texte, std::int32_t tailleMax) {
    switch (formatAnnonce(texte)) {
    case FormatMotif::RLE:
        return lisMotifRLE(texte, tailleMax);
    case FormatMotif::Life105:
        return lisMotifLife105(texte, tailleMax);
    case FormatMotif::Life106:
        return lisMotifLife106(texte, tailleMax);
    case FormatMotif::TexteBrut:
        break;
    }
    return lisMotifTexteBrut(texte, tailleMax);
}

LectureMotif lisMotifDuFichier(std::string_view contenu, const char* chemin,
                               std::int32_t tailleMax) {
    LectureMotif lecture = lisMotif(contenu, tailleMax);
    if (!lecture.motif) {
        lecture.erreur = formate(msgMotifRefuse, chemin, lecture.erreur.c_str());
    }
    return lecture;
}

LectureMotif chargeMotif(const char* chemin, std::int32_t tailleMax) {
    LectureFichier fichier = lisFichierEntier(chemin);
    if (!fichier.contenu) {
        return refus(std::move(fichier.erreur));
    }
    return lisMotifDuFichier(*fichier.contenu, chemin, tailleMax);
}

std::string placeMotif(std::int32_t** monde, std::int32_t taille, const Motif& motif) {
    for (std::int32_t x = 0; x < taille; ++x) {
        std::fill_n(monde[x], taille, 0);
    }
    if (motif.largeur > taille || motif.hauteur > taille) {
        return formate(msgMotifTropGrand, motif.largeur, motif.hauteur, taille, taille);
    }
    const std::int32_t gauche = (taille - motif.largeur) / 2;
    const std::int32_t haut = (taille - motif.hauteur) / 2;
    for (const Cellule& cellule : motif.vivantes) {
        monde[gauche + cellule.x][haut + cellule.y] = 1;
    }
    return {};
}

std::int32_t tailleMondePourMotif(const Motif& motif) {
    if (motif.surface.genre == GenreSurface::Plan) {
        return std::max(tailleInitiale, std::max(motif.surface.largeur, motif.surface.hauteur));
    }
    return std::max(tailleInitiale, std::max(motif.largeur, motif.hauteur) + 2 * margeMotif);
}

std::string messageMotifCharge(const Motif& motif) {
    const auto vivantes = static_cast<std::int32_t>(motif.vivantes.size());
    std::string ligne = formate(vivantes <= 1 ? msgMotifChargeUneCellule : msgMotifCharge,
                                nomDuFormat(motif.format), motif.largeur, motif.hauteur, vivantes);
    ligne.insert(ligne.size() - 1, precisionSurface(motif.surface));
    return ligne;
}
