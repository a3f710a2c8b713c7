// Reading level files from memory. The text is split into runs of non-space characters, and
// each run must be a whole 32-bit integer: the loader stops at the first one that is not,
// rather than reading the same failure again and again, and says where it stopped. A run is
// never taken further than the longest 32-bit integer, so no file can make a token grow.
#include "niveau.h"

#include "fichier.h"
#include "formate.h"
#include "messages.h"
#include "monde.h"

#include <algorithm>
#include <cctype>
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

std::string jetonLisible(std::string_view texte) {
    std::string lisible;
    for (std::size_t i = 0; i < texte.size() && i < longueurEntier32Max; ++i) {
        const auto octet = static_cast<unsigned char>(texte[i]);
        if (octet < 0x20 || octet == 0x7F) {
            char echappe[5];
            std::snprintf(echappe, sizeof echappe, "\\x%02X", octet);
            lisible += echappe;
        } else {
            lisible.push_back(texte[i]);
        }
    }
    if (texte.size() > longueurEntier32Max)
        lisible += "...";
    return lisible;
}

namespace {

bool estBlanc(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The text still to read and the position of its next character, for messages that point into
// it. The counters are 64 bits wide, more than any text in memory can have lines.
struct Lecteur {
    std::string_view reste;
    std::int64_t ligne = 1;
    std::int64_t colonne = 1;

    void avance(std::size_t octets) {
        for (const char c : reste.substr(0, octets)) {
            if (c == '\n') {
                ++ligne;
                colonne = 1;
            } else {
                ++colonne;
            }
        }
        reste.remove_prefix(std::min(octets, reste.size()));
    }
};

struct Jeton {
    std::string_view texte;
    std::int64_t ligne = 0;
    std::int64_t colonne = 0;
};

// Takes the next run of non-space characters, cut one character past the longest 32-bit
// integer; false at the end of the text.
bool lisJeton(Lecteur& lecteur, Jeton& jeton) {
    const auto blancs = std::find_if_not(lecteur.reste.begin(), lecteur.reste.end(), estBlanc);
    lecteur.avance(static_cast<std::size_t>(blancs - lecteur.reste.begin()));
    if (lecteur.reste.empty())
        return false;
    const std::string_view debut = lecteur.reste.substr(0, longueurEntier32Max + 1);
    const auto fin = std::find_if(debut.begin(), debut.end(), estBlanc);
    jeton.texte = debut.substr(0, static_cast<std::size_t>(fin - debut.begin()));
    jeton.ligne = lecteur.ligne;
    jeton.colonne = lecteur.colonne;
    lecteur.avance(jeton.texte.size());
    return true;
}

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
    signaleRefus(formate(msgJetonInvalide, nom_fichier, static_cast<long long>(jeton.ligne),
                         static_cast<long long>(jeton.colonne), jetonLisible(jeton.texte).c_str()));
}

} // namespace

void chargeNiveau(std::string_view contenu, const char* nom_fichier, std::int32_t** monde,
                  std::int32_t nbrLigne) {
    Lecteur lecteur{contenu};
    Position position;
    Jeton jeton;
    while (lisJeton(lecteur, jeton)) {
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
    return lisJeton(lecteur, jeton) ? jeton.texte : std::string_view();
}
