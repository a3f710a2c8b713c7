// What the tests that draw through SDL share: reading a pixel of a surface, and closing the
// window or surface the program drew into, so the next test starts from the program's initial
// state.
#pragma once

#include "affichage.h"
#include "monde.h"
#include "taille_fenetre.h"
#include "texture_tuiles.h"

#include <cstdint>
#include <cstring>

// The 0xRRGGBB value of a pixel of a 32-bit surface whose colour sits in the low three bytes.
inline std::uint32_t pixelDeSurface(const SDL_Surface* surface, int x, int y) {
    std::uint32_t valeur = 0;
    const auto* ligne = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&valeur, ligne + x * 4, sizeof valeur);
    return valeur & 0xFFFFFF;
}

// Releases the tile texture, the renderer and the window, if any, and gives the window its
// initial size again.
inline void fermeFenetreDeTest() {
    libereTextureTuiles();
    if (renderer != nullptr)
        SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (window != nullptr)
        SDL_DestroyWindow(window);
    window = nullptr;
    width = 600;
    height = 700;
}
