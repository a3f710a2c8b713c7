// The real program as a user meets it: started with a level file or a pattern in a real window
// on a private Xvfb display, driven with real key presses, clicks and a resize, then closed. The
// trace, the exit status and the tiles on screenshots are checked; the command-line refusals,
// --help and --version are checked on the bare binary.
#include "desktop.h"
#include "dossier_de_test.h"
#include "fenetre_e2e.h"
#include "grille_de_test.h"
#include "image_attendue.h"
#include "regles_de_reference.h"
#include "scratch_files.h"
#include "window_identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

// The window's title and the trace, spelled out as the user reads them.
const std::string titre = "Jeu de la vie : monde délimité";

const Lignes planeur = {".O.", "..O", "OOO"};
const Lignes pulsar = {
    "..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O", "O....O.O....O",
    "..OOO...OOO..", ".............", "..OOO...OOO..", "O....O.O....O", "O....O.O....O",
    "O....O.O....O", ".............", "..OOO...OOO..",
};

// A level file read plainly, apart from the program's loader: whitespace-separated integers,
// the side first, then every cell row by row (0 and 1 only in the examples); and the trace the
// loader writes for it: each number with the row and column of the cell the next one fills, all
// but the number that completes the grid.
struct NiveauLu {
    Lignes monde;
    std::string trace;
};

NiveauLu litNiveau(const std::string& chemin) {
    std::ifstream fichier(chemin);
    int n = 0;
    fichier >> n;
    NiveauLu lu{mondeMort(n), std::to_string(n) + " (0, 0)\n"};
    for (int i = 0; i < n * n; ++i) {
        int valeur = 0;
        fichier >> valeur;
        lu.monde[static_cast<std::size_t>(i / n)][static_cast<std::size_t>(i % n)] =
            valeur == 1 ? 'O' : '.';
        if (i + 1 < n * n)
            lu.trace += std::to_string(valeur) + " (" + std::to_string((i + 1) / n) + ", " +
                        std::to_string((i + 1) % n) + ")\n";
    }
    return lu;
}

// The part of the screen that the window covers.
e2e::Image fenetreSeule(const e2e::Image& ecran, Point origine, int largeur, int hauteur) {
    e2e::Image image;
    image.width = largeur;
    image.height = hauteur;
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
            image.pixels.push_back(ecran.at(origine.x + x, origine.y + y));
    return image;
}

// Live cells on screen: tiles whose centre is black, for a world of side `n` in a 600 x 700
// window.
int tuilesNoires(const e2e::Image& image, Point origine, int n) {
    const int cw = 600 / n, ch = 700 / n;
    int noires = 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            noires += image.at(origine.x + x * cw + cw / 2 - 1, origine.y + y * ch + ch / 2 - 1) ==
                      couleurVivanteAttendue;
    return noires;
}

class BoutEnBout : public e2e::DesktopTest {
  protected:
    // The renderer may replace the first window by one that suits it, so the window is looked
    // for once the event loop runs, which comes after that.
    unsigned long attendsFenetre(e2e::Process& p) {
        EXPECT_TRUE(e2e::waitForOutput(p, "window event\n")) << p.err;
        return waitForWindow(titre);
    }

    Point origine(unsigned long fenetre) { return origineFenetre(xdisplay, fenetre); }

    // Waits until the window shows `monde` in cells of `largeur` x `hauteur` pixels; the last
    // screenshot is returned for keeping.
    e2e::Image attendsEcran(unsigned long fenetre, const Lignes& monde, int largeur, int hauteur) {
        const Point o = origine(fenetre);
        const ImageAttendue attendue = imageAttendue(monde, largeur, hauteur);
        const auto compare = [&](const e2e::Image& i) {
            return compareTuiles(pixelsDeLaFenetre(i, o), attendue);
        };
        auto image = waitForScreen([&](const e2e::Image& i) { return compare(i).empty(); });
        EXPECT_EQ(compare(image), "");
        return image;
    }

    void ferme(e2e::Process& p, unsigned long fenetre) {
        closeWindow(fenetre);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0);
    }
};

// A desktop ties the window to the program's menu entry by its class, and shows the icon it
// carries: the one the install ships for a task bar.
TEST_F(BoutEnBout, LaFenetrePorteLeNomDeSonEntreeDeMenuEtSonIcone) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    auto& p = track(e2e::spawn({BOUNDED_LIFE, "10"}, displayName));
    const unsigned long fenetre = attendsFenetre(p);
    ASSERT_NE(fenetre, 0u);
    const e2e::WindowIdentity identite = e2e::windowIdentity(xdisplay, fenetre);
    EXPECT_EQ(identite.windowClass, "life.gameoflife.BoundedLife");
    EXPECT_EQ(identite.iconWidth, 48);
    EXPECT_EQ(e2e::iconMismatches(identite, BOUNDED_LIFE_ICON_48), 0);
    ferme(p, fenetre);

    // A class the user gives through SDL's own variable is kept.
    auto& nomme = track(e2e::spawn({BOUNDED_LIFE, "10"}, displayName, "",
                                   {"SDL_VIDEO_X11_WMCLASS=choisi-par-l-utilisateur"}));
    const unsigned long renommee = attendsFenetre(nomme);
    ASSERT_NE(renommee, 0u);
    EXPECT_EQ(e2e::windowIdentity(xdisplay, renommee).windowClass, "choisi-par-l-utilisateur");
    ferme(nomme, renommee);
}

TEST_F(BoutEnBout, JoueUnNiveauAuClavierALaSourisEtRedimensionne) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    const std::string niveau = cheminExemple("gosper-gun.txt");
    auto& programme = track(e2e::spawn({BOUNDED_LIFE, "40", niveau}, displayName));
    const unsigned long fenetre = attendsFenetre(programme);
    ASSERT_NE(fenetre, 0u) << programme.err;

    // The level read here plainly is what the screen must show, and the rules written out
    // plainly give each generation; cells are 15 x 17 pixels.
    const NiveauLu niveauLu = litNiveau(niveau);
    Lignes monde = niveauLu.monde;
    attendsEcran(fenetre, monde, 15, 17);

    // The keyboard follows the pointer on a display without a window manager.
    ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(fenetre), "300", "690"}));
    ASSERT_TRUE(xdotool({"key", "--delay", "30", "--repeat", "30", "Right"}));
    ASSERT_TRUE(attendsOccurrences(programme, "goo calcul!\n", 30));
    for (int g = 0; g < 30; ++g)
        monde = generationDeReference(monde);
    keep(fenetreSeule(attendsEcran(fenetre, monde, 15, 17), origine(fenetre), 600, 700),
         "bounded-life");

    // (45, 40) lies on cell (3, 2).
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", std::to_string(fenetre), "45", "40", "click", "1"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "Appui :45 40\n"));
    monde[2][3] = monde[2][3] == 'O' ? '.' : 'O';
    attendsEcran(fenetre, monde, 15, 17);

    ASSERT_TRUE(xdotool({"key", "a"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "une touche est tapee\n"));

    ASSERT_TRUE(xdotool({"windowsize", std::to_string(fenetre), "800", "700"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "Size : 800700\n"));
    attendsEcran(fenetre, monde, 20, 17);

    ASSERT_TRUE(xdotool({"key", "c"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "charge niveau.txt...\n"));
    attendsEcran(fenetre, mondeMort(40), 20, 17);

    ferme(programme, fenetre);
    std::string attendu = niveauLu.trace;
    for (int g = 0; g < 30; ++g)
        attendu += "goo calcul!\n";
    attendu += "Appui :45 40\nune touche est tapee\nSize : 800700\ncharge niveau.txt...\n"
               "appui sur la croix\non quitte\n";
    EXPECT_EQ(sansLignesDeFenetre(programme.out), attendu);
    EXPECT_EQ(programme.err, "");
}

// A file named alone brings the world: a level its declared side, a pattern the smallest world
// of at least 20 that holds it with a margin, the pattern in its centre.
TEST_F(BoutEnBout, DemarreDUnFichierSeulDansLeMondeQuIlApporte) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    struct Cas {
        const char* fichier;
        Lignes monde;
        std::string debutSortie;
        const char* capture; // name of the kept screenshot, if any
    };
    const Cas cas[] = {
        {"pulsar.rle", placeDans(20, 3, 3, pulsar),
         "Motif RLE chargé : 13 × 13, 48 cellules vivantes\n", "bounded-life-rle"},
        {"acorn.cells", placeDans(20, 6, 8, {".O.....", "...O...", "OO..OOO"}),
         "Motif texte brut chargé : 7 × 3, 7 cellules vivantes\n", nullptr},
        {"glider.txt", placeDans(20, 1, 1, planeur), "20 (0, 0)\n0 (0, 1)\n", nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        auto& programme = track(e2e::spawn({BOUNDED_LIFE, cheminExemple(c.fichier)}, displayName));
        const unsigned long fenetre = attendsFenetre(programme);
        ASSERT_NE(fenetre, 0u) << programme.err;
        const auto image = attendsEcran(fenetre, c.monde, 30, 35);
        if (c.capture != nullptr)
            keep(fenetreSeule(image, origine(fenetre), 600, 700), c.capture);
        ferme(programme, fenetre);
        EXPECT_EQ(programme.out.rfind(c.debutSortie, 0), 0u) << programme.out;
        EXPECT_EQ(programme.err, "");
    }
}

// A world of 250 cells a side in the 600 x 700 window has cells of 2 pixels, which the grid lines
// leave without a tile: the window shows its blue ground alone, and the loaded line says which
// window shows the cells. Resized to that, the window shows them.
TEST_F(BoutEnBout, UnMondeQueLaFenetreNeMontrePasDitQuelleFenetreLeMontre) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    auto& programme =
        track(e2e::spawn({BOUNDED_LIFE, "250", cheminExemple("glider.rle")}, displayName));
    const unsigned long fenetre = attendsFenetre(programme);
    ASSERT_NE(fenetre, 0u) << programme.err;
    const std::string charge = "Motif RLE chargé : 3 × 3, 5 cellules vivantes ; agrandissez la "
                               "fenêtre à au moins 750 × 750 pixels pour voir les cellules\n";
    EXPECT_EQ(programme.out.rfind(charge, 0), 0u) << programme.out;
    const Lignes monde = placeDans(250, 123, 123, planeur);
    attendsEcran(fenetre, mondeMort(250), 2, 2);
    ASSERT_TRUE(xdotool({"windowsize", std::to_string(fenetre), "750", "750"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "Size : 750750\n"));
    attendsEcran(fenetre, monde, 3, 3);
    ferme(programme, fenetre);
    EXPECT_EQ(programme.err, "");
}

// The gun (36 cells), centred in a 60 x 60 world, has sent its first glider (5 cells) after 30
// generations and is back in its first phase.
TEST_F(BoutEnBout, LeCanonDeGosperLanceSonPremierPlaneurEn30Generations) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    auto& programme =
        track(e2e::spawn({BOUNDED_LIFE, "60", cheminExemple("gosper-gun.rle")}, displayName));
    const unsigned long fenetre = attendsFenetre(programme);
    ASSERT_NE(fenetre, 0u) << programme.err;
    const Point o = origine(fenetre);
    const auto avant =
        waitForScreen([&](const e2e::Image& i) { return tuilesNoires(i, o, 60) == 36; });
    EXPECT_EQ(tuilesNoires(avant, o, 60), 36);

    ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(fenetre), "300", "690"}));
    ASSERT_TRUE(xdotool({"key", "--delay", "30", "--repeat", "30", "Right"}));
    ASSERT_TRUE(attendsOccurrences(programme, "goo calcul!\n", 30));
    const auto apres =
        waitForScreen([&](const e2e::Image& i) { return tuilesNoires(i, o, 60) == 41; });
    EXPECT_EQ(tuilesNoires(apres, o, 60), 41);

    ferme(programme, fenetre);
    EXPECT_EQ(programme.out.rfind("Motif RLE chargé : 36 × 9, 36 cellules vivantes\n", 0), 0u)
        << programme.out;
    EXPECT_EQ(occurrences(programme.out, "goo calcul!\n"), 30u);
    EXPECT_EQ(programme.err, "");
}

// Each source hands the file to the program under another name. The shell gets the program as
// $0, then the file, a scratch name for a FIFO, and the arguments that go before the name.
struct Source {
    const char* nom;
    const char* script;
};
const Source sources[] = {
    {"regular file", R"(f=$1; shift 2; exec "$0" "$@" "$f")"},
    {"pipe", R"(f=$1; shift 2; cat "$f" | exec "$0" "$@" /dev/fd/3 3<&0 </dev/null)"},
    {"FIFO", R"(f=$1; F=$2; shift 2; mkfifo "$F" && { cat "$f" > "$F" & exec "$0" "$@" "$F"; })"},
    {"/dev/stdin", R"(f=$1; shift 2; cat "$f" | exec "$0" "$@" /dev/stdin)"},
};

// A file read through a pipe, a FIFO or /dev/stdin is read once, before the window opens, and
// gives exactly what the regular file gives: the same trace, the same world on screen.
TEST_F(BoutEnBout, UnFichierParTubeFifoOuEntreeStandardSeChargeCommeLeFichierOrdinaire) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    struct Forme {
        const char* nom;
        std::vector<std::string> avant;
        std::string fichier;
        Lignes monde;
    };
    const Forme formes[] = {
        {"size and level",
         {"40"},
         cheminExemple("gosper-gun.txt"),
         litNiveau(cheminExemple("gosper-gun.txt")).monde},
        {"level alone", {}, cheminExemple("glider.txt"), placeDans(20, 1, 1, planeur)},
        {"size and pattern", {"30"}, cheminExemple("glider.rle"), placeDans(30, 13, 13, planeur)},
        {"pattern alone", {}, cheminExemple("pulsar.rle"), placeDans(20, 3, 3, pulsar)},
    };
    const auto dossier = scratch::makeDir("bounded-life-sources");
    ASSERT_FALSE(dossier.empty());
    for (const auto& forme : formes) {
        const int n = static_cast<int>(forme.monde.size());
        std::string traceFichier;
        for (const auto& source : sources) {
            SCOPED_TRACE(std::string(forme.nom) + ", " + source.nom);
            const std::string fifo = (dossier / "fifo").string();
            std::filesystem::remove(fifo);
            std::vector<std::string> argv = {"/bin/sh",    "-c",          source.script,
                                             BOUNDED_LIFE, forme.fichier, fifo};
            argv.insert(argv.end(), forme.avant.begin(), forme.avant.end());
            auto& programme = track(e2e::spawn(argv, displayName));
            const unsigned long fenetre = attendsFenetre(programme);
            ASSERT_NE(fenetre, 0u) << programme.err;
            attendsEcran(fenetre, forme.monde, 600 / n, 700 / n);
            const std::string trace = programme.out.substr(0, programme.out.find("window event\n"));
            if (traceFichier.empty())
                traceFichier = trace;
            EXPECT_FALSE(trace.empty());
            EXPECT_EQ(trace, traceFichier);
            ferme(programme, fenetre);
            EXPECT_EQ(programme.err, "");
        }
    }
    std::filesystem::remove_all(dossier);
}

TEST(LigneDeCommande, RepondAAideEtVersionSurLaSortieStandard) {
    const struct {
        const char* option;
        std::vector<std::string> extraits;
    } cas[] = {
        {"--help",
         {"Usage : bounded-life", "de 1 à 4096", "flèche droite", "RLE", "texte brut", "Life 1.05",
          "Life 1.06"}},
        {"--version", {"bounded-life " GOL_VERSION "\n"}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.option);
        auto programme = e2e::spawn({BOUNDED_LIFE, c.option}, ":no-display");
        ASSERT_TRUE(e2e::waitForExit(programme));
        EXPECT_EQ(e2e::exitCode(programme), 0);
        EXPECT_EQ(programme.err, "");
        for (const auto& extrait : c.extraits)
            EXPECT_NE(programme.out.find(extrait), std::string::npos) << programme.out;
    }
}

// The examples' folder that --help names holds them, from the build tree as once installed.
TEST(LigneDeCommande, AideNommeLeDossierQuiTientLesExemples) {
    auto programme = e2e::spawn({BOUNDED_LIFE, "--help"}, ":no-display");
    ASSERT_TRUE(e2e::waitForExit(programme));
    const std::string entete = "Motifs d'exemple : ";
    const auto debut = programme.out.find(entete);
    ASSERT_NE(debut, std::string::npos) << programme.out;
    const std::string dossier = programme.out.substr(debut + entete.size());
    ASSERT_EQ(dossier.back(), '\n');
    EXPECT_TRUE(
        std::filesystem::is_regular_file(dossier.substr(0, dossier.size() - 1) + "/glider.rle"))
        << dossier;
}

// A file alone that gives no world ends the program before any window, as a bad size does. The
// messages are spelled out as the user reads them.
TEST(LigneDeCommande, RefuseAvecLeStatut2UnFichierSeulQuiNeDonneAucunMonde) {
    const auto dossier = scratch::makeDir("bounded-life-seul");
    ASSERT_FALSE(dossier.empty());
    const struct {
        const char* nom;
        const char* contenu;
        std::string erreur;
    } cas[] = {
        {"count.rle", "x = 2, y = 1\n0o!\n",
         "bounded-life: motif '" + (dossier / "count.rle").string() +
             "' refusé, ligne 2 : compte « 0 » invalide, il vaut au moins 1\n"},
        // The refusal docs/bad-input.md quotes.
        {"hash.cells", "O#\n",
         "bounded-life: motif '" + (dossier / "hash.cells").string() +
             "' refusé, ligne 1 : caractère « # » inattendu\n"},
        {"huge.txt", "5000\n",
         "bounded-life: le niveau '" + (dossier / "huge.txt").string() +
             "' déclare la taille « 5000 » ; il faut un entier de 1 à 4096\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        std::ofstream(dossier / c.nom) << c.contenu;
        auto programme = e2e::spawn({BOUNDED_LIFE, (dossier / c.nom).string()}, ":no-display");
        ASSERT_TRUE(e2e::waitForExit(programme));
        EXPECT_EQ(e2e::exitCode(programme), 2);
        EXPECT_EQ(programme.out, "");
        EXPECT_EQ(programme.err, c.erreur);
    }
    std::filesystem::remove_all(dossier);
}

} // namespace
