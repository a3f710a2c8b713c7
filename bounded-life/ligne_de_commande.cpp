// Reading the command line, answering --help and --version, and giving the world its first
// content.
#include "ligne_de_commande.h"

#include "messages.h"
#include "monde.h"
#include "niveau.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

static bool estTailleAdmise(std::string_view texte, std::int32_t& taille) {
    return lisEntier32(texte, taille) && taille >= tailleMinimale && taille <= tailleMaximale;
}

static std::optional<std::int32_t> lisTaille(const char* argument) {
    std::int32_t taille = 0;
    if (!estTailleAdmise(argument, taille)) {
        std::fprintf(stderr, msgTailleInvalide, argument, tailleMinimale, tailleMaximale);
        return std::nullopt;
    }
    return taille;
}

static bool existe(const char* chemin) {
    std::error_code erreur;
    return std::filesystem::exists(chemin, erreur);
}

// A file that cannot be read is not judged a pattern, so that the level loader reports it as
// it always has.
static bool estUnMotif(const char* chemin) {
    const auto genre = genreDuFichier(chemin);
    return genre == GenreFichier::MotifRLE || genre == GenreFichier::MotifTexteBrut;
}

// Patterns are read up to the largest world; whether one fits the world in use is decided
// when it is placed, so that the refusal names both sizes.
static std::optional<Motif> lisMotifDuFichier(const char* chemin) {
    LectureMotif lecture = chargeMotif(chemin, tailleMaximale);
    if (!lecture.motif)
        std::fputs(lecture.erreur.c_str(), stderr);
    return std::move(lecture.motif);
}

static LigneDeCommande mondeDeCote(std::int32_t taille) {
    LigneDeCommande commande;
    commande.tailleMonde = taille;
    commande.tailleGrille = taille;
    return commande;
}

// A level file alone brings the side it declares, checked as a side argument would be.
static std::optional<LigneDeCommande> niveauSeul(const char* chemin) {
    const std::string declaree = tailleDeclaree(chemin);
    std::int32_t taille = 0;
    if (declaree.empty()) {
        std::fprintf(stderr, msgNiveauSansTaille, chemin);
        return std::nullopt;
    }
    if (!estTailleAdmise(declaree, taille)) {
        std::fprintf(stderr, msgNiveauTailleInvalide, chemin, declaree.c_str(), tailleMinimale,
                     tailleMaximale);
        return std::nullopt;
    }
    LigneDeCommande commande = mondeDeCote(taille);
    commande.niveau = chemin;
    commande.tailleAttendue = taille;
    return commande;
}

// A pattern alone gets the smallest world that holds it with a margin.
static std::optional<LigneDeCommande> motifSeul(const char* chemin) {
    std::optional<Motif> motif = lisMotifDuFichier(chemin);
    if (!motif)
        return std::nullopt;
    const std::int32_t taille = tailleMondePourMotif(*motif);
    if (taille > tailleMaximale) {
        std::fprintf(stderr, msgMotifMondeTropGrand, motif->largeur, motif->hauteur, taille, taille,
                     tailleMaximale);
        return std::nullopt;
    }
    LigneDeCommande commande = mondeDeCote(taille);
    commande.motif = std::move(motif);
    return commande;
}

bool repondAuxOptions(int argc, const char* const* argv) {
    if (argc != 2)
        return false;
    const std::string_view option = argv[1];
    if (option == "--help")
        std::printf(msgAide, taille_initiale, taille_initiale, tailleMinimale, tailleMaximale,
                    taille_initiale);
    else if (option == "--version")
        std::printf(msgVersion, GOL_VERSION);
    else
        return false;
    return true;
}

std::optional<LigneDeCommande> lisLigneDeCommande(int argc, const char* const* argv) {
    // With more than two arguments none of them is used.
    if (argc != 2 && argc != 3)
        return LigneDeCommande{};
    // Anything written as a number is a side, even one too large, whatever files exist.
    if (argc == 2 && !estEcritCommeEntier(argv[1]) && existe(argv[1]))
        return genreDuFichier(argv[1]) == GenreFichier::Niveau ? niveauSeul(argv[1])
                                                               : motifSeul(argv[1]);
    const auto taille = lisTaille(argv[1]);
    if (!taille)
        return std::nullopt;
    if (argc == 2)
        return mondeDeCote(*taille);
    if (estUnMotif(argv[2])) {
        LigneDeCommande commande = mondeDeCote(*taille);
        commande.motif = lisMotifDuFichier(argv[2]);
        return commande;
    }
    // The world keeps its initial side until the file is accepted, so the grid must hold both
    // that side and the one the file is expected to declare.
    LigneDeCommande commande;
    commande.tailleGrille = std::max(*taille, taille_initiale);
    commande.niveau = argv[2];
    commande.tailleAttendue = *taille;
    return commande;
}

static void centreMotif(std::int32_t** monde, const Motif& motif) {
    const std::string refus = placeMotif(monde, taille_monde_delimitee, motif);
    if (refus.empty())
        std::fputs(messageMotifCharge(motif).c_str(), stdout);
    else
        std::fputs(refus.c_str(), stderr);
}

void rempliMonde(std::int32_t** monde, const LigneDeCommande& commande) {
    initMonde(monde);
    if (commande.niveau != nullptr)
        chargeNiveauFichier(commande.niveau, monde, commande.tailleAttendue);
    else if (commande.motif)
        centreMotif(monde, *commande.motif);
    signaleCellulesModifiees();
}
