// Reading the command line, answering --help and --version, and giving the world its first
// content.
#include "ligne_de_commande.h"

#include "dossier_exemples.h"
#include "fichier.h"
#include "formate.h"
#include "lecture_texte.h"
#include "messages.h"
#include "monde.h"
#include "niveau.h"
#include "taille_fenetre.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

bool estTailleAdmise(std::string_view texte, std::int32_t& taille) {
    return lisEntier32(texte, taille) && taille >= tailleMinimale && taille <= tailleMaximale;
}

std::optional<std::int32_t> lisTaille(const char* argument) {
    std::int32_t taille = 0;
    if (!estTailleAdmise(argument, taille)) {
        std::fprintf(stderr, msgTailleInvalide, citeNom(argument).c_str(), tailleMinimale,
                     tailleMaximale);
        return std::nullopt;
    }
    return taille;
}

// The file named on the command line, read once, and what kind of file its content makes it.
struct FichierNomme {
    std::string contenu;
    bool niveau;
};

std::optional<FichierNomme> lisFichierNomme(const char* chemin) {
    LectureFichier lecture = lisFichierEntier(chemin);
    if (!lecture.contenu) {
        signaleRefus(lecture.erreur);
        return std::nullopt;
    }
    const bool niveau = estFichierNiveau(*lecture.contenu);
    return FichierNomme{std::move(*lecture.contenu), niveau};
}

// Patterns are read up to the largest world; whether one fits the world in use is decided
// when it is placed, so that the refusal names both sizes.
std::optional<Motif> lisMotifDuTexte(std::string_view contenu, const char* chemin) {
    LectureMotif lecture = lisMotifDuFichier(contenu, chemin, tailleMaximale);
    if (!lecture.motif)
        signaleRefus(lecture.erreur);
    return std::move(lecture.motif);
}

LigneDeCommande mondeDeCote(std::int32_t taille) {
    LigneDeCommande commande;
    commande.tailleMonde = taille;
    commande.tailleGrille = taille;
    return commande;
}

// A level file alone brings the side it declares, checked as a side argument would be.
std::optional<LigneDeCommande> niveauSeul(std::string contenu, const char* chemin) {
    const std::string_view declaree = tailleDeclaree(contenu);
    std::int32_t taille = 0;
    if (declaree.empty()) {
        signaleRefus(formate(msgNiveauSansTaille, citeNom(chemin).c_str()));
        return std::nullopt;
    }
    if (!estTailleAdmise(declaree, taille)) {
        signaleRefus(formate(msgNiveauTailleInvalide, citeNom(chemin).c_str(),
                             jetonLisible(declaree).c_str(), tailleMinimale, tailleMaximale));
        return std::nullopt;
    }
    LigneDeCommande commande = mondeDeCote(taille);
    commande.niveau = chemin;
    commande.contenuNiveau = std::move(contenu);
    commande.tailleAttendue = taille;
    return commande;
}

// A pattern alone gets the smallest world that holds it with a margin.
std::optional<LigneDeCommande> motifSeul(std::string_view contenu, const char* chemin) {
    std::optional<Motif> motif = lisMotifDuTexte(contenu, chemin);
    if (!motif)
        return std::nullopt;
    const std::int32_t taille = tailleMondePourMotif(*motif);
    if (taille > tailleMaximale) {
        signaleRefus(formate(msgMotifMondeTropGrand, motif->largeur, motif->hauteur, taille, taille,
                             tailleMaximale));
        return std::nullopt;
    }
    LigneDeCommande commande = mondeDeCote(taille);
    commande.motif = std::move(motif);
    return commande;
}

// A name that reads like an option or like a number that is not whole (`-h`, `20.5`, `1e3`) was
// more likely meant as one than as a file.
bool ressembleAUneOptionOuAUnNombre(std::string_view nom) {
    if (nom.starts_with('-'))
        return true;
    double nombre = 0;
    const auto [fin, code] = std::from_chars(nom.begin(), nom.end(), nombre);
    const bool commeUnNombre =
        !nom.empty() && ((nom.front() >= '0' && nom.front() <= '9') || nom.front() == '.');
    return commeUnNombre && code == std::errc{} && fin == nom.end();
}

std::optional<LigneDeCommande> fichierSeul(const char* chemin) {
    std::optional<FichierNomme> fichier = lisFichierNomme(chemin);
    if (!fichier) {
        if (ressembleAUneOptionOuAUnNombre(chemin))
            signaleRefus(msgVoirAide);
        return std::nullopt;
    }
    if (fichier->niveau)
        return niveauSeul(std::move(fichier->contenu), chemin);
    return motifSeul(fichier->contenu, chemin);
}

// A file beside a side that cannot be read, or a refused pattern, leaves the world empty at
// its initial side, as a refused level does.
LigneDeCommande tailleEtFichier(std::int32_t taille, const char* chemin) {
    std::optional<FichierNomme> fichier = lisFichierNomme(chemin);
    if (!fichier)
        return {};
    if (!fichier->niveau) {
        LigneDeCommande commande = mondeDeCote(taille);
        commande.motif = lisMotifDuTexte(fichier->contenu, chemin);
        return commande;
    }
    // The world keeps its initial side until the file is accepted, so the grid must hold both
    // that side and the one the file is expected to declare.
    LigneDeCommande commande;
    commande.tailleGrille = std::max(taille, tailleInitiale);
    commande.niveau = chemin;
    commande.contenuNiveau = std::move(fichier->contenu);
    commande.tailleAttendue = taille;
    return commande;
}

void avertitArgumentsIgnores(int argc, const char* const* argv) {
    std::string ignores;
    for (int i = 1; i < argc; ++i)
        ignores += formate(msgArgumentIgnore, citeNom(argv[i]).c_str());
    std::fprintf(stderr, msgArgumentsIgnores, ignores.c_str());
}

void centreMotif(std::int32_t** monde, const Motif& motif) {
    const std::string refus = placeMotif(monde, taille_monde_delimitee, motif);
    if (refus.empty())
        std::fputs(messageMotifCharge(motif, taille_monde_delimitee, width, height).c_str(),
                   stdout);
    else
        signaleRefus(refus);
}

} // namespace

bool repondAuxOptions(int argc, const char* const* argv) {
    if (argc != 2)
        return false;
    const std::string_view option = argv[1];
    if (option == "--help") {
        std::printf(msgAide, tailleInitiale, tailleInitiale, tailleMinimale, tailleMaximale,
                    tailleInitiale);
        std::printf("%s\n", dossierDesExemples().c_str());
    } else if (option == "--version")
        std::printf(msgVersion, GOL_VERSION);
    else
        return false;
    return true;
}

std::optional<LigneDeCommande> lisLigneDeCommande(int argc, const char* const* argv) {
    oublieRefusSignales();
    if (argc > 3) {
        avertitArgumentsIgnores(argc, argv);
        return LigneDeCommande{};
    }
    if (argc == 1)
        return LigneDeCommande{};
    // Anything written as a number is a side, even one too large, whatever files exist.
    if (argc == 2 && !estEcritCommeEntier(argv[1]))
        return fichierSeul(argv[1]);
    const auto taille = lisTaille(argv[1]);
    if (!taille)
        return std::nullopt;
    if (argc == 2)
        return mondeDeCote(*taille);
    return tailleEtFichier(*taille, argv[2]);
}

void rempliMonde(std::int32_t** monde, const LigneDeCommande& commande) {
    initMonde(monde);
    if (commande.niveau != nullptr)
        chargeNiveau(commande.contenuNiveau, commande.niveau, monde, commande.tailleAttendue);
    else if (commande.motif)
        centreMotif(monde, *commande.motif);
    signaleCellulesModifiees();
}
