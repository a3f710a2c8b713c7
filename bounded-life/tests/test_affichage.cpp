// Frames drawn with SDL's software renderer into a surface, checked pixel by pixel: the ground
// in the grid lines, white and black tiles where the cells are, the report and the colour of
// cells that are neither dead nor live, and the window set-up.
#include "affichage.h"
#include "grille_de_test.h"
#include "messages.h"
#include "texture_tuiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

std::uint32_t rgb(const SDL_Color& c) {
    return static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b);
}

// A window-sized surface that the program's renderer draws into.
class Ecran : public ::testing::Test {
  protected:
    void ouvre(int largeur, int hauteur) {
        width = largeur;
        height = hauteur;
        surface = SDL_CreateRGBSurfaceWithFormat(0, largeur, hauteur, 32, SDL_PIXELFORMAT_XRGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void ferme() {
        libereTextureTuiles();
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        if (surface != nullptr)
            SDL_FreeSurface(surface);
        surface = nullptr;
        width = 600;
        height = 700;
    }
    void TearDown() override { ferme(); }

    std::uint32_t pixel(int x, int y) const {
        std::uint32_t valeur = 0;
        const auto* ligne = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
        std::memcpy(&valeur, ligne + x * 4, sizeof valeur);
        return valeur & 0xFFFFFF;
    }

    // Compares every pixel with a frame of cells `largeur` x `hauteur` whose tiles have the
    // colours of `tuiles` (one row of text per row of cells: 'O' black, '.' white, ' ' ground).
    // Returns a description of the first pixel that differs, or nothing.
    std::string compare(const Lignes& tuiles, int largeur, int hauteur) const {
        const auto n = static_cast<int>(tuiles.size());
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                const int cx = x / largeur, cy = y / hauteur;
                const bool dansTuile =
                    cx < n && cy < n && x % largeur < largeur - 2 && y % hauteur < hauteur - 2;
                const char c =
                    dansTuile ? tuiles[static_cast<std::size_t>(cy)][static_cast<std::size_t>(cx)]
                              : ' ';
                const auto attendu = rgb(c == 'O'   ? couleurVivante
                                         : c == '.' ? couleurMorte
                                                    : couleurFond);
                if (pixel(x, y) != attendu) {
                    std::ostringstream texte;
                    texte << std::hex << "pixel (" << std::dec << x << ", " << y << ") is 0x"
                          << std::hex << pixel(x, y) << ", expected 0x" << attendu;
                    return texte.str();
                }
            }
        }
        return "";
    }

    SDL_Surface* surface = nullptr;
};

const Lignes planeur = {".O...", "..O..", "OOO..", ".....", "....."};

TEST_F(Ecran, DrawsTilesWithGridLinesAtTheWindowSize) {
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
TEST_F(Ecran, DrawsOnlyGroundWhenCellsAreTooSmallForTiles) {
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
                ASSERT_EQ(pixel(x, y), rgb(couleurFond)) << "at " << x << ", " << y;
        ferme();
    }
}

// Drawing goes column by column, so a cell that is neither 0 nor 1 takes the colour of the cell
// above it, or of the bottom of the previous column, or the ground's for the very first cell.
TEST_F(Ecran, ReportsOtherValuesInDrawingOrderAndReusesTheColourBefore) {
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

TEST(InitSDL2, OpensTheTitledResizableWindowAndReportsAMissingRenderer) {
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
