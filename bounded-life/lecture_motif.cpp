// The pieces of reading that the pattern formats share.
#include "lecture_motif.h"

#include "formate.h"
#include "messages.h"
#include "regle_motif.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// The character at `ligne[i]`, whole if it is a UTF-8 sequence.
std::string_view caractereEn(std::string_view ligne, std::size_t i) {
    const auto tete = static_cast<unsigned char>(ligne[i]);
    // The lead byte announces the length: 0xC3 gives 2, 0xE2 gives 3, while ASCII and a stray
    // continuation byte give 1.
    const std::size_t longueur = tete >= 0xf0 ? 4 : tete >= 0xe0 ? 3 : tete >= 0xc0 ? 2 : 1;
    const std::string_view caractere = ligne.substr(i, longueur);
    // `substr` stops at the end of the line, so a sequence cut short there fails the size test and
    // only its first byte is returned.
    const bool entier = caractere.size() == longueur &&
                        std::all_of(caractere.begin() + 1, caractere.end(), [](char c) {
                            return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
                        });
    return entier ? caractere : ligne.substr(i, 1);
}

} // namespace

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

// `numero` also counts the blank lines passed over, so on success it is the number of the line
// given, provided the caller keeps it in step with `reste`.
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

std::string caractereInattendu(std::int32_t numero, std::string_view ligne, std::size_t i) {
    const std::string_view caractere = caractereEn(ligne, i);
    // `citationMotif` would write each byte of a sequence in hexadecimal, so a whole sequence
    // skips `cite`; a lone byte goes through it and is escaped if unprintable.
    const std::string citee =
        caractere.size() > 1 ? std::string(caractere) : cite(caractere, citationMotif);
    return formate(msgCaractereInattendu, numero, citee.c_str());
}

bool estRegleDeConway(std::string_view regle) {
    return regleNommee(regle).genre == GenreRegle::Conway;
}

namespace {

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
    // A plane becomes the world, so it must be one that can be made; a torus only tells where
    // the cells were drawn.
    const std::int32_t borne = plan ? tailleMax : std::numeric_limits<std::int32_t>::max();
    if (l > borne || h > borne) {
        return formate(msgRLESurfaceHorsLimites, numero, cite(regle, citationMotif).c_str(), borne);
    }
    // A side of 0 leaves the surface unbounded that way; unbounded both ways, it is the plane
    // of a rule that names no surface.
    if (l == 0 && h == 0) {
        return {};
    }
    surface = {plan ? GenreSurface::Plan : GenreSurface::Tore, static_cast<std::int32_t>(l),
               static_cast<std::int32_t>(h)};
    return {};
}

// The refusal of a rule that is not Conway's, saying what the file was drawn for.
std::string refusDeLaRegle(RegleNommee nommee, std::string_view regle, std::int32_t numero) {
    const std::string citee = cite(regle, citationMotif);
    switch (nommee.genre) {
    case GenreRegle::Generations:
        return formate(msgRegleGenerations, numero, citee.c_str(), nommee.etats);
    case GenreRegle::LargerThanLife:
        return formate(msgRegleLargerThanLife, numero, citee.c_str());
    case GenreRegle::WireWorld:
        return formate(msgRegleWireWorld, numero, citee.c_str());
    case GenreRegle::Conway:
    case GenreRegle::LifeHistory:
    case GenreRegle::Autre:
        break;
    }
    return formate(msgRLERegle, numero, citee.c_str());
}

} // namespace

RegleLue lisRegle(std::string_view regle, std::int32_t numero, std::int32_t tailleMax) {
    const std::size_t deuxPoints = regle.find(':');
    const RegleNommee nommee = regleNommee(regle.substr(0, deuxPoints));
    RegleLue lue;
    if (nommee.genre != GenreRegle::Conway && nommee.genre != GenreRegle::LifeHistory) {
        lue.erreur = refusDeLaRegle(nommee, regle, numero);
        return lue;
    }
    lue.etatsLifeHistory = nommee.genre == GenreRegle::LifeHistory;
    if (deuxPoints != std::string_view::npos) {
        lue.erreur =
            lisSurface(regle, regle.substr(deuxPoints + 1), numero, tailleMax, lue.surface);
    }
    return lue;
}

std::string refusHorsSurface(const Motif& motif, std::int32_t numero) {
    const Surface& surface = motif.surface;
    const auto tient = [](std::int32_t cote, std::int32_t coteSurface) {
        return coteSurface == 0 || cote <= coteSurface;
    };
    if (surface.genre == GenreSurface::Illimitee ||
        (tient(motif.largeur, surface.largeur) && tient(motif.hauteur, surface.hauteur))) {
        return {};
    }
    return formate(msgRLEMotifHorsSurface, numero, motif.largeur, motif.hauteur, surface.largeur,
                   surface.hauteur);
}
