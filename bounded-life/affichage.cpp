// Window set-up and the drawing of one frame.
#include "affichage.h"

#include "messages.h"
#include "monde.h"

#include <cstdio>

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;

static void signaleErreurSDL() {
    std::fprintf(stderr, msgErreurSDL, SDL_GetError());
}

// Set-up failures are reported and the program carries on: without a renderer it still runs
// its loop and traces its events, it only draws nothing.
void initSDL2() {
    SDL_Init(SDL_INIT_VIDEO);
    window = SDL_CreateWindow(titreFenetre, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr)
        signaleErreurSDL();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr)
        signaleErreurSDL();
}

void destroySDL2() {
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_Quit();
}

static void prendCouleur(const SDL_Color& couleur) {
    SDL_SetRenderDrawColor(renderer, couleur.r, couleur.g, couleur.b, couleur.a);
}

void afficheMonde(std::int32_t** monde) {
    const int n = taille_monde_delimitee;
    const int largeur = quelleTaillePourLesCases(width, n);
    const int hauteur = quelleTaillePourLesCases(height, n);
    SDL_Rect rect = {0, 0, largeur - 2, hauteur - 2};
    // Cells of two pixels or less leave no tile once the grid lines are taken out.
    const bool tuilesVisibles = rect.w > 0 && rect.h > 0;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (monde[x][y] == 0)
                prendCouleur(couleurMorte);
            else if (monde[x][y] == 1)
                prendCouleur(couleurVivante);
            else
                std::printf(msgValeurInconnue, x, y);
            if (tuilesVisibles) {
                rect.x = x * largeur;
                rect.y = y * hauteur;
                SDL_RenderFillRect(renderer, &rect);
            }
        }
    }
}

void afficherEcran(std::int32_t** monde) {
    prendCouleur(couleurFond);
    SDL_RenderClear(renderer);
    afficheMonde(monde);
    SDL_RenderPresent(renderer);
}
