// Frames drawn with SDL's software renderer into a surface, checked pixel by pixel: the ground
// in the grid lines, white and black tiles where the cells are, the report and the colour of
// cells that are neither dead nor live, and the window set-up.
#include "affichage.h"
#include "couleurs.h"
#include "grille_de_test.h"
#include "image_attendue.h"
#include "images_successives.h"
#include "messages.h"
#include "surface_de_test.h"
#include "taille_fenetre.h"
#include "texture_tuiles.h"
#include "valeurs_inconnues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// A window-sized surface that the program's renderer draws into.
class Ecran : public ::testing::Test {
  protected:
    void ouvre(int largeur, int hauteur, Uint32 format = SDL_PIXELFORMAT_XRGB8888) {
        width = largeur;
        height = hauteur;
        surface = SDL_CreateRGBSurfaceWithFormat(0, largeur, hauteur, 32, format);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void ferme() {
        fermeFenetreDeTest();
        if (surface != nullptr)
            SDL_FreeSurface(surface);
        surface = nullptr;
    }
    void TearDown() override { ferme(); }

    std::uint32_t pixel(int x, int y) const { return pixelDeSurface(surface, x, y); }

    // Compares every pixel with a frame of cells `largeur` x `hauteur` whose tiles have the
    // colours of `tuiles` (' ' takes the colour of the tile before it, as the ground does for the
    // very first); returns a description of the first pixel that differs, or nothing.
    std::string compare(const Lignes& tuiles, int largeur, int hauteur) const {
        return compareImage([this](int x, int y) { return pixel(x, y); }, surface->w, surface->h,
                            imageAttendue(tuiles, largeur, hauteur));
    }

    // Every byte of every pixel, alpha included.
    std::vector<std::uint32_t> octets() const {
        std::vector<std::uint32_t> tout;
        for (int y = 0; y < surface->h; ++y) {
            const auto* ligne =
                static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                std::uint32_t valeur = 0;
                std::memcpy(&valeur, ligne + x * 4, sizeof valeur);
                tout.push_back(valeur);
            }
        }
        return tout;
    }

    SDL_Surface* surface = nullptr;
};

const Lignes planeur = {".O...", "..O..", "OOO..", ".....", "....."};

TEST_F(Ecran, DessineLesTuilesEtLesLignesALaTailleDeLaFenetre) {
    struct Cas {
        const char* nom;
        int fenetreL, fenetreH;
        Lignes monde;
        int caseL, caseH;
    };
    Lignes vingt(20, std::string(20, '.'));
    vingt[0][0] = vingt[19][19] = vingt[3][7] = 'O';
    const Cas cas[] = {
        {"initial window, N = 20", 600, 700, vingt, 30, 35},
        {"widened window, N = 20", 800, 700, vingt, 40, 35},
        {"window not a multiple of N leaves a ground strip", 610, 709, vingt, 30, 35},
        {"N = 10", 600, 700, Lignes(10, "O.O.O.O.O."), 60, 70},
        {"glider", 600, 700, planeur, 120, 140},
        {"single cell", 600, 700, {"O"}, 600, 700},
        {"3-pixel cells leave 1-pixel tiles", 60, 70, vingt, 3, 3},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvre(c.fenetreL, c.fenetreH);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, c.monde);
        afficherEcran(monde);
        EXPECT_EQ(compare(c.monde, c.caseL, c.caseH), "");
        ferme();
    }
}

// Cells of two pixels or less would give tiles of no width or a negative one.
TEST_F(Ecran, NeDessineQueLeFondQuandLesCasesSontTropPetites) {
    const int tailles[][2] = {{40, 700}, {600, 40}, {20, 20}, {19, 700}, {0, 0}};
    for (const auto& t : tailles) {
        SCOPED_TRACE(::testing::Message() << t[0] << "x" << t[1]);
        // A surface needs a pixel; the world is still drawn for the window size in `width`.
        ouvre(std::max(t[0], 1), std::max(t[1], 1));
        width = t[0];
        height = t[1];
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, Lignes(20, std::string(20, 'O')));
        afficherEcran(monde);
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                ASSERT_EQ(pixel(x, y), couleurFondAttendue) << "at " << x << ", " << y;
        ferme();
    }
}

// Drawing goes column by column, so a cell that is neither 0 nor 1 takes the colour of the cell
// above it, or of the bottom of the previous column, or the ground's for the very first cell.
TEST_F(Ecran, SignaleLesAutresValeursDansLOrdreDuDessinEtReprendLaCouleurDAvant) {
    ouvre(300, 300);
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, {"...", "O..", "..."});
    monde[0][0] = 5;  // first tile drawn: ground
    monde[0][2] = -1; // after (0, 1), live: black
    monde[1][0] = 7;  // after (0, 2), itself drawn black
    monde[2][2] = 2;  // after (2, 1), dead: white
    CaptureStdout();
    afficherEcran(monde);
    afficherEcran(monde);
    const std::string unTour = "Problème valeur tableau monde. 0; 0\n"
                               "Problème valeur tableau monde. 0; 2\n"
                               "Problème valeur tableau monde. 1; 0\n"
                               "Problème valeur tableau monde. 2; 2\n";
    EXPECT_EQ(GetCapturedStdout(), unTour + unTour);
    EXPECT_EQ(compare({" O.", "O..", "O.."}, 100, 100), "");
}

// The tiles painted into a texture and the tiles filled one rectangle at a time must give the
// very same bytes, and the frame worked out pixel by pixel.
TEST_F(Ecran, LaTextureEtLesRectanglesDessinentLaMemeImage) {
    struct Cas {
        const char* nom;
        int fenetreL, fenetreH;
        Lignes monde;
        Uint32 format;
    };
    const Cas cas[] = {
        {"initial window, N = 20", 600, 700, soupe(20, 1), SDL_PIXELFORMAT_XRGB8888},
        {"surface that keeps alpha", 600, 700, soupe(20, 2), SDL_PIXELFORMAT_ARGB8888},
        {"window not a multiple of N", 611, 709, soupe(20, 3), SDL_PIXELFORMAT_XRGB8888},
        {"odd cells, 55 x 65", 605, 715, soupe(11, 4), SDL_PIXELFORMAT_XRGB8888},
        {"3-pixel cells", 61, 62, soupe(20, 5), SDL_PIXELFORMAT_XRGB8888},
        {"single cell", 600, 700, {"O"}, SDL_PIXELFORMAT_XRGB8888},
        {"wide cells", 1000, 300, soupe(3, 6), SDL_PIXELFORMAT_XRGB8888},
        {"3840 x 2160, N = 720", 3840, 2160, soupe(720, 7), SDL_PIXELFORMAT_ARGB8888},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvre(c.fenetreL, c.fenetreH, c.format);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, c.monde);
        const int n = taille_monde_delimitee;
        SDL_FillRect(surface, nullptr, 0x12345678);
        effaceEcran();
        dessineTuilesUneParUne(monde);
        const auto rectangles = octets();
        SDL_FillRect(surface, nullptr, 0x12345678);
        ASSERT_TRUE(dessineParTexture(monde, chercheValeursInconnues(monde))) << SDL_GetError();
        const auto texture = octets();
        ASSERT_EQ(texture.size(), rectangles.size());
        const auto ecart = std::mismatch(texture.begin(), texture.end(), rectangles.begin());
        EXPECT_TRUE(ecart.first == texture.end())
            << "pixel " << (ecart.first - texture.begin()) << ": texture 0x" << std::hex
            << *ecart.first << ", rectangles 0x" << *ecart.second;
        EXPECT_EQ(compare(c.monde, c.fenetreL / n, c.fenetreH / n), "");
        ferme();
    }
}

// Cells that are neither dead nor live take the colour of the tile drawn before them, down a
// column and from the bottom of one column to the top of the next, on both paths.
TEST_F(Ecran, LaTextureDonneAuxAutresValeursLaCouleurDeLaTuileDAvant) {
    ouvre(4 * 7, 4 * 7);
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, {"..O.", "O...", "....", "...O"});
    monde[0][0] = 9;  // first tile: ground
    monde[0][1] = 3;  // after 9: ground as well
    monde[0][3] = -4; // after (0, 2), dead: white
    monde[1][0] = 2;  // after -4: white
    monde[2][1] = 6;  // after (2, 0), live: black
    monde[2][2] = 6;  // after 6: black
    monde[3][0] = 8;  // after (2, 3), dead: white
    monde[3][3] = 5;  // after (3, 2), dead, though (3, 3) was live: white
    const auto inconnues = chercheValeursInconnues(monde);
    ASSERT_EQ(inconnues.size(), 8u);
    ASSERT_TRUE(dessineParTexture(monde, inconnues));
    EXPECT_EQ(compare({" .O.", " .O.", "..O.", "...."}, 7, 7), "");
    const auto texture = octets();
    effaceEcran();
    dessineTuilesUneParUne(monde);
    EXPECT_EQ(octets(), texture);
}

// A resize makes the texture again at the new size.
TEST_F(Ecran, LesImagesSuiventLaFenetreRedimensionnee) {
    ouvre(800, 700);
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, planeur);
    width = 600;
    afficherEcran(monde);
    EXPECT_EQ(compare(planeur, 120, 140), "");
    width = 800;
    afficherEcran(monde);
    EXPECT_EQ(compare(planeur, 160, 140), "");
}

// Each frame paints again only the rows that changed since the one before, and must still be
// the whole picture.
TEST_F(Ecran, ChaqueImageEstEntiereApresUnChangementPartiel) {
    ouvre(600, 700);
    dessineLesEtapes(600, 700, [this] {
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < surface->h; ++y)
            for (int x = 0; x < surface->w; ++x)
                pixels.push_back(pixel(x, y));
        return pixels;
    });
}

TEST(InitSDL2, OuvreLaFenetreTitreeRedimensionnableEtSignaleUnRenduManquant) {
    CaptureStderr();
    initSDL2();
    const std::string erreur = GetCapturedStderr();
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Jeu de la vie : monde délimité");
    int largeur = 0, hauteur = 0;
    SDL_GetWindowSize(window, &largeur, &hauteur);
    EXPECT_EQ(largeur, 600);
    EXPECT_EQ(hauteur, 700);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    // SDL's dummy video driver has no accelerated renderer: the failure is reported, and the
    // program draws nothing but keeps going.
    EXPECT_EQ(renderer, nullptr);
    EXPECT_EQ(erreur.rfind("Erreur d'initialisation de la SDL : ", 0), 0u) << erreur;
    Grille grille;
    afficherEcran(mondeDepuisLignes(grille, {"O"}));
    destroySDL2();
    window = nullptr;
}

} // namespace
