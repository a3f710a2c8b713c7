// Reading level files. The file is split into runs of non-space characters, and each run must
// be a whole 32-bit integer: the loader stops at the first one that is not, rather than reading
// the same failure again and again, and says where it stopped.
#include "niveau.h"

#include "messages.h"
#include "monde.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

bool lisEntier32(std::string_view texte, std::int32_t& valeur) {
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

namespace {

// The open file and the position of the next character, for messages that point into it.
struct Lecteur {
    std::FILE* fichier;
    int ligne = 1;
    int colonne = 0;
};

struct Jeton {
    std::string texte;
    int ligne = 0;
    int colonne = 0;
};

int lisCaractere(Lecteur& lecteur) {
    const int c = std::getc(lecteur.fichier);
    if (c == '\n') {
        ++lecteur.ligne;
        lecteur.colonne = 0;
    } else if (c != EOF) {
        ++lecteur.colonne;
    }
    return c;
}

// Reads the next run of non-space characters; false at the end of the file or on a read error.
bool lisJeton(Lecteur& lecteur, Jeton& jeton) {
    int c = lisCaractere(lecteur);
    while (c != EOF && std::isspace(c))
        c = lisCaractere(lecteur);
    if (c == EOF)
        return false;
    jeton.texte.clear();
    jeton.ligne = lecteur.ligne;
    jeton.colonne = lecteur.colonne;
    while (c != EOF && !std::isspace(c)) {
        jeton.texte.push_back(static_cast<char>(c));
        c = lisCaractere(lecteur);
    }
    return true;
}

// The token as a message can show it: control bytes (a NUL would cut the text short) written as
// \xNN, and a long run of garbage cut after a few dozen bytes.
std::string jetonLisible(const std::string& texte) {
    constexpr std::size_t longueurMax = 32;
    std::string lisible;
    for (std::size_t i = 0; i < texte.size() && i < longueurMax; ++i) {
        const auto octet = static_cast<unsigned char>(texte[i]);
        if (octet < 0x20 || octet == 0x7F) {
            char echappe[5];
            std::snprintf(echappe, sizeof echappe, "\\x%02X", octet);
            lisible += echappe;
        } else {
            lisible.push_back(texte[i]);
        }
    }
    if (texte.size() > longueurMax)
        lisible += "...";
    return lisible;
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

// Reads the values of `lecteur` into `monde` until the file, the grid or the file's sense ends.
void litValeurs(Lecteur& lecteur, const char* nom_fichier, std::int32_t** monde,
                std::int32_t nbrLigne) {
    Position position;
    Jeton jeton;
    while (lisJeton(lecteur, jeton)) {
        std::int32_t valeur = 0;
        if (!lisEntier32(jeton.texte, valeur)) {
            std::fprintf(stderr, msgJetonInvalide, nom_fichier, jeton.ligne, jeton.colonne,
                         jetonLisible(jeton.texte).c_str());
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

} // namespace

void chargeNiveauFichier(const char* nom_fichier, std::int32_t** monde, std::int32_t nbrLigne) {
    std::FILE* fichier = std::fopen(nom_fichier, "r");
    if (fichier == nullptr) {
        std::fprintf(stderr, msgOuvertureNiveau, nom_fichier, std::strerror(errno));
        return;
    }
    Lecteur lecteur{fichier};
    litValeurs(lecteur, nom_fichier, monde, nbrLigne);
    if (std::ferror(fichier))
        std::fprintf(stderr, msgLectureNiveau, nom_fichier, std::strerror(errno));
    std::fclose(fichier);
}

std::string tailleDeclaree(const char* nom_fichier) {
    // Longer than any 32-bit integer, so that a refused side is quoted whole, and short enough
    // for a message line whatever the file holds.
    constexpr std::size_t longueurMax = 24;
    std::FILE* fichier = std::fopen(nom_fichier, "r");
    if (fichier == nullptr)
        return {};
    int c = std::getc(fichier);
    while (c != EOF && std::isspace(c))
        c = std::getc(fichier);
    std::string texte;
    while (c != EOF && !std::isspace(c) && texte.size() < longueurMax) {
        texte.push_back(static_cast<char>(c));
        c = std::getc(fichier);
    }
    std::fclose(fichier);
    return texte;
}
