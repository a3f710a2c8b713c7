// Reading the command line and giving the world its first content.
#include "ligne_de_commande.h"

#include "messages.h"
#include "monde.h"
#include "niveau.h"

#include <algorithm>
#include <cstdio>

static std::optional<std::int32_t> lisTaille(const char* argument) {
    std::int32_t taille = 0;
    if (!lisEntier32(argument, taille) || taille < tailleMinimale || taille > tailleMaximale) {
        std::fprintf(stderr, msgTailleInvalide, argument, tailleMinimale, tailleMaximale);
        return std::nullopt;
    }
    return taille;
}

std::optional<LigneDeCommande> lisLigneDeCommande(int argc, const char* const* argv) {
    LigneDeCommande commande;
    // With more than two arguments none of them is used.
    if (argc != 2 && argc != 3)
        return commande;
    const auto taille = lisTaille(argv[1]);
    if (!taille)
        return std::nullopt;
    if (argc == 2) {
        commande.tailleMonde = *taille;
        commande.tailleGrille = *taille;
        return commande;
    }
    // The world keeps its initial side until the file is accepted, so the grid must hold both
    // that side and the one the file is expected to declare.
    commande.tailleGrille = std::max(*taille, taille_initiale);
    commande.niveau = argv[2];
    commande.tailleAttendue = *taille;
    return commande;
}

void rempliMonde(std::int32_t** monde, const LigneDeCommande& commande) {
    initMonde(monde);
    if (commande.niveau != nullptr)
        chargeNiveauFichier(commande.niveau, monde, commande.tailleAttendue);
}
