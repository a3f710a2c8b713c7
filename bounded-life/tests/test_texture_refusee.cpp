// A frame whose texture SDL refuses to lock, as a renderer short of memory may: the program
// draws that frame another way, and the rows of cells the texture did not get are painted into
// it on the next frame, so the texture never goes on showing a world that has moved on. The
// refusal is injected where the drawing calls SDL: this test's own SDL_LockTexture stands in
// front of SDL's, and fails while the test asks it to.
#include "grille_de_test.h"
#include "image_attendue.h"
#include "surface_de_test.h"
#include "taille_fenetre.h"
#include "texture_tuiles.h"
#include "valeurs_inconnues.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

int locksToRefuse = 0;

} // namespace

extern "C" int SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels,
                               int* pitch) {
    if (locksToRefuse > 0) {
        --locksToRefuse;
        return SDL_SetError("lock refused by the test");
    }
    using Lock = int (*)(SDL_Texture*, const SDL_Rect*, void**, int*);
    static const auto sdl = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "SDL_LockTexture"));
    return sdl(texture, rect, pixels, pitch);
}

namespace {

TEST(TextureRefusee, LesRangeesQuElleNAPasMontreesSontPeintesEnsuite) {
    width = 500;
    height = 500;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 500, 500, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    const auto compare = [surface](const Lignes& tuiles) {
        return compareImage([surface](int x, int y) { return pixelDeSurface(surface, x, y); },
                            surface->w, surface->h, imageAttendue(tuiles, 100, 100));
    };
    const Lignes avant = {".O...", "..O..", "OOO..", ".....", "....."};
    const Lignes apres = {".....", "O.O..", ".OO..", ".O...", "....."};
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, avant);
    ASSERT_TRUE(dessineParTexture(monde, {})) << SDL_GetError();
    ASSERT_EQ(compare(avant), "");

    // The next generation's rows, refused: the texture keeps the glider as it was.
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y)
            monde[x][y] = apres[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'O';
    locksToRefuse = 1;
    EXPECT_FALSE(dessineParTexture(monde, {}));
    EXPECT_EQ(locksToRefuse, 0) << "the frame did not lock the texture";

    // Drawn again with nothing changed since: every row of the new generation is on screen.
    SDL_FillRect(surface, nullptr, 0x123456);
    ASSERT_TRUE(dessineParTexture(monde, {})) << SDL_GetError();
    EXPECT_EQ(compare(apres), "");

    fermeFenetreDeTest();
    SDL_FreeSurface(surface);
}

} // namespace
