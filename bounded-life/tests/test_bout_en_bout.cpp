// The real program as a user meets it: started with a level file or a pattern in a real window
// on a private Xvfb display, driven with real key presses, clicks and a resize, then closed. The
// trace, the exit status and the tiles on screenshots are checked; the command-line refusals,
// --help and --version are checked on the bare binary.
#include "desktop.h"
#include "grille_de_test.h"
#include "messages.h"
#include "monde.h"
#include "motifs.h"
#include "niveau.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStdout;

const std::string titre = "Jeu de la vie : monde délimité";
constexpr auto fond = e2e::rgb(0, 16, 158);
constexpr auto blanc = e2e::rgb(255, 255, 255);
constexpr auto noir = e2e::rgb(0, 0, 0);

struct Point {
    int x, y;
};

// What the screen should show: the world, its side and the window size.
struct Vue {
    std::int32_t** monde;
    int n, largeur, hauteur;
};

// Checks, for every cell, the centre of its tile and both grid lines beside it; returns a
// description of the first pixel that differs, or nothing.
std::string compareEcran(const e2e::Image& image, Point origine, const Vue& vue) {
    const int cw = vue.largeur / vue.n, ch = vue.hauteur / vue.n;
    for (int x = 0; x < vue.n; ++x) {
        for (int y = 0; y < vue.n; ++y) {
            const Point points[] = {{x * cw + cw / 2 - 1, y * ch + ch / 2 - 1},
                                    {x * cw + cw - 1, y * ch + ch / 2},
                                    {x * cw + cw / 2, y * ch + ch - 2}};
            const std::uint32_t attendus[] = {vue.monde[x][y] == 1 ? noir : blanc, fond, fond};
            for (int i = 0; i < 3; ++i) {
                const auto lu = image.at(origine.x + points[i].x, origine.y + points[i].y);
                if (lu != attendus[i]) {
                    std::ostringstream texte;
                    texte << "cell (" << x << ", " << y << ") pixel (" << points[i].x << ", "
                          << points[i].y << ") is 0x" << std::hex << lu << ", expected 0x"
                          << attendus[i];
                    return texte.str();
                }
            }
        }
    }
    return "";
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

std::size_t occurrences(const std::string& texte, const std::string& motif) {
    std::size_t n = 0;
    for (auto i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1))
        ++n;
    return n;
}

bool attendsOccurrences(e2e::Process& p, const std::string& motif, std::size_t nombre) {
    for (int attente = 0; attente < 10000; attente += 10) {
        e2e::drain(p);
        if (occurrences(p.out, motif) >= nombre)
            return true;
        e2e::sleepMs(10);
    }
    return false;
}

std::string sansLignes(const std::string& texte, const std::string& ligne) {
    std::istringstream lignes(texte);
    std::string resultat;
    for (std::string l; std::getline(lignes, l);)
        if (l != ligne)
            resultat += l + "\n";
    return resultat;
}

// `motif`, drawn as rows of '.' and 'O', with its top-left corner at (gauche, haut) in an
// otherwise dead world of side `n`.
Lignes placeDans(int n, int gauche, int haut, const Lignes& motif) {
    Lignes monde(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '.'));
    for (std::size_t y = 0; y < motif.size(); ++y)
        monde[static_cast<std::size_t>(haut) + y].replace(static_cast<std::size_t>(gauche),
                                                          motif[y].size(), motif[y]);
    return monde;
}

// Live cells on screen: tiles whose centre is black, for a world of side `n` in a 600 x 700
// window.
int tuilesNoires(const e2e::Image& image, Point origine, int n) {
    const int cw = 600 / n, ch = 700 / n;
    int noires = 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            noires +=
                image.at(origine.x + x * cw + cw / 2 - 1, origine.y + y * ch + ch / 2 - 1) == noir;
    return noires;
}

template <typename... Valeurs> std::string formate(const char* modele, Valeurs... valeurs) {
    const int longueur = std::snprintf(nullptr, 0, modele, valeurs...);
    std::string texte(static_cast<std::size_t>(longueur), '\0');
    std::snprintf(texte.data(), texte.size() + 1, modele, valeurs...);
    return texte;
}

class BoundedLife : public e2e::DesktopTest {
  protected:
    // The renderer may replace the first window by one that suits it, so the window is looked
    // for once the event loop runs, which comes after that.
    unsigned long attendsFenetre(e2e::Process& p) {
        EXPECT_TRUE(e2e::waitForOutput(p, "window event\n")) << p.err;
        return waitForWindow(titre);
    }

    Point origine(unsigned long fenetre) {
        auto* d = static_cast<Display*>(xdisplay);
        int x = 0, y = 0;
        Window enfant;
        XTranslateCoordinates(d, fenetre, DefaultRootWindow(d), 0, 0, &x, &y, &enfant);
        return {x, y};
    }

    // Waits until the window shows `vue`; the last screenshot is returned for keeping.
    e2e::Image attendsEcran(unsigned long fenetre, const Vue& vue) {
        const Point o = origine(fenetre);
        auto image =
            waitForScreen([&](const e2e::Image& i) { return compareEcran(i, o, vue).empty(); });
        EXPECT_EQ(compareEcran(image, o, vue), "");
        return image;
    }

    void ferme(e2e::Process& p, unsigned long fenetre) {
        closeWindow(fenetre);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0);
    }
};

TEST_F(BoundedLife, PlaysALevelWithKeysClicksAndAResize) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    const std::string niveau = GOL_EXAMPLES_DIR "/gosper-gun.txt";
    auto& programme = track(e2e::spawn({BOUNDED_LIFE, "40", niveau}, displayName));
    const unsigned long fenetre = attendsFenetre(programme);
    ASSERT_NE(fenetre, 0u) << programme.err;

    // The same level, loaded here, is what the screen must show.
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, 40);
    CaptureStdout();
    chargeNiveauFichier(niveau.c_str(), monde, 40);
    const std::string traceNiveau = GetCapturedStdout();
    ASSERT_EQ(taille_monde_delimitee, 40);
    attendsEcran(fenetre, {monde, 40, 600, 700});

    // The keyboard follows the pointer on a display without a window manager.
    ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(fenetre), "300", "690"}));
    ASSERT_TRUE(xdotool({"key", "--delay", "30", "--repeat", "30", "Right"}));
    ASSERT_TRUE(attendsOccurrences(programme, "goo calcul!\n", 30));
    for (int g = 0; g < 30; ++g)
        reglesEvolutions(monde);
    keep(fenetreSeule(attendsEcran(fenetre, {monde, 40, 600, 700}), origine(fenetre), 600, 700),
         "bounded-life");

    // Cells are 15 x 17 pixels: (45, 40) lies on cell (3, 2).
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", std::to_string(fenetre), "45", "40", "click", "1"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "Appui :45 40\n"));
    monde[3][2] = 1 - monde[3][2];
    attendsEcran(fenetre, {monde, 40, 600, 700});

    ASSERT_TRUE(xdotool({"key", "a"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "une touche est tapee\n"));

    ASSERT_TRUE(xdotool({"windowsize", std::to_string(fenetre), "800", "700"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "Size : 800700\n"));
    attendsEcran(fenetre, {monde, 40, 800, 700});

    ASSERT_TRUE(xdotool({"key", "c"}));
    ASSERT_TRUE(e2e::waitForOutput(programme, "charge niveau.txt...\n"));
    initMonde(monde);
    attendsEcran(fenetre, {monde, 40, 800, 700});

    ferme(programme, fenetre);
    std::string attendu = traceNiveau;
    for (int g = 0; g < 30; ++g)
        attendu += "goo calcul!\n";
    attendu += "Appui :45 40\nune touche est tapee\nSize : 800700\ncharge niveau.txt...\n"
               "appui sur la croix\non quitte\n";
    EXPECT_EQ(sansLignes(programme.out, "window event"), attendu);
    EXPECT_EQ(programme.err, "");
}

// Without a level to fill it, the world starts all dead, whatever the command line.
TEST_F(BoundedLife, StartsOnADeadWorldWithoutALevel) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    const std::string absent = GOL_EXAMPLES_DIR "/absent.txt";
    struct Cas {
        std::vector<std::string> arguments;
        int n;
        std::string erreur;
    };
    const Cas cas[] = {
        {{"10"}, 10, ""},
        {{"10", "a", "b"},
         20,
         "bounded-life: plus de deux arguments, aucun n'est lu : '10' 'a' 'b'\n"},
        {{"30", absent},
         20,
         "bounded-life: impossible d'ouvrir '" + absent + "' : fichier ou dossier introuvable\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.arguments.front() + ", " + std::to_string(c.arguments.size()) +
                     " argument(s)");
        std::vector<std::string> argv = {BOUNDED_LIFE};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        auto& programme = track(e2e::spawn(argv, displayName));
        // A refused file is also shown in a message box, standard error being a pipe here.
        if (c.arguments.size() == 2) {
            const unsigned long boite = waitForWindow(titreBoiteRefus);
            ASSERT_NE(boite, 0u) << "no message box";
            closeWindow(boite);
        }
        const unsigned long fenetre = attendsFenetre(programme);
        ASSERT_NE(fenetre, 0u) << programme.err;
        Grille grille;
        attendsEcran(fenetre, {alloueMonde(grille, c.n), c.n, 600, 700});
        ferme(programme, fenetre);
        EXPECT_EQ(programme.err, c.erreur);
    }
}

// A file named alone brings the world: a level its declared side, a pattern the smallest world
// of at least 20 that holds it with a margin, the pattern in its centre.
TEST_F(BoundedLife, StartsFromAFileAloneInTheWorldItBrings) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    const Lignes pulsar = {
        "..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O", "O....O.O....O",
        "..OOO...OOO..", ".............", "..OOO...OOO..", "O....O.O....O", "O....O.O....O",
        "O....O.O....O", ".............", "..OOO...OOO..",
    };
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
        {"glider.txt", placeDans(20, 1, 1, {".O.", "..O", "OOO"}), "20 (0, 0)\n0 (0, 1)\n",
         nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        auto& programme = track(
            e2e::spawn({BOUNDED_LIFE, GOL_EXAMPLES_DIR "/" + std::string(c.fichier)}, displayName));
        const unsigned long fenetre = attendsFenetre(programme);
        ASSERT_NE(fenetre, 0u) << programme.err;
        Grille grille;
        const auto image =
            attendsEcran(fenetre, {mondeDepuisLignes(grille, c.monde), 20, 600, 700});
        if (c.capture != nullptr)
            keep(fenetreSeule(image, origine(fenetre), 600, 700), c.capture);
        ferme(programme, fenetre);
        EXPECT_EQ(programme.out.rfind(c.debutSortie, 0), 0u) << programme.out;
        EXPECT_EQ(programme.err, "");
    }
}

// The gun (36 cells), centred in a 60 x 60 world, has sent its first glider (5 cells) after 30
// generations and is back in its first phase.
TEST_F(BoundedLife, GosperGunSendsItsFirstGliderIn30Generations) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    auto& programme =
        track(e2e::spawn({BOUNDED_LIFE, "60", GOL_EXAMPLES_DIR "/gosper-gun.rle"}, displayName));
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

// The world the file gives, worked out here from the regular file with the program's own
// loaders, which the tests above check against the screen.
Lignes mondeAttendu(const std::string& fichier, std::int32_t taille, bool niveau) {
    Grille grille;
    std::int32_t** monde = alloueMonde(grille, std::max(taille, 20));
    taille_monde_delimitee = 20;
    if (niveau) {
        CaptureStdout();
        chargeNiveauFichier(fichier.c_str(), monde, taille);
        GetCapturedStdout();
    } else {
        const LectureMotif lecture = chargeMotif(fichier.c_str(), 4096);
        EXPECT_TRUE(lecture.motif) << lecture.erreur;
        EXPECT_EQ(placeMotif(monde, taille, *lecture.motif), "");
    }
    taille_monde_delimitee = taille;
    return lignesDuMonde(monde, taille);
}

// A file read through a pipe, a FIFO or /dev/stdin is read once, before the window opens, and
// gives exactly what the regular file gives: the same trace, the same world on screen.
TEST_F(BoundedLife, AFileFromAPipeAFifoOrStandardInputLoadsAsTheRegularFile) {
    startDisplay(1000, 800);
    if (IsSkipped())
        return;
    const std::string exemples = GOL_EXAMPLES_DIR "/";
    struct Forme {
        const char* nom;
        std::vector<std::string> avant;
        std::string fichier;
        std::int32_t taille;
        bool niveau;
    };
    const Forme formes[] = {
        {"size and level", {"40"}, exemples + "gosper-gun.txt", 40, true},
        {"level alone", {}, exemples + "glider.txt", 20, true},
        {"size and pattern", {"30"}, exemples + "glider.rle", 30, false},
        {"pattern alone", {}, exemples + "pulsar.rle", 20, false},
    };
    const auto dossier = scratch::makeDir("bounded-life-sources");
    ASSERT_FALSE(dossier.empty());
    for (const auto& forme : formes) {
        const Lignes lignes = mondeAttendu(forme.fichier, forme.taille, forme.niveau);
        Grille grille;
        std::int32_t** monde = mondeDepuisLignes(grille, lignes);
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
            attendsEcran(fenetre, {monde, forme.taille, 600, 700});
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

TEST(LigneDeCommande, AnswersHelpAndVersionOnStandardOutput) {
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

// A file alone that gives no world ends the program before any window, as a bad size does.
TEST(LigneDeCommande, RefusesAFileAloneThatGivesNoWorldWithStatus2) {
    const auto dossier = std::filesystem::path(::testing::TempDir()) / "bounded-life-seul";
    std::filesystem::create_directories(dossier);
    const struct {
        const char* nom;
        const char* contenu;
        std::string erreur;
    } cas[] = {
        {"count.rle", "x = 2, y = 1\n0o!\n",
         formate(msgMotifRefuse, (dossier / "count.rle").c_str(),
                 formate(msgRLECompteNul, 2, "0").c_str())},
        {"huge.txt", "5000\n",
         formate(msgNiveauTailleInvalide, (dossier / "huge.txt").c_str(), "5000", 1, 4096)},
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

// A refused size ends the program before it opens a window or touches SDL at all: an attempt
// would add SDL's complaint about the missing display to standard error.
TEST(LigneDeCommande, RefusesABadSizeWithStatus2) {
    const std::string glider = GOL_EXAMPLES_DIR "/glider.txt";
    const std::vector<std::vector<std::string>> refus = {
        {"0"},
        {"-5"},
        {"4097"},
        {"abc", glider},
        {"20x", glider},
        {"0", glider},
        {"99999999999", glider},
        {"--help", glider},
    };
    for (const auto& arguments : refus) {
        SCOPED_TRACE(arguments.front());
        std::vector<std::string> argv = {BOUNDED_LIFE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        auto programme = e2e::spawn(argv, ":no-display");
        ASSERT_TRUE(e2e::waitForExit(programme));
        EXPECT_EQ(e2e::exitCode(programme), 2);
        EXPECT_EQ(programme.out, "");
        EXPECT_EQ(programme.err, "bounded-life: taille de monde '" + arguments.front() +
                                     "' invalide : il faut un entier de 1 à 4096\n");
    }
}

} // namespace
