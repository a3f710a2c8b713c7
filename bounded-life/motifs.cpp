// Reads Life patterns in the RLE and plain-text formats and centres them in the world. Both
// parsers check every size and run count against the caller's bound before they store a cell,
// so a hostile file can neither overflow a counter nor make the program allocate a giant grid;
// the first fault ends the reading with one line that names it.
#include "motifs.h"

#include "fichier.h"
#include "messages.h"
#include "monde.h"
#include "niveau.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

namespace {

// Dead cells kept between a pattern and the wall, so that it does not start out touching it.
constexpr std::int32_t margeMotif = 2;
// Longest piece of the file quoted in a message, so that a message stays one readable line.
constexpr std::size_t longueurCitation = 20;

template <typename... Valeurs> std::string formate(const char* modele, Valeurs... valeurs) {
    const int longueur = std::snprintf(nullptr, 0, modele, valeurs...);
    std::string texte(static_cast<std::size_t>(longueur), '\0');
    std::snprintf(texte.data(), texte.size() + 1, modele, valeurs...);
    return texte;
}

LectureMotif refus(std::string erreur) {
    return {std::nullopt, std::move(erreur)};
}

bool estBlanc(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool estChiffre(char c) {
    return c >= '0' && c <= '9';
}
bool estLettre(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

void sauteBlancs(std::string_view& texte) {
    while (!texte.empty() && estBlanc(texte.front())) {
        texte.remove_prefix(1);
    }
}

std::string_view sansBlancsFinaux(std::string_view texte) {
    while (!texte.empty() && estBlanc(texte.back())) {
        texte.remove_suffix(1);
    }
    return texte;
}

// Takes the next line off `reste`, without its line feed or the carriage return that files
// written on Windows carry. A final line feed does not start another line.
bool ligneSuivante(std::string_view& reste, std::string_view& ligne) {
    if (reste.empty()) {
        return false;
    }
    const std::size_t fin = reste.find('\n');
    ligne = reste.substr(0, fin);
    reste.remove_prefix(fin == std::string_view::npos ? reste.size() : fin + 1);
    if (!ligne.empty() && ligne.back() == '\r') {
        ligne.remove_suffix(1);
    }
    return true;
}

// A piece of the file as a message may quote it: cut short, with bytes that are not printable
// ASCII written in hexadecimal, so that the message stays one clean line.
std::string citation(std::string_view texte) {
    std::string cite;
    for (const char c : texte.substr(0, longueurCitation)) {
        const auto octet = static_cast<unsigned char>(c);
        cite += octet >= 0x20 && octet < 0x7f ? std::string(1, c) : formate("\\x%02X", octet);
    }
    if (texte.size() > longueurCitation) {
        cite += "…";
    }
    return cite;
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
    const std::string cite = caractere.size() > 1 ? std::string(caractere) : citation(caractere);
    return formate(msgCaractereInattendu, numero, cite.c_str());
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

// Header pieces: each takes `attendu` after optional blanks, or leaves `texte` as it was.
bool prend(std::string_view& texte, std::string_view attendu) {
    std::string_view reste = texte;
    sauteBlancs(reste);
    if (!reste.starts_with(attendu)) {
        return false;
    }
    reste.remove_prefix(attendu.size());
    texte = reste;
    return true;
}

std::string_view prendChiffres(std::string_view& texte) {
    sauteBlancs(texte);
    const std::string_view chiffres(texte.begin(),
                                    std::find_if_not(texte.begin(), texte.end(), estChiffre));
    texte.remove_prefix(chiffres.size());
    return chiffres;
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

// Reads `x = W, y = H` and the optional `, rule = R` into the pattern's size; the result is
// the reason for refusing the header, empty when it was read.
std::string lisEnTete(std::string_view ligne, std::int32_t numero, std::int32_t taille_max,
                      Motif& motif) {
    std::string_view reste = ligne;
    bool lu = prend(reste, "x") && prend(reste, "=");
    const std::string_view largeur = prendChiffres(reste);
    lu = lu && !largeur.empty() && prend(reste, ",") && prend(reste, "y") && prend(reste, "=");
    const std::string_view hauteur = prendChiffres(reste);
    lu = lu && !hauteur.empty();
    std::string_view regle = "B3/S23";
    if (lu && prend(reste, ",")) {
        lu = prend(reste, "rule") && prend(reste, "=");
        sauteBlancs(reste);
        regle = sansBlancsFinaux(reste);
        reste = {};
        lu = lu && !regle.empty();
    }
    sauteBlancs(reste);
    if (!lu || !reste.empty()) {
        return formate(msgRLESansEnTete, numero);
    }
    const std::int64_t l = compteBorne(largeur), h = compteBorne(hauteur);
    if (l < 1 || h < 1 || l > taille_max || h > taille_max) {
        return formate(msgRLETailleHorsLimites, numero, citation(largeur).c_str(),
                       citation(hauteur).c_str(), taille_max);
    }
    if (!estRegleDeConway(regle)) {
        return formate(msgRLERegle, numero, citation(regle).c_str());
    }
    motif.largeur = static_cast<std::int32_t>(l);
    motif.hauteur = static_cast<std::int32_t>(h);
    return {};
}

// Where the RLE cells go: the position of the next run, row `y` from the top.
struct CurseurRLE {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Applies one run of `compte` times the symbol `symbole`; the result is the reason for refusing
// it, empty when it fitted.
std::string appliqueRun(char symbole, std::int64_t compte, std::int32_t numero, CurseurRLE& curseur,
                        Motif& motif) {
    if (symbole == '$') {
        // A `$` may close the last row, so the cursor may stop one row below the pattern.
        if (curseur.y + compte > motif.hauteur) {
            return formate(msgRLETropDeRangees, numero, motif.hauteur);
        }
        curseur.y += compte;
        curseur.x = 0;
        return {};
    }
    if (curseur.y >= motif.hauteur) {
        return formate(msgRLETropDeRangees, numero, motif.hauteur);
    }
    if (curseur.x + compte > motif.largeur) {
        return formate(msgRLERangeeTropLongue, numero, static_cast<std::int32_t>(curseur.y + 1),
                       motif.largeur);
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

// Reads the runs of one line. The result is empty while the pattern goes on, and otherwise the
// reason for refusing it, or nothing but `fin` set once `!` has been read.
std::string lisRuns(std::string_view ligne, std::int32_t numero, CurseurRLE& curseur, Motif& motif,
                    bool& fin) {
    std::size_t i = 0;
    while (i < ligne.size()) {
        if (estBlanc(ligne[i])) {
            ++i;
            continue;
        }
        const std::size_t debut = i;
        while (i < ligne.size() && estChiffre(ligne[i])) {
            ++i;
        }
        const std::string_view chiffres = ligne.substr(debut, i - debut);
        const bool symbole =
            i < ligne.size() && (ligne[i] == '$' || ligne[i] == '!' || estLettre(ligne[i]));
        if (!chiffres.empty() && !symbole) {
            return formate(msgRLECompteSeul, numero, citation(chiffres).c_str());
        }
        if (!symbole) {
            return caractereInattendu(numero, ligne, i);
        }
        const std::int64_t compte = chiffres.empty() ? 1 : compteBorne(chiffres);
        if (compte == 0) {
            return formate(msgRLECompteNul, numero, citation(chiffres).c_str());
        }
        if (ligne[i] == '!') {
            fin = true;
            return {};
        }
        if (std::string erreur = appliqueRun(ligne[i], compte, numero, curseur, motif);
            !erreur.empty()) {
            return erreur;
        }
        ++i;
    }
    return {};
}

// Counts the rows of a plain-text pattern; blank rows are kept only once a row follows them,
// so that the blank lines an editor leaves at the end do not move the pattern off centre.
struct RangeesTexte {
    std::int64_t lues = 0;
    std::int64_t blanchesEnAttente = 0;
};

std::string lisRangeeTexte(std::string_view rangee, std::int32_t numero, std::int32_t taille_max,
                           RangeesTexte& rangees, Motif& motif) {
    if (rangee.empty()) {
        ++rangees.blanchesEnAttente;
        return {};
    }
    const std::int64_t y = rangees.lues + rangees.blanchesEnAttente;
    if (y >= taille_max) {
        return formate(msgTexteTropDeRangees, numero, taille_max);
    }
    if (rangee.size() > static_cast<std::size_t>(taille_max)) {
        return formate(msgTexteRangeeTropLongue, numero, taille_max);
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

GenreFichier genreFichier(std::string_view contenu) {
    std::string_view reste = contenu;
    sauteBlancs(reste);
    const std::string_view jeton(reste.begin(), std::find_if(reste.begin(), reste.end(), estBlanc));
    if (jeton.empty() || estEcritCommeEntier(jeton)) {
        return GenreFichier::Niveau;
    }
    return commenceParEnTeteRLE(contenu) ? GenreFichier::MotifRLE : GenreFichier::MotifTexteBrut;
}

std::optional<GenreFichier> genreDuFichier(const char* chemin) {
    const LectureFichier lecture = lisFichierEntier(chemin);
    if (!lecture.contenu) {
        return std::nullopt;
    }
    return genreFichier(*lecture.contenu);
}

LectureMotif lisMotifRLE(std::string_view texte, std::int32_t taille_max) {
    Motif motif{FormatMotif::RLE, 0, 0, {}};
    std::string_view reste = texte, ligne;
    std::int32_t numero = 0;
    bool en_tete = false;
    while (!en_tete && ligneSuivante(reste, ligne)) {
        ++numero;
        en_tete = !estCommentaireRLE(ligne);
    }
    if (!en_tete) {
        return refus(formate(msgRLESansEnTete, numero + 1));
    }
    if (std::string erreur = lisEnTete(ligne, numero, taille_max, motif); !erreur.empty()) {
        return refus(std::move(erreur));
    }
    CurseurRLE curseur;
    bool fin = false;
    while (!fin && ligneSuivante(reste, ligne)) {
        ++numero;
        if (std::string erreur = lisRuns(ligne, numero, curseur, motif, fin); !erreur.empty()) {
            return refus(std::move(erreur));
        }
    }
    if (!fin) {
        return refus(formate(msgRLESansFin, numero));
    }
    return {std::move(motif), {}};
}

LectureMotif lisMotifTexteBrut(std::string_view texte, std::int32_t taille_max) {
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
                lisRangeeTexte(sansBlancsFinaux(ligne), numero, taille_max, rangees, motif);
            !erreur.empty()) {
            return refus(std::move(erreur));
        }
    }
    if (rangees.lues == 0) {
        return refus(formate(msgTexteVide, numero + 1));
    }
    return {std::move(motif), {}};
}

LectureMotif lisMotif(std::string_view texte, std::int32_t taille_max) {
    return commenceParEnTeteRLE(texte) ? lisMotifRLE(texte, taille_max)
                                       : lisMotifTexteBrut(texte, taille_max);
}

LectureMotif lisMotifDuFichier(std::string_view contenu, const char* chemin,
                               std::int32_t taille_max) {
    LectureMotif lecture = lisMotif(contenu, taille_max);
    if (!lecture.motif) {
        lecture.erreur = formate(msgMotifRefuse, chemin, lecture.erreur.c_str());
    }
    return lecture;
}

LectureMotif chargeMotif(const char* chemin, std::int32_t taille_max) {
    LectureFichier fichier = lisFichierEntier(chemin);
    if (!fichier.contenu) {
        return refus(std::move(fichier.erreur));
    }
    return lisMotifDuFichier(*fichier.contenu, chemin, taille_max);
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
    return std::max(taille_initiale, std::max(motif.largeur, motif.hauteur) + 2 * margeMotif);
}

std::string messageMotifCharge(const Motif& motif) {
    const char* format = motif.format == FormatMotif::RLE ? nomFormatRLE : nomFormatTexteBrut;
    const auto vivantes = static_cast<std::int32_t>(motif.vivantes.size());
    return formate(vivantes <= 1 ? msgMotifChargeUneCellule : msgMotifCharge, format, motif.largeur,
                   motif.hauteur, vivantes);
}
