// The renderer's drawing colour and the ground under the picture.
#include "couleurs.h"

#include "fenetre.h"

void prendCouleur(const SDL_Color& couleur) {
    SDL_SetRenderDrawColor(renderer, couleur.r, couleur.g, couleur.b, couleur.a);
}

void effaceEcran() {
    prendCouleur(couleurFond);
    SDL_RenderClear(renderer);
}
