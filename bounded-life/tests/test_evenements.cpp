// Real SDL events handed to the event handler: the trace line each one writes, and what it does
// to the world, the window size, the run flag and the screen.
#include "affichage.h"
#include "evenements.h"
#include "evenements_de_test.h"
#include "grille_de_test.h"
#include "image_attendue.h"
#include "scratch_files.h"
#include "surface_de_test.h"
#include "taille_fenetre.h"
#include "texture_tuiles.h"
#include "valeurs_inconnues.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// A 20 x 20 world with one mark per (x, y).
Lignes vingt(std::initializer_list<std::pair<int, int>> vivantes) {
    Lignes lignes(20, std::string(20, '.'));
    for (const auto& [x, y] : vivantes)
        lignes[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 'O';
    return lignes;
}

const Lignes blinker = vingt({{5, 6}, {6, 6}, {7, 6}});

class Evenements : public ::testing::Test {
  protected:
    static void remetsAZero() {
        running = 1;
        width = 600;
        height = 700;
    }
    void TearDown() override { remetsAZero(); }
};

TEST_F(Evenements, TraceChaqueEvenementEtAgitSurLeMonde) {
    struct Cas {
        const char* nom;
        SDL_Event event;
        int largeurAvant;
        const char* trace;
        Lignes monde;
        std::int32_t running, width, height;
    };
    const Cas cas[] = {
        {"quit", quitte(), 600, "on quitte\n", blinker, 0, 600, 700},
        {"resize", fenetre(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 700), 600,
         "window event\nSize : 800700\n", blinker, 1, 800, 700},
        {"close button", fenetre(SDL_WINDOWEVENT_CLOSE), 600, "window event\nappui sur la croix\n",
         blinker, 1, 600, 700},
        {"other window event", fenetre(SDL_WINDOWEVENT_FOCUS_GAINED), 600, "window event\n",
         blinker, 1, 600, 700},
        {"c clears", touche(SDL_KEYDOWN, SDLK_c), 600, "charge niveau.txt...\n", vingt({}), 1, 600,
         700},
        {"right arrow advances", touche(SDL_KEYDOWN, SDLK_RIGHT), 600, "goo calcul!\n",
         vingt({{6, 5}, {6, 6}, {6, 7}}), 1, 600, 700},
        {"held right arrow advances too", touche(SDL_KEYDOWN, SDLK_RIGHT, 1), 600, "goo calcul!\n",
         vingt({{6, 5}, {6, 6}, {6, 7}}), 1, 600, 700},
        {"another key", touche(SDL_KEYDOWN, SDLK_a), 600, "une touche est tapee\n", blinker, 1, 600,
         700},
        {"a modifier alone", touche(SDL_KEYDOWN, SDLK_LSHIFT), 600, "une touche est tapee\n",
         blinker, 1, 600, 700},
        {"key release", touche(SDL_KEYUP, SDLK_c), 600, "", blinker, 1, 600, 700},
        {"left click toggles", bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 45, 40), 600,
         "Appui :45 40\n", vingt({{5, 6}, {6, 6}, {7, 6}, {1, 1}}), 1, 600, 700},
        {"right click toggles", bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 179, 229), 600,
         "Appui :179 229\n", vingt({{6, 6}, {7, 6}}), 1, 600, 700},
        {"click past the last cell", bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 605, 10), 610,
         "Appui :605 10\n", blinker, 1, 610, 700},
        {"click with cells of no width", bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5), 10,
         "Appui :5 5\n", blinker, 1, 10, 700},
        {"button release", bouton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 45, 40), 600, "", blinker, 1,
         600, 700},
        {"pointer motion", mouvement(45, 40), 600, "", blinker, 1, 600, 700},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, blinker);
        width = c.largeurAvant;
        CaptureStdout();
        traiteEvenement(c.event, monde);
        EXPECT_EQ(GetCapturedStdout(), c.trace);
        EXPECT_EQ(lignesDuMonde(monde), c.monde);
        EXPECT_EQ(running, c.running);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        remetsAZero();
    }
}

// The loop redraws after every event; window events other than a resize or the close button
// have a redraw of their own first: its report is written at once, and the frame it asks for
// is drawn when the loop shows the frame the events call for.
TEST_F(Evenements, LesAutresEvenementsDeFenetreDessinentUneImage) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 600, 700, 32, SDL_PIXELFORMAT_XRGB8888);
    ASSERT_NE(surface, nullptr);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, blinker);
    monde[3][4] = 5;
    signaleCellulesModifiees();
    struct Cas {
        SDL_WindowEventID quoi;
        bool dessine;
    };
    const Cas cas[] = {{SDL_WINDOWEVENT_EXPOSED, true},
                       {SDL_WINDOWEVENT_SHOWN, true},
                       {SDL_WINDOWEVENT_SIZE_CHANGED, false},
                       {SDL_WINDOWEVENT_CLOSE, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(static_cast<int>(c.quoi));
        SDL_FillRect(surface, nullptr, 0x123456);
        CaptureStdout();
        traiteEvenement(fenetre(c.quoi, 600, 700), monde);
        montreImagePrevue(monde);
        const std::string trace = GetCapturedStdout();
        EXPECT_EQ(trace.find("Problème valeur tableau monde. 3; 4\n") != std::string::npos,
                  c.dessine)
            << trace;
        std::uint32_t coinGrille = 0, ligneDeGrille = 0;
        const auto* pixels = static_cast<const unsigned char*>(surface->pixels);
        std::memcpy(&coinGrille, pixels + 5 * 30 * 4 + 6 * 35 * surface->pitch, 4);
        std::memcpy(&ligneDeGrille, pixels + 29 * 4, 4);
        if (c.dessine) {
            EXPECT_EQ(coinGrille & 0xFFFFFF, 0x000000u); // live cell (5, 6)
            EXPECT_EQ(ligneDeGrille & 0xFFFFFF, 0x00109Eu);
        } else {
            EXPECT_EQ(coinGrille & 0xFFFFFF, 0x123456u);
        }
    }
    fermeFenetreDeTest();
    SDL_FreeSurface(surface);
}

// Each redraw reports the cells that are neither dead nor live as the world holds them then: a
// click that toggles one of them to 0 drops it from the next report, a clear drops them all.
TEST_F(Evenements, LeRapportSuitLeMondeAuFilDesClicsEtDesEffacements) {
    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, blinker);
    monde[1][1] = 2;
    monde[4][4] = 7;
    signaleCellulesModifiees();
    CaptureStdout();
    prevoisImage(monde, false);
    traiteEvenement(bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 45, 40), monde);
    prevoisImage(monde, false);
    traiteEvenement(mouvement(45, 40), monde);
    prevoisImage(monde, false);
    traiteEvenement(touche(SDL_KEYDOWN, SDLK_c), monde);
    prevoisImage(monde, false);
    EXPECT_EQ(GetCapturedStdout(), "Problème valeur tableau monde. 1; 1\n"
                                   "Problème valeur tableau monde. 4; 4\n"
                                   "Appui :45 40\n"
                                   "Problème valeur tableau monde. 4; 4\n"
                                   "Problème valeur tableau monde. 4; 4\n"
                                   "charge niveau.txt...\n");
}

// The frames SDL's dummy video driver saved in the working folder, one file per present.
std::vector<std::filesystem::path> imagesEnregistrees() {
    std::vector<std::filesystem::path> images;
    for (const auto& entree : std::filesystem::directory_iterator("."))
        if (entree.path().extension() == ".bmp")
            images.push_back(entree.path());
    return images;
}

// Real events pushed into SDL's own queue and taken by the loop's body: every one is handled
// and traced, each followed by what its redraw writes (twice for a window event of another
// kind), and the window gets one frame for them all, showing the world as the last event left
// it. A burst of pointer motion alone changes nothing on screen and costs no frame.
TEST(FileEvenements, UneSerieDEvenementsEcritChaqueTraceEtPresenteUneImage) {
    const auto dossier = scratch::makeDir("bounded-life-file");
    ASSERT_FALSE(dossier.empty());
    const auto avant = std::filesystem::current_path();
    std::filesystem::current_path(dossier);
    // Makes SDL's dummy driver save every frame it is given as a picture.
    setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("file", 0, 0, 600, 700, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    width = 600;
    height = 700;

    Grille grille;
    std::int32_t** monde = mondeDepuisLignes(grille, blinker);
    monde[3][4] = 5;
    signaleCellulesModifiees();
    std::vector<SDL_Event> file;
    for (int i = 0; i < 100; ++i)
        file.push_back(mouvement(i, 2 * i));
    file.push_back(touche(SDL_KEYDOWN, SDLK_a));
    file.push_back(fenetre(SDL_WINDOWEVENT_EXPOSED));
    file.push_back(bouton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 45, 40));
    file.push_back(bouton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 45, 40));
    file.push_back(touche(SDL_KEYDOWN, SDLK_RIGHT));
    file.push_back(touche(SDL_KEYUP, SDLK_RIGHT));
    for (auto& e : file)
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();

    const std::string rapport = "Problème valeur tableau monde. 3; 4\n";
    std::string attendu;
    for (int i = 0; i < 100; ++i)
        attendu += rapport;
    attendu += "une touche est tapee\n" + rapport;
    attendu += "window event\n" + rapport + rapport;
    attendu += "Appui :45 40\n" + rapport + rapport;
    attendu += "goo calcul!\n" + rapport + rapport;
    SDL_Event event;
    CaptureStdout();
    traiteEvenementsEnAttente(event, monde);
    EXPECT_EQ(GetCapturedStdout(), attendu);

    // The click woke cell (1, 1), alone, which dies with the step that turns the blinker.
    auto images = imagesEnregistrees();
    ASSERT_EQ(images.size(), 1u);
    SDL_Surface* image = SDL_LoadBMP(images.front().c_str());
    ASSERT_NE(image, nullptr) << SDL_GetError();
    SDL_Surface* lue = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_XRGB8888, 0);
    SDL_FreeSurface(image);
    ASSERT_NE(lue, nullptr) << SDL_GetError();
    // (3, 4) holds 5 and takes the colour of the dead tile above it.
    const Lignes vu = vingt({{6, 5}, {6, 6}, {6, 7}});
    EXPECT_EQ(compareImage([&](int x, int y) { return pixelDeSurface(lue, x, y); }, lue->w, lue->h,
                           imageAttendue(vu, 30, 35)),
              "");
    SDL_FreeSurface(lue);

    for (int i = 0; i < 50; ++i) {
        SDL_Event e = mouvement(i, i);
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    CaptureStdout();
    traiteEvenementsEnAttente(event, monde);
    std::string cinquante;
    for (int i = 0; i < 50; ++i)
        cinquante += rapport;
    EXPECT_EQ(GetCapturedStdout(), cinquante);
    EXPECT_EQ(imagesEnregistrees().size(), 1u);

    fermeFenetreDeTest();
    SDL_Quit();
    unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
    std::filesystem::current_path(avant);
    std::filesystem::remove_all(dossier);
}

// The report of millions of cells that are neither dead nor live is written whole and as it
// always is, unless the session is ending: a quit in the queue (the close button, or SIGTERM,
// which SDL turns into one), or one the loop has taken, cuts it at a line's end within moments,
// and the reports of the same pass after it are not written at all.
TEST(RapportDesValeurs, UneFinDemandeeCoupeUnLongRapportSinonEntier) {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::vector<Position> inconnues;
    std::string entier;
    for (int i = 0; i < 1 << 20; ++i) {
        inconnues.push_back({i / 4096, i % 4096});
        entier += "Problème valeur tableau monde. " + std::to_string(i / 4096) + "; " +
                  std::to_string(i % 4096) + "\n";
    }
    const std::vector<Position> une = {{3, 4}};
    const std::string rapportDeUne = "Problème valeur tableau monde. 3; 4\n";
    const struct {
        const char* nom;
        void (*fin)();
    } cas[] = {
        {"nothing asks to end", nullptr},
        {"a quit in the queue",
         [] {
             SDL_Event quitte{};
             quitte.type = SDL_QUIT;
             SDL_PushEvent(&quitte);
         }},
        {"SIGTERM, caught by SDL", [] { raise(SIGTERM); }},
        {"a quit the loop has taken",
         [] {
             SDL_Event quitte{};
             quitte.type = SDL_QUIT;
             traiteEvenement(quitte, nullptr);
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.fin != nullptr)
            c.fin();
        CaptureStdout();
        const bool whole = signaleValeursInconnues(inconnues);
        const bool suivant = signaleValeursInconnues(une);
        const std::string ecrit = GetCapturedStdout();
        if (c.fin == nullptr) {
            EXPECT_TRUE(whole);
            EXPECT_TRUE(suivant);
            EXPECT_TRUE(ecrit == entier + rapportDeUne) << ecrit.size() << " bytes";
        } else {
            EXPECT_FALSE(whole);
            EXPECT_FALSE(suivant) << "the next report of the pass was written";
            EXPECT_LT(ecrit.size(), entier.size());
            EXPECT_TRUE(ecrit.empty() || ecrit.ends_with('\n'));
            EXPECT_EQ(entier.compare(0, ecrit.size(), ecrit), 0) << "not the report's start";
        }
        running = 1;
        annonceFinDeSession(false);
        SDL_FlushEvent(SDL_QUIT);
        CaptureStdout();
        EXPECT_TRUE(signaleValeursInconnues(une)) << "once the session goes on";
        EXPECT_EQ(GetCapturedStdout(), rapportDeUne);
    }
    SDL_Quit();
}

} // namespace
