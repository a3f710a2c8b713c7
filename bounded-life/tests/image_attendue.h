// The frame bounded-life should show, worked out pixel by pixel from the world and the cell size,
// apart from the drawing code, in the colours a user sees, spelled out here: the dark-blue ground
// in the two-pixel grid lines and outside the cells, a white tile for a dead cell, a black one for
// a live cell, and for any other value the colour of the tile drawn just before it (column by
// column from the left, each from the top), the ground for the very first. Every test that
// checks a picture, from a surface or from a screenshot, compares it with this one. Also seeded
// soups to draw.
#pragma once

#include "grille_de_test.h"

#include <cstdint>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

inline constexpr std::uint32_t couleurFondAttendue = 0x00109E; // (0, 16, 158)
inline constexpr std::uint32_t couleurMorteAttendue = 0xFFFFFF;
inline constexpr std::uint32_t couleurVivanteAttendue = 0x000000;

// The 0xRRGGBB colour of the picture's pixel (x, y).
using LecteurPixel = std::function<std::uint32_t(int, int)>;

// A frame of n x n cells of `largeur` x `hauteur` pixels and the colour of each tile.
struct ImageAttendue {
    int n = 0, largeur = 0, hauteur = 0;
    std::vector<std::uint32_t> tuiles; // [x * n + y]

    std::uint32_t pixel(int x, int y) const {
        const int cx = x / largeur, cy = y / hauteur;
        const bool dansTuile =
            cx < n && cy < n && x % largeur < largeur - 2 && y % hauteur < hauteur - 2;
        return dansTuile ? tuiles[static_cast<std::size_t>(cx * n + cy)] : couleurFondAttendue;
    }
};

inline ImageAttendue imageAttendue(const Cellules& monde, int largeur, int hauteur) {
    ImageAttendue image{static_cast<int>(monde.size()), largeur, hauteur, {}};
    std::uint32_t courante = couleurFondAttendue;
    for (const auto& colonne : monde)
        for (const std::int32_t valeur : colonne) {
            if (valeur == 0)
                courante = couleurMorteAttendue;
            else if (valeur == 1)
                courante = couleurVivanteAttendue;
            image.tuiles.push_back(courante);
        }
    return image;
}

inline ImageAttendue imageAttendue(const Lignes& monde, int largeur, int hauteur) {
    return imageAttendue(cellulesDe(monde), largeur, hauteur);
}

inline std::string pixelDifferent(int x, int y, std::uint32_t lu, std::uint32_t attendu) {
    std::ostringstream texte;
    texte << "pixel (" << x << ", " << y << ") is 0x" << std::hex << lu << ", expected 0x"
          << attendu;
    return texte.str();
}

// Compares every pixel of an `l` x `h` picture with `attendue`. Returns a description of the
// first pixel that differs, or nothing.
inline std::string compareImage(const LecteurPixel& pixel, int l, int h,
                                const ImageAttendue& attendue) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            if (pixel(x, y) != attendue.pixel(x, y))
                return pixelDifferent(x, y, pixel(x, y), attendue.pixel(x, y));
    return "";
}

// Compares, for every cell, a pixel near the centre of its tile and one in each grid line beside
// it: enough to tell every tile's colour and the grid, quick enough to poll a screen with.
inline std::string compareTuiles(const LecteurPixel& pixel, const ImageAttendue& attendue) {
    const int cw = attendue.largeur, ch = attendue.hauteur;
    for (int x = 0; x < attendue.n; ++x)
        for (int y = 0; y < attendue.n; ++y) {
            const int points[][2] = {{x * cw + cw / 2 - 1, y * ch + ch / 2 - 1},
                                     {x * cw + cw - 1, y * ch + ch / 2},
                                     {x * cw + cw / 2, y * ch + ch - 1}};
            for (const auto& [px, py] : points)
                if (pixel(px, py) != attendue.pixel(px, py))
                    return "cell (" + std::to_string(x) + ", " + std::to_string(y) +
                           "): " + pixelDifferent(px, py, pixel(px, py), attendue.pixel(px, py));
        }
    return "";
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
