// Reading level files from memory. The text is split into runs of non-space characters, and
// each run must be a whole 32-bit integer: the loader stops at the first one that is not,
// rather than reading the same failure again and again, and says where it stopped. A run is
// never taken further than the longest 32-bit integer, so no file can make a token grow.
#include "niveau.h"

#include "fichier.h"
#include "formate.h"
#include "lecture_texte.h"
#include "messages.h"
#include "monde.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

bool lisEntier32(std::string_view texte, std::int32_t& valeur) {
    if (texte.size() > longueurEntier32Max)
        return false;
    // from_chars takes a minus sign but not a plus sign; "+-1" must stay refused.
    if (!texte.empty() && texte.front() == '+') {
        texte.remove_prefix(1);
        if (!texte.empty() && texte.front() == '-')
            return false;
    }
    const char* fin = texte.data() + texte.size();
    const auto [arret, erreur] = std::from_chars(texte.data(), fin, valeur);
    return erreur == std::errc() && arret == fin;
}

bool estEcritCommeEntier(std::string_view texte) {
    if (!texte.empty() && (texte.front() == '+' || texte.front() == '-'))
        texte.remove_prefix(1);
    return !texte.empty() &&
           std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A token is quoted no longer than any 32-bit integer, with ASCII dots after one cut short, and
// bytes above ASCII as they are: the messages docs/bounded-life.md shows for a level.
constexpr RegleDeCitation citationNiveau = {longueurEntier32Max, "...", false};

std::string jetonLisible(std::string_view texte) {
    return cite(texte, citationNiveau);
}

namespace {

// Where the next value goes: row `ligne` is -1 until the declared side has been accepted.
struct Position {
    int ligne = -1;
    int colonne = 0;
};

// Stores one cell value and moves to the next cell; false once the grid is full.
bool rangeValeur(std::int32_t** monde, Position& position, std::int32_t valeur) {
    monde[position.colonne][position.ligne] = valeur;
    if (++position.colonne == taille_monde_delimitee) {
        position.colonne = 0;
        ++position.ligne;
    }
    return position.ligne < taille_monde_delimitee;
}

void signaleJeton(const char* nom_fichier, const Jeton& jeton) {
    signaleRefus(formate(msgJetonInvalide, citeNom(nom_fichier).c_str(),
                         static_cast<long long>(jeton.ligne), static_cast<long long>(jeton.colonne),
                         jetonLisible(jeton.texte).c_str()));
}

} // namespace

void chargeNiveau(std::string_view contenu, const char* nom_fichier, std::int32_t** monde,
                  std::int32_t nbrLigne) {
    Lecteur lecteur{contenu};
    Position position;
    Jeton jeton;
    while (lisJeton(lecteur, jeton, longueurEntier32Max + 1)) {
        std::int32_t valeur = 0;
        if (!lisEntier32(jeton.texte, valeur)) {
            signaleJeton(nom_fichier, jeton);
            return;
        }
        if (position.ligne == -1) {
            // A side below 1 would leave no cell to fill, so it is no world at all.
            if (valeur != nbrLigne || valeur < 1) {
                std::fputs(msgDimension, stdout);
                return;
            }
            taille_monde_delimitee = valeur;
            position.ligne = 0;
        } else if (!rangeValeur(monde, position, valeur)) {
            return;
        }
        std::printf(msgTraceNiveau, valeur, position.ligne, position.colonne);
    }
}

void chargeNiveauFichier(const char* nom_fichier, std::int32_t** monde, std::int32_t nbrLigne) {
    const LectureFichier lecture = lisFichierEntier(nom_fichier);
    if (!lecture.contenu) {
        signaleRefus(lecture.erreur);
        return;
    }
    chargeNiveau(*lecture.contenu, nom_fichier, monde, nbrLigne);
}

std::string_view tailleDeclaree(std::string_view contenu) {
    Lecteur lecteur{contenu};
    Jeton jeton;
    return lisJeton(lecteur, jeton, longueurEntier32Max + 1) ? jeton.texte : std::string_view();
}
