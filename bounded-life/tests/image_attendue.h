// The frame bounded-life should show, worked out pixel by pixel from the world drawn as rows of
// text and the cell size, apart from the drawing code: the ground in the two-pixel grid lines
// and outside the cells, a black or white tile elsewhere. Also seeded soups to draw.
#pragma once

#include "affichage.h"
#include "grille_de_test.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>

inline std::uint32_t rgb(const SDL_Color& c) {
    return static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
}

// The 0xRRGGBB value of a pixel of a 32-bit surface whose colour sits in the low three bytes.
inline std::uint32_t pixelDeSurface(const SDL_Surface* surface, int x, int y) {
    std::uint32_t valeur = 0;
    const auto* ligne = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&valeur, ligne + x * 4, sizeof valeur);
    return valeur & 0xFFFFFF;
}

// A seeded soup of side n, about a third of it live.
inline Lignes soupe(int n, std::uint32_t graine) {
    std::mt19937 hasard(graine);
    std::bernoulli_distribution vivante(0.35);
    Lignes lignes(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '.'));
    for (auto& ligne : lignes)
        for (auto& c : ligne)
            c = vivante(hasard) ? 'O' : '.';
    return lignes;
}

// Compares every pixel of a `l` x `h` picture, read through `pixel`, with a frame of cells
// `largeur` x `hauteur` whose tiles have the colours of `tuiles` (one row of text per row of
// cells: 'O' black, '.' white, ' ' ground). Returns a description of the first pixel that
// differs, or nothing.
inline std::string compareImage(const std::function<std::uint32_t(int, int)>& pixel, int l, int h,
                                const Lignes& tuiles, int largeur, int hauteur) {
    const auto n = static_cast<int>(tuiles.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < l; ++x) {
            const int cx = x / largeur, cy = y / hauteur;
            const bool dansTuile =
                cx < n && cy < n && x % largeur < largeur - 2 && y % hauteur < hauteur - 2;
            const char c = dansTuile
                               ? tuiles[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)]
                               : ' ';
            const auto attendu = rgb(c == 'O'   ? couleurVivante
                                     : c == '.' ? couleurMorte
                                                : couleurFond);
            if (pixel(x, y) != attendu) {
                std::ostringstream texte;
                texte << "pixel (" << x << ", " << y << ") is 0x" << std::hex << pixel(x, y)
                      << ", expected 0x" << attendu;
                return texte.str();
            }
        }
    }
    return "";
}
