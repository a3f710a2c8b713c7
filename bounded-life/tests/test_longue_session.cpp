// A long session of bounded-life: ten thousand clicks and ten thousand generations handed to
// the event handler as real SDL events, with a frame drawn by the software renderer after each
// one, as the event loop does. Memory must not grow, and the final world must be the one the
// plain rules give.
#include "affichage.h"
#include "evenements.h"
#include "grille_de_test.h"
#include "live_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr int N = 20;
// A small window keeps ten thousand frames quick: cells of 6 x 7 pixels.
constexpr int largeur = 120;
constexpr int hauteur = 140;
constexpr int generations = 10000;

// The rules in a bounded world, written out plainly: beyond the edge every cell is dead.
Lignes generationSuivante(const Lignes& l) {
    Lignes suivante = l;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            int vivantes = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int vx = x + dx, vy = y + dy;
                    if ((dx != 0 || dy != 0) && vx >= 0 && vx < N && vy >= 0 && vy < N &&
                        l[static_cast<std::size_t>(vy)][static_cast<std::size_t>(vx)] == 'O')
                        ++vivantes;
                }
            const bool vivante = l[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'O';
            suivante[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                vivantes == 3 || (vivante && vivantes == 2) ? 'O' : '.';
        }
    return suivante;
}

std::size_t compte(const std::string& texte, const std::string& motif) {
    std::size_t n = 0;
    for (auto i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1))
        ++n;
    return n;
}

TEST(LongueSession, TenThousandClicksAndGenerationsKeepMemoryFlatAndFollowTheRules) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, largeur, hauteur, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    width = largeur;
    height = hauteur;
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, Lignes(N, std::string(N, '.')));
    Lignes modele(N, std::string(N, '.'));

    SDL_Event clic{};
    clic.type = SDL_MOUSEBUTTONDOWN;
    clic.button.button = SDL_BUTTON_LEFT;
    SDL_Event droite{};
    droite.type = SDL_KEYDOWN;
    droite.key.keysym.sym = SDLK_RIGHT;
    std::uint32_t graine = 2024;

    testing::internal::CaptureStdout();
    std::size_t chaud = 0;
    for (int g = 0; g < generations; ++g) {
        if (g == 500)
            chaud = liveHeapBytes();
        graine = graine * 1664525u + 1013904223u;
        const int x = static_cast<int>((graine >> 8) % N), y = static_cast<int>((graine >> 16) % N);
        clic.button.x = x * (largeur / N) + 2;
        clic.button.y = y * (hauteur / N) + 3;
        traiteEvenement(clic, monde);
        afficherEcran(monde);
        char& cellule = modele[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        cellule = cellule == 'O' ? '.' : 'O';
        traiteEvenement(droite, monde);
        afficherEcran(monde);
        modele = generationSuivante(modele);
    }
    const std::size_t fin = liveHeapBytes();
    const std::string trace = testing::internal::GetCapturedStdout();

    EXPECT_EQ(compte(trace, "goo calcul!\n"), static_cast<std::size_t>(generations));
    EXPECT_EQ(compte(trace, "Appui :"), static_cast<std::size_t>(generations));
    EXPECT_EQ(lignesDuMonde(monde), modele);
    // The last frame shows the final world: black tiles for live cells, white for dead ones.
    for (int x = 0; x < N; ++x)
        for (int y = 0; y < N; ++y) {
            const auto* rangee = static_cast<const Uint8*>(surface->pixels) +
                                 (y * (hauteur / N) + 2) * surface->pitch;
            const Uint32 lu = reinterpret_cast<const Uint32*>(rangee)[x * (largeur / N) + 2];
            EXPECT_EQ(lu & 0xFFFFFF,
                      modele[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'O'
                          ? 0x000000u
                          : 0xFFFFFFu)
                << "cell " << x << ", " << y;
        }
    EXPECT_LE(fin, chaud + heapSlack) << "from " << chaud << " bytes after warm-up";
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_FreeSurface(surface);
}

} // namespace
