// A long session of bounded-life: ten thousand generations handed to the event handler as real
// SDL events, with an R-pentomino clicked in at a random place every forty, and a frame drawn by
// the software renderer after each event, as the event loop does. The clicked patterns grow,
// collide and leave debris against the wall, so every rule and the wall are at work. Memory must
// not grow, and the final world must be the one the plain rules give.
#include "affichage.h"
#include "evenements.h"
#include "evenements_de_test.h"
#include "grille_de_test.h"
#include "image_attendue.h"
#include "live_heap.h"
#include "regles_de_reference.h"
#include "surface_de_test.h"
#include "taille_fenetre.h"
#include "trace_de_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr int N = 20;
// A small window keeps ten thousand frames quick: cells of 6 x 7 pixels.
constexpr int largeur = 120;
constexpr int hauteur = 140;
constexpr int generations = 10000;
constexpr int generationsParMotif = 40;
// Cells clicked in every forty generations, from the top-left corner of a 3 x 3 box.
const Lignes rPentomino = {".OO", "OO.", ".O."};
constexpr int clicsParMotif = 5;

TEST(LongueSession, DixMilleGenerationsDeMotifsCliquesSuiventLesReglesSansGrossirLaMemoire) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, largeur, hauteur, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    width = largeur;
    height = hauteur;
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, Lignes(N, std::string(N, '.')));
    Lignes modele(N, std::string(N, '.'));

    const SDL_Event droite = touche(SDL_KEYDOWN, SDLK_RIGHT);
    std::uint32_t graine = 2024;

    testing::internal::CaptureStdout();
    std::size_t chaud = 0;
    std::size_t plusGrandNombreDeVivantes = 0;
    for (int g = 0; g < generations; ++g) {
        if (g == 500)
            chaud = liveHeapBytes();
        if (g % generationsParMotif == 0) {
            graine = graine * 1664525u + 1013904223u;
            const int gauche = static_cast<int>((graine >> 8) % (N - 2));
            const int haut = static_cast<int>((graine >> 16) % (N - 2));
            for (int dy = 0; dy < 3; ++dy)
                for (int dx = 0; dx < 3; ++dx) {
                    if (rPentomino[static_cast<std::size_t>(dy)][static_cast<std::size_t>(dx)] !=
                        'O')
                        continue;
                    const int x = gauche + dx, y = haut + dy;
                    traiteEvenement(bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT,
                                           x * (largeur / N) + 2, y * (hauteur / N) + 3),
                                    monde);
                    afficherEcran(monde);
                    char& cellule =
                        modele[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                    cellule = cellule == 'O' ? '.' : 'O';
                }
        }
        traiteEvenement(droite, monde);
        afficherEcran(monde);
        modele = generationDeReference(modele);
        std::size_t vivantes = 0;
        for (const std::string& rangee : modele)
            vivantes += static_cast<std::size_t>(std::count(rangee.begin(), rangee.end(), 'O'));
        plusGrandNombreDeVivantes = std::max(plusGrandNombreDeVivantes, vivantes);
    }
    const std::size_t fin = liveHeapBytes();
    const std::string trace = testing::internal::GetCapturedStdout();

    EXPECT_EQ(occurrences(trace, "goo calcul!\n"), static_cast<std::size_t>(generations));
    EXPECT_EQ(occurrences(trace, "Appui :"),
              static_cast<std::size_t>(generations / generationsParMotif * clicsParMotif));
    EXPECT_EQ(lignesDuMonde(monde), modele);
    // The session built real patterns, not a few lone cells that die at once.
    EXPECT_GE(plusGrandNombreDeVivantes, 30u);
    // The last frame shows the final world.
    EXPECT_EQ(compareImage([&](int x, int y) { return pixelDeSurface(surface, x, y); }, largeur,
                           hauteur, imageAttendue(modele, largeur / N, hauteur / N)),
              "");
    EXPECT_LE(fin, chaud + heapSlack) << "from " << chaud << " bytes after warm-up";
    fermeFenetreDeTest();
    SDL_FreeSurface(surface);
}

} // namespace
