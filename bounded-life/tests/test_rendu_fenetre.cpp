// Frames drawn in a real window on a private Xvfb display by the renderer SDL gives the program
// there (Mesa's llvmpipe OpenGL) and by SDL's software path, read back from the renderer and
// checked pixel by pixel: the textures each renderer gets must land every tile and grid line
// where the window's own geometry puts them.
#include "affichage.h"
#include "couleurs.h"
#include "desktop.h"
#include "grille_de_test.h"
#include "image_attendue.h"
#include "images_successives.h"
#include "surface_de_test.h"
#include "taille_fenetre.h"
#include "texture_tuiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// SDL's renderer: its own choice, or the one SDL_RENDER_DRIVER names.
struct Chemin {
    const char* nom;
    const char* pilote;
};

class RenduFenetre : public e2e::DesktopTest, public ::testing::WithParamInterface<Chemin> {
  protected:
    // Starts SDL's video on the test's display with the renderer of the path under test.
    void demarreVideo(int largeur, int hauteur) {
        startDisplay(largeur, hauteur);
        if (IsSkipped())
            return;
        setenv("DISPLAY", displayName.c_str(), 1);
        if (GetParam().pilote != nullptr) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, GetParam().pilote);
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    // Opens the hidden window of `largeur` x `hauteur` pixels the frames are drawn in, with the
    // renderer SDL gives it, whose name goes into `nomDuRendu`.
    void ouvreFenetre(int largeur, int hauteur) {
        window = SDL_CreateWindow("rendu", 0, 0, largeur, hauteur, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer, &info);
        nomDuRendu = info.name;
    }
    void TearDown() override {
        fermeFenetreDeTest();
        SDL_Quit();
        SDL_ResetHints();
        e2e::DesktopTest::TearDown();
    }
    std::string nomDuRendu;
};

TEST_P(RenduFenetre, LesTuilesTombentSurLeursPixelsAvecLeRenduDeLAffichage) {
    demarreVideo(3840, 2160);
    if (IsSkipped() || HasFatalFailure())
        return;
    struct Cas {
        int fenetreL, fenetreH, n;
    };
    const Cas cas[] = {{600, 700, 20}, {611, 709, 20},   {605, 715, 11},    {61, 62, 20},
                       {1000, 300, 3}, {1000, 999, 333}, {3840, 2160, 720}, {3840, 2160, 20}};
    for (const auto& c : cas) {
        SCOPED_TRACE(::testing::Message() << c.fenetreL << " x " << c.fenetreH << ", N " << c.n);
        ouvreFenetre(c.fenetreL, c.fenetreH);
        ASSERT_FALSE(HasFatalFailure());
        SCOPED_TRACE(nomDuRendu);
        width = c.fenetreL;
        height = c.fenetreH;
        const Lignes lignes = soupe(c.n, static_cast<std::uint32_t>(c.n));
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, lignes);
        // Every case has cells of three pixels or more, which the texture draws: a texture the
        // renderer refused would leave the frame to the rectangles and pass unseen.
        EXPECT_TRUE(dessineParTexture(monde, {})) << SDL_GetError();
        afficheMonde(monde);
        std::vector<std::uint32_t> lu(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
        ASSERT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_XRGB8888, lu.data(), width * 4),
            0)
            << SDL_GetError();
        const auto pixel = [&](int x, int y) {
            return lu[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)] &
                   0xFFFFFF;
        };
        EXPECT_EQ(
            compareImage(pixel, width, height, imageAttendue(lignes, width / c.n, height / c.n)),
            "");
        fermeFenetreDeTest();
    }
}

// Each frame uploads only the rows of cells that changed since the one before, and must still
// be the whole picture.
TEST_P(RenduFenetre, ChaqueImageEstEntiereApresUnEnvoiPartiel) {
    demarreVideo(1024, 768);
    if (IsSkipped() || HasFatalFailure())
        return;
    ouvreFenetre(600, 700);
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(nomDuRendu);
    dessineLesEtapes(600, 700, [] {
        std::vector<std::uint32_t> lu(600 * 700);
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_XRGB8888, lu.data(), 600 * 4),
            0)
            << SDL_GetError();
        for (auto& p : lu)
            p &= 0xFFFFFF;
        return lu;
    });
}

// Cells that are neither dead nor live take the colour of the tile drawn before them, in the
// texture each renderer gets; after a change to only the tiles before them, the rows of those
// cells are painted and uploaded again too. The tiles drawn one by one are the reference.
TEST_P(RenduFenetre, LesAutresValeursSuiventLaTuileDAvantApresUnEnvoiPartiel) {
    demarreVideo(1024, 768);
    if (IsSkipped() || HasFatalFailure())
        return;
    ouvreFenetre(4 * 7, 4 * 7);
    ASSERT_FALSE(HasFatalFailure());
    SCOPED_TRACE(nomDuRendu);
    width = height = 4 * 7;
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, {"..O.", "O...", "....", "...O"});
    monde[0][0] = 9;  // first tile: ground
    monde[0][3] = -4; // after (0, 2), dead
    monde[1][0] = 2;  // after -4
    monde[2][1] = 6;  // after (2, 0), live
    monde[2][2] = 6;  // after 6
    monde[3][3] = 5;  // after (3, 2), dead
    const auto lis = [] {
        std::vector<std::uint32_t> lu(4 * 7 * 4 * 7);
        EXPECT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_XRGB8888, lu.data(), 4 * 7 * 4),
            0)
            << SDL_GetError();
        for (auto& p : lu)
            p &= 0xFFFFFF;
        return lu;
    };
    const auto tuilesUneParUne = [&] {
        effaceEcran();
        dessineTuilesUneParUne(monde);
        return lis();
    };
    const std::function<void()> changements[] = {
        [] {},                    // the first frame, drawn from nothing
        [&] { monde[2][0] = 0; }, // (2, 1) and (2, 2) turn dead, rows 1 and 2
        [&] { monde[3][2] = 1; }, // (3, 3) turns live, row 3
        [&] { monde[0][2] = 1; }, // (0, 3) and (1, 0) turn live, rows 3 and 0
        [&] { monde[3][3] = 0; }, // a known value again
    };
    for (std::size_t i = 0; i < std::size(changements); ++i) {
        SCOPED_TRACE(::testing::Message() << "change " << i);
        changements[i]();
        ASSERT_TRUE(dessineParTexture(monde, chercheValeursInconnues(monde))) << SDL_GetError();
        const auto texture = lis();
        EXPECT_TRUE(texture == tuilesUneParUne());
    }
}

INSTANTIATE_TEST_SUITE_P(Chemins, RenduFenetre,
                         ::testing::Values(Chemin{"ChoixDeSDL", nullptr},
                                           Chemin{"CheminLogiciel", "software"}),
                         [](const auto& chemin) { return std::string(chemin.param.nom); });

} // namespace
