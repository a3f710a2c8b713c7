// Window set-up and the drawing of one frame.
#include "affichage.h"

#include "demarrage.h"
#include "messages.h"
#include "monde.h"

#include <algorithm>
#include <cstdio>
#include <vector>

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;

static void signaleErreurSDL() {
    std::fprintf(stderr, msgErreurSDL, SDL_GetError());
}

// Without a display there is no window to close, so the program cannot go on; a window without
// a renderer still runs its loop and traces its events, it only draws nothing.
bool initSDL2() {
    if (!initialiseVideo()) {
        signaleErreurSDL();
        return false;
    }
    window = SDL_CreateWindow(titreFenetre, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        signaleErreurSDL();
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr)
        signaleErreurSDL();
    borneFenetre(window, renderer);
    return true;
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

// The tiles are gathered by colour and filled with one call per colour. SDL's software
// renderer fills any row of 64 bytes or more with non-temporal stores, which are slow on
// rectangles as small as tiles, so each tile goes in strips narrow enough to stay under that.
// The lists keep their memory from one frame to the next.
static constexpr int largeurBande = 15;
static std::vector<SDL_Rect> tuilesMortes, tuilesVivantes;

static void ajouteTuile(std::vector<SDL_Rect>& tuiles, SDL_Rect tuile) {
    for (int x = 0; x < tuile.w; x += largeurBande)
        tuiles.push_back({tuile.x + x, tuile.y, std::min(largeurBande, tuile.w - x), tuile.h});
}

static void rempliTuiles(const std::vector<SDL_Rect>& tuiles, const SDL_Color& couleur) {
    if (tuiles.empty())
        return;
    prendCouleur(couleur);
    SDL_RenderFillRects(renderer, tuiles.data(), static_cast<int>(tuiles.size()));
}

static bool colonneBinaire(const std::int32_t* colonne, int n) {
    std::int32_t bits = 0;
    for (int y = 0; y < n; ++y)
        bits |= colonne[y];
    return (bits & ~1) == 0;
}

void afficheMonde(std::int32_t** monde) {
    const int n = taille_monde_delimitee;
    const int largeur = quelleTaillePourLesCases(width, n);
    const int hauteur = quelleTaillePourLesCases(height, n);
    // Cells of two pixels or less leave no tile once the grid lines are taken out.
    const bool tuilesVisibles = largeur - 2 > 0 && hauteur - 2 > 0;
    tuilesMortes.clear();
    tuilesVivantes.clear();
    // The colour of the tile drawn last; before the first tile, the ground's, on which a tile of
    // that colour leaves no trace.
    std::vector<SDL_Rect>* tuiles = nullptr;
    for (int x = 0; x < n; ++x) {
        // Without tiles, only the cells to report matter, and a column of 0 and 1 has none.
        if (!tuilesVisibles && colonneBinaire(monde[x], n))
            continue;
        for (int y = 0; y < n; ++y) {
            if (monde[x][y] == 0)
                tuiles = &tuilesMortes;
            else if (monde[x][y] == 1)
                tuiles = &tuilesVivantes;
            else
                std::printf(msgValeurInconnue, x, y);
            if (tuilesVisibles && tuiles != nullptr)
                ajouteTuile(*tuiles, {x * largeur, y * hauteur, largeur - 2, hauteur - 2});
        }
    }
    rempliTuiles(tuilesMortes, couleurMorte);
    rempliTuiles(tuilesVivantes, couleurVivante);
}

void afficherEcran(std::int32_t** monde) {
    prendCouleur(couleurFond);
    SDL_RenderClear(renderer);
    afficheMonde(monde);
    SDL_RenderPresent(renderer);
}
