// Frames drawn one after the other into the same target, as the program draws them: each one
// after a change to the world or the window that the drawing must follow (a few rows of cells,
// a single cell, nothing, a resize, a clear, a level of another side). The drawing paints again
// only what changed since the frame before; every frame must still be the whole picture, pixel
// for pixel, and the very bytes of a frame drawn from nothing.
#pragma once

#include "affichage.h"
#include "grille_de_test.h"
#include "image_attendue.h"
#include "monde.h"
#include "surface_de_test.h"
#include "taille_fenetre.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The pixels of the whole target, 0xRRGGBB, row by row.
using LecteurImage = std::function<std::vector<std::uint32_t>()>;

// Draws each step over the frame before it and checks it against the picture worked out from
// the world and the cell size, then against the same frame drawn from nothing. The target is
// `l` x `h`; the window size the drawing is told starts at 600 x 700 and only shrinks, so the
// ground must cover what lies beyond it.
inline void dessineLesEtapes(int l, int h, const LecteurImage& lis) {
    struct Etape {
        const char* nom;
        int fenetreL, fenetreH;
        std::function<void(Lignes&)> change;
    };
    const auto bascule = [](Lignes& m, std::size_t x, std::size_t y) {
        m[y][x] = m[y][x] == 'O' ? '.' : 'O';
    };
    const Etape etapes[] = {
        {"a soup, N = 20", 600, 700, [](Lignes& m) { m = soupe(20, 11); }},
        {"three rows changed, first, middle and last", 600, 700,
         [&](Lignes& m) {
             bascule(m, 3, 0);
             bascule(m, 4, 9);
             bascule(m, 0, 19);
         }},
        {"one cell changed in the middle", 600, 700, [&](Lignes& m) { bascule(m, 19, 12); }},
        {"nothing changed", 600, 700, [](Lignes&) {}},
        {"window narrowed", 520, 700, [](Lignes&) {}},
        {"window lowered, one row changed", 520, 640, [&](Lignes& m) { bascule(m, 7, 7); }},
        {"world cleared", 520, 640, [](Lignes& m) { m = mondeMort(20); }},
        {"a level of another side loaded", 520, 640, [](Lignes& m) { m = soupe(13, 12); }},
        {"a glider's step in that world", 520, 640,
         [](Lignes& m) {
             m = placeDans(13, 4, 5, {".O.", "..O", "OOO"});
         }},
        {"and the next step", 520, 640,
         [](Lignes& m) {
             m = placeDans(13, 4, 6, {"O.O", ".OO", ".O."});
         }},
    };
    Lignes lignes;
    Grille grille;
    for (const auto& etape : etapes) {
        SCOPED_TRACE(etape.nom);
        etape.change(lignes);
        width = etape.fenetreL;
        height = etape.fenetreH;
        const auto n = static_cast<int>(lignes.size());
        // A new world of the same side reuses the grid, as a clear or a level load does.
        std::int32_t** monde = n == taille_monde_delimitee && !grille.colonnes.empty()
                                   ? grille.colonnes.data()
                                   : nullptr;
        if (monde == nullptr)
            monde = mondeDepuisLignes(grille, lignes);
        else
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    monde[x][y] =
                        lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'O';
        signaleCellulesModifiees();
        afficheMonde(monde);
        const std::vector<std::uint32_t> apres = lis();
        const ImageAttendue attendue = imageAttendue(lignes, width / n, height / n);
        EXPECT_EQ(
            compareImage([&](int x, int y) { return apres[static_cast<std::size_t>(y * l + x)]; },
                         l, h, attendue),
            "");
        libereTextureTuiles();
        afficheMonde(monde);
        EXPECT_TRUE(lis() == apres) << "differs from the same frame drawn from nothing";
    }
}
