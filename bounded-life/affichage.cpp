// The drawing of one frame.
#include "affichage.h"

#include "couleurs.h"
#include "messages.h"
#include "monde.h"
#include "taille_fenetre.h"
#include "texture_tuiles.h"
#include "valeurs_inconnues.h"

#include <cstdio>
#include <vector>

// The tiles are gathered by colour and filled with one call per colour. The lists keep their
// memory from one frame to the next.
static std::vector<SDL_Rect> tuilesMortes, tuilesVivantes;

static void rempliTuiles(const std::vector<SDL_Rect>& tuiles, const SDL_Color& couleur) {
    if (tuiles.empty())
        return;
    prendCouleur(couleur);
    SDL_RenderFillRects(renderer, tuiles.data(), static_cast<int>(tuiles.size()));
}

void dessineTuilesUneParUne(std::int32_t** monde) {
    const int n = taille_monde_delimitee;
    const int largeur = quelleTaillePourLesCases(width, n);
    const int hauteur = quelleTaillePourLesCases(height, n);
    tuilesMortes.clear();
    tuilesVivantes.clear();
    // The colour of the tile drawn last; before the first tile, the ground's, on which a tile of
    // that colour leaves no trace.
    std::vector<SDL_Rect>* tuiles = nullptr;
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            if (monde[x][y] == 0)
                tuiles = &tuilesMortes;
            else if (monde[x][y] == 1)
                tuiles = &tuilesVivantes;
            if (tuiles != nullptr)
                tuiles->push_back({x * largeur, y * hauteur, largeur - 2, hauteur - 2});
        }
    }
    rempliTuiles(tuilesMortes, couleurMorte);
    rempliTuiles(tuilesVivantes, couleurVivante);
}

// Cells of two pixels or less leave no tile once the grid lines are taken out.
static bool tuilesVisibles() {
    const int n = taille_monde_delimitee;
    return quelleTaillePourLesCases(width, n) > 2 && quelleTaillePourLesCases(height, n) > 2;
}

// The whole picture, ground and tiles, short of showing it.
static void dessineImage(std::int32_t** monde, const std::vector<Position>& inconnues) {
    if (renderer == nullptr)
        return;
    if (tuilesVisibles() && dessineParTexture(monde, inconnues))
        return;
    effaceEcran();
    if (tuilesVisibles())
        dessineTuilesUneParUne(monde);
}

void afficheMonde(std::int32_t** monde) {
    const auto inconnues = chercheValeursInconnues(monde);
    signaleValeursInconnues(inconnues);
    dessineImage(monde, inconnues);
}

// The ground is part of afficheMonde's picture: the texture paints it with the tiles.
void afficherEcran(std::int32_t** monde) {
    afficheMonde(monde);
    SDL_RenderPresent(renderer);
}

static bool imagePrevue = false;

// A report cut short because the session is ending: no frame is owed any more.
void prevoisImage(std::int32_t** monde, bool imageChange) {
    const bool entier = signaleValeursInconnues(valeursInconnues(monde));
    imagePrevue = entier && (imagePrevue || imageChange);
}

void montreImagePrevue(std::int32_t** monde) {
    if (!imagePrevue)
        return;
    imagePrevue = false;
    dessineImage(monde, valeursInconnues(monde));
    SDL_RenderPresent(renderer);
}

void montrePremiereImage(std::int32_t** monde) {
    imagePrevue = true;
    montreImagePrevue(monde);
}
