// bounded-life: Conway's Game of Life on a square world whose edge is a wall. Click to toggle a
// cell, press the right arrow for the next generation and c to clear; every event is traced on
// standard output.
#include "affichage.h"
#include "boite_de_refus.h"
#include "evenements.h"
#include "fenetre.h"
#include "flux_standard.h"
#include "ligne_de_commande.h"
#include "monde.h"
#include "texture_tuiles.h"
#include "veille_des_signaux.h"

#include <SDL.h>

#include <cstdio>

// The event being handled.
static SDL_Event event;

int main(int argc, char** argv) {
    ouvreFluxFermes();
    ignoreLecteurParti();
    // Line-buffered, so that the trace shows up as it happens even through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (repondAuxOptions(argc, argv))
        return 0;
    auto commande = lisLigneDeCommande(argc, argv);
    if (!commande) {
        montreRefusAvantDeFinir(2);
        return 2;
    }
    taille_monde_delimitee = commande->tailleMonde;
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, commande->tailleGrille);
    veilleLeDemarrage();
    if (!initSDL2()) {
        termineVeille();
        destroySDL2();
        return 1;
    }
    rempliMonde(monde, *commande);
    // The file's copy in memory is not needed once the world holds it.
    commande.reset();
    montrePremiereImage(monde);
    montreRefusSansTerminal(window);
    while (running != 0) {
        traiteEvenementsEnAttente(event, monde);
        abandonneTraceEnEchec();
        SDL_Delay(10);
    }
    libereTextureTuiles();
    destroySDL2();
    return 0;
}
