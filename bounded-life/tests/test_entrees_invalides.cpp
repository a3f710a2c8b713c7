// Every kind of bad input the real program can meet, one row each: bad command lines, bad level
// files, and the ways a session can be cut short. Each row is run against the real binary in a
// real window and checked for its message, the stream it goes to, the exit status and the world
// that is kept on screen. docs/bad-input.md lists the same rows.
#include "desktop.h"
#include "fenetre_e2e.h"
#include "grille_de_test.h"
#include "gzip_de_test.h"
#include "image_attendue.h"
#include "messages.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string titre = titreFenetre;

// "@" in an expected text stands for the row's level file (or folder).
std::string avecChemin(std::string texte, const std::string& chemin) {
    for (auto i = texte.find('@'); i != std::string::npos; i = texte.find('@', i + chemin.size()))
        texte.replace(i, 1, chemin);
    return texte;
}

class EntreesInvalides : public e2e::DesktopTest {
  protected:
    void SetUp() override {
        dossier = scratch::makeDir("bounded-life-mauvais");
        ASSERT_FALSE(dossier.empty());
        // SDL turns SIGINT into a quit event only when it finds the signal's default action; a
        // shell that ran the tests in the background would otherwise hand it down ignored.
        std::signal(SIGINT, SIG_DFL);
    }
    void TearDown() override {
        e2e::DesktopTest::TearDown();
        fs::permissions(dossier, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dossier);
    }

    std::string ecris(const std::string& nom, const std::string& contenu) {
        const auto chemin = dossier / nom;
        scratch::writeFile(chemin, contenu);
        return chemin.string();
    }

    e2e::Process& lance(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& avant = {}) {
        std::vector<std::string> argv = avant;
        argv.push_back(BOUNDED_LIFE);
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return track(e2e::spawn(argv, displayName));
    }

    // Waits for the window once the event loop runs and returns it with its top-left corner.
    unsigned long attendsFenetre(e2e::Process& p, int& ox, int& oy) {
        EXPECT_TRUE(e2e::waitForOutput(p, "window event\n")) << p.err;
        const unsigned long fenetre = waitForWindow(titre);
        const Point origine = origineFenetre(xdisplay, fenetre);
        ox = origine.x;
        oy = origine.y;
        return fenetre;
    }

    // Standard error is a pipe here, so a refused file is also shown in a message box; the
    // program goes on once the box is closed.
    void fermeBoiteDeRefus() {
        const unsigned long boite = waitForWindow(titreBoiteRefus);
        ASSERT_NE(boite, 0u) << "no message box";
        closeWindow(boite);
    }

    // Waits until the 600 x 700 window shows `monde`.
    void montre(unsigned long fenetre, const Cellules& monde) {
        const Point origine = origineFenetre(xdisplay, fenetre);
        const int n = static_cast<int>(monde.size());
        const ImageAttendue attendue = imageAttendue(monde, 600 / n, 700 / n);
        const auto compare = [&](const e2e::Image& i) {
            return compareTuiles(pixelsDeLaFenetre(i, origine), attendue);
        };
        const auto image = waitForScreen([&](const e2e::Image& i) { return compare(i).empty(); });
        EXPECT_EQ(compare(image), "");
    }

    fs::path dossier;
};

// A refused size ends the program at once with status 2, before any window.
TEST_F(EntreesInvalides, UneTailleRefuseeFinitAvecLeStatut2SansFenetre) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    const auto niveau = ecris("glider.txt", "3\n0 1 0\n0 0 1\n1 1 1\n");
    const std::vector<std::vector<std::string>> refus = {
        {"0"},
        {"-5"},
        {"4097"},
        {"99999999999"},
        {"99999999999999999999"},
        {"0", niveau},
        {"-3", niveau},
        {"abc", niveau},
        {"", niveau},
        {"12abc", niveau},
        {"20x", niveau},
        {"99999999999", niveau},
        {"--help", niveau},
    };
    for (const auto& arguments : refus) {
        SCOPED_TRACE("'" + arguments.front() + "', " + std::to_string(arguments.size()) +
                     " argument(s)");
        auto& p = lance(arguments);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 2) << p.err;
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(p.err, "bounded-life: taille de monde '" + arguments.front() +
                             "' invalide : il faut un entier de 1 à 4096\n");
    }
}

// Rows where the program carries on: the message, then the world the window shows, then a normal
// end when the window is closed.
struct Cas {
    const char* nom;
    std::vector<std::string> arguments; // "@" is the level file
    std::string contenu;                // of the level file
    std::string sortie;                 // standard output before the close
    std::string erreur;                 // standard error ("@" is the level file)
    Cellules monde;
    std::vector<std::string> valeursSignalees; // "Problème valeur" lines each redraw writes
};

Cellules avecValeurs(const Lignes& lignes, std::vector<std::array<int, 3>> valeurs) {
    Cellules monde = cellulesDe(lignes);
    for (const auto& [x, y, v] : valeurs)
        monde[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = v;
    return monde;
}

std::string aleatoire(std::size_t taille) {
    std::mt19937 generateur(20240501);
    std::string octets(taille, '\0');
    for (auto& c : octets)
        c = static_cast<char>(generateur() & 0xFF);
    return octets;
}

const std::string trace3 =
    "3 (0, 0)\n0 (0, 1)\n1 (0, 2)\n0 (1, 0)\n0 (1, 1)\n1 (1, 2)\n0 (2, 0)\n0 (2, 1)\n1 (2, 2)\n";

// A Macrocell tree of level 63 whose every node is its four quarters the same: one live 2 × 1
// cell pair at the bottom, a universe of 2^63 cells a side filled with copies at the top, refused
// on the line of level 13, the first wider than the largest world.
std::string arbreMacrocellDouble() {
    std::string arbre = "[M2]\n#R B3/S23\n**$\n";
    for (int niveau = 4; niveau <= 63; ++niveau) {
        const std::string quart = std::to_string(niveau - 3);
        arbre +=
            std::to_string(niveau) + " " + quart + " " + quart + " " + quart + " " + quart + "\n";
    }
    return arbre;
}

std::vector<Cas> casContinues() {
    const Lignes clignotant = {".O.", ".O.", ".O."};
    return {
        {"a size alone: a dead world of that size",
         {"10"},
         "",
         "",
         "",
         cellulesDe(mondeMort(10)),
         {}},
        {"three arguments: none is used",
         {"10", "a", "b"},
         "",
         "",
         "bounded-life: plus de deux arguments, aucun n'est lu : '10' 'a' 'b'\n",
         cellulesDe(mondeMort(20)),
         {}},
        {"size with a missing file",
         {"5", "@/absent.txt"},
         "",
         "",
         "bounded-life: impossible d'ouvrir '@/absent.txt' : fichier ou dossier introuvable\n",
         cellulesDe(mondeMort(20)),
         {}},
        {"a folder as the level file",
         {"5", "@"},
         "",
         "",
         "bounded-life: impossible de lire '@' : c'est un dossier\n",
         cellulesDe(mondeMort(20)),
         {}},
        {"empty file", {"3", "@"}, "", "", "", cellulesDe(mondeMort(20)), {}},
        {"only the size", {"3", "@"}, "3\n", "3 (0, 0)\n", "", cellulesDe(mondeMort(3)), {}},
        {"a size that differs from the argument",
         {"3", "@"},
         "4\n1 1 1 1\n1 1 1 1\n1 1 1 1\n1 1 1 1\n",
         "PROBLEME DE DIMENSION\n",
         "",
         cellulesDe(mondeMort(20)),
         {}},
        {"a letter among the cells",
         {"3", "@"},
         "3\n1 1 x 1\n",
         "3 (0, 0)\n1 (0, 1)\n1 (0, 2)\n",
         "bounded-life: @:2:5: « x » n'est pas un entier de 32 bits ; la lecture s'arrête là\n",
         cellulesDe({"OO.", "...", "..."}),
         {}},
        {"an integer beyond 32 bits",
         {"3", "@"},
         "3\n1 4294967296 1\n",
         "3 (0, 0)\n1 (0, 1)\n",
         "bounded-life: @:2:3: « 4294967296 » n'est pas un entier de 32 bits ; la lecture s'arrête "
         "là\n",
         cellulesDe({"O..", "...", "..."}),
         {}},
        {"negative and large cell values",
         {"3", "@"},
         "3\n-1 2147483647 0\n1 -2147483648 0\n0 0 1\n",
         "3 (0, 0)\n-1 (0, 1)\n2147483647 (0, 2)\n0 (1, 0)\n1 (1, 1)\n-2147483648 (1, 2)\n"
         "0 (2, 0)\n0 (2, 1)\n0 (2, 2)\n",
         "",
         avecValeurs({"...", "O..", "..O"}, {{0, 0, -1}, {1, 0, 2147483647}, {1, 1, INT32_MIN}}),
         {"Problème valeur tableau monde. 0; 0", "Problème valeur tableau monde. 1; 0",
          "Problème valeur tableau monde. 1; 1"}},
        {"a NUL byte in a number",
         {"3", "@"},
         std::string("3\n1 1\0 1\n", 9),
         "3 (0, 0)\n1 (0, 1)\n",
         "bounded-life: @:2:3: « 1\\x00 » n'est pas un entier de 32 bits ; la lecture s'arrête "
         "là\n",
         cellulesDe({"O..", "...", "..."}),
         {}},
        {"values after the grid",
         {"2", "@"},
         "2\n1 0\n0 1\n1 1 1 1\n",
         "2 (0, 0)\n1 (0, 1)\n0 (1, 0)\n0 (1, 1)\n",
         "",
         cellulesDe({"O.", ".O"}),
         {}},
        {"CRLF line ends",
         {"3", "@"},
         "3\r\n0 1 0\r\n0 1 0\r\n0 1 0\r\n",
         trace3,
         "",
         cellulesDe(clignotant),
         {}},
        {"no final line feed",
         {"3", "@"},
         "3\n0 1 0\n0 1 0\n0 1 0",
         trace3,
         "",
         cellulesDe(clignotant),
         {}},
        {"a gzip bomb",
         {"20", "@"},
         gzip_de_test::bombe(std::size_t{1} << 30),
         "",
         "bounded-life: '@' décompressé dépasse 201400320 octets, plus qu'aucun monde n'en "
         "demande ; il n'est pas lu\n",
         cellulesDe(mondeMort(20)),
         {}},
        {"a deep macrocell tree",
         {"20", "@"},
         arbreMacrocellDouble(),
         "",
         "bounded-life: motif '@' refusé, ligne 13 : le motif s'étend au-delà de 4096 × 4096 "
         "cellules\n",
         cellulesDe(mondeMort(20)),
         {}},
    };
}

TEST_F(EntreesInvalides, LesMauvaisNiveauxEtArgumentsLaissentLeProgrammeTourner) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    for (const auto& c : casContinues()) {
        SCOPED_TRACE(c.nom);
        // The folder stands for itself; a row with content gets its own file in it.
        std::string chemin = dossier.string();
        if (!c.contenu.empty() || std::string(c.nom) == "empty file")
            chemin = ecris("niveau.txt", c.contenu);
        std::vector<std::string> arguments;
        for (const auto& a : c.arguments)
            arguments.push_back(avecChemin(a, chemin));
        auto& p = lance(arguments);
        // Every row of two arguments that has a message refuses the file, in all or in part.
        if (c.arguments.size() == 2 && !c.erreur.empty())
            fermeBoiteDeRefus();
        int ox = 0, oy = 0;
        const unsigned long fenetre = attendsFenetre(p, ox, oy);
        ASSERT_NE(fenetre, 0u) << p.err;
        montre(fenetre, c.monde);
        closeWindow(fenetre);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(sansLignesDeFenetre(p.out), c.sortie + "appui sur la croix\non quitte\n");
        EXPECT_EQ(p.err, avecChemin(c.erreur, chemin));
        for (const auto& ligne : c.valeursSignalees)
            EXPECT_NE(p.out.find(ligne + "\n"), std::string::npos) << ligne;
        fs::remove(dossier / "niveau.txt");
    }
}

// Ten megabytes of noise: whichever reader takes the file, it is refused with one short line
// that names it, and the world stays all dead.
TEST_F(EntreesInvalides, DixMegaOctetsAuHasardDonnentUneLigneCourte) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    const auto chemin = ecris("bruit.bin", aleatoire(10 << 20));
    auto& p = lance({"3", chemin});
    fermeBoiteDeRefus();
    int ox = 0, oy = 0;
    const unsigned long fenetre = attendsFenetre(p, ox, oy);
    ASSERT_NE(fenetre, 0u) << p.err;
    const auto toutMort = [&](const e2e::Image& image) {
        bool blancVu = false;
        for (int y = 0; y < 700; y += 3)
            for (int x = 0; x < 600; x += 3) {
                const auto lu = image.at(ox + x, oy + y);
                if (lu == couleurVivanteAttendue)
                    return false;
                blancVu = blancVu || lu == couleurMorteAttendue;
            }
        return blancVu;
    };
    EXPECT_TRUE(toutMort(waitForScreen(toutMort)));
    closeWindow(fenetre);
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(sansLignesDeFenetre(p.out), "appui sur la croix\non quitte\n");
    EXPECT_EQ(p.err.rfind("bounded-life: ", 0), 0u) << p.err;
    EXPECT_NE(p.err.find(chemin), std::string::npos) << p.err;
    EXPECT_LT(p.err.size(), chemin.size() + 200) << "the bad bytes are shown cut short";
    ASSERT_FALSE(p.err.empty());
    EXPECT_EQ(p.err.find_first_of(std::string("\n\r\0", 3)), p.err.size() - 1)
        << "one line, ended by its line feed";
}

// Permission bits do not stop root, so as root the program is run as the unprivileged user
// "nobody", for whom they do.
TEST_F(EntreesInvalides, UnFichierIlisibleEstNommeEtLeMondeResteMort) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    std::vector<std::string> avant;
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "running as root without setpriv: permission bits cannot refuse a read";
        avant = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        fs::permissions(dossier,
                        fs::perms::all & ~fs::perms::others_write & ~fs::perms::group_write);
    }
    const auto chemin = ecris("secret.txt", "3\n1 1 1\n1 1 1\n1 1 1\n");
    fs::permissions(chemin, fs::perms::none);
    auto& p = lance({"3", chemin}, avant);
    fermeBoiteDeRefus();
    int ox = 0, oy = 0;
    const unsigned long fenetre = attendsFenetre(p, ox, oy);
    ASSERT_NE(fenetre, 0u) << p.err;
    montre(fenetre, cellulesDe(mondeMort(20)));
    closeWindow(fenetre);
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.err, "bounded-life: impossible d'ouvrir '" + chemin + "' : permission refusée\n");
}

// However the session ends, the program goes through its normal shutdown: the quit trace, status
// 0, nothing on standard error.
TEST_F(EntreesInvalides, FermerPendantQuUneToucheEstTenueOuParUnSignalFinitNormalement) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    struct Fin {
        const char* nom;
        int signal; // 0: close the window while Right is held
    };
    for (const Fin fin : {Fin{"window closed while Right is held", 0}, Fin{"SIGINT", SIGINT},
                          Fin{"SIGTERM", SIGTERM}}) {
        SCOPED_TRACE(fin.nom);
        auto& p = lance({"10"});
        int ox = 0, oy = 0;
        const unsigned long fenetre = attendsFenetre(p, ox, oy);
        ASSERT_NE(fenetre, 0u) << p.err;
        std::string attendu = "on quitte\n";
        if (fin.signal == 0) {
            ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(fenetre), "300", "300"}));
            ASSERT_TRUE(xdotool({"keydown", "Right"}));
            // The held key repeats: several generations before the close.
            ASSERT_TRUE(attendsOccurrences(p, "goo calcul!\n", 3)) << p.out;
            closeWindow(fenetre);
            attendu = "appui sur la croix\non quitte\n";
        } else {
            e2e::sendSignal(p, fin.signal);
        }
        ASSERT_TRUE(e2e::waitForExit(p));
        if (fin.signal == 0)
            xdotool({"keyup", "Right"});
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        std::string sortie = sansLignesDeFenetre(p.out);
        // Repeats of the held key queued behind the quit are still handled, as every queued
        // event is, so generations may follow the quit line.
        const std::string generation = "goo calcul!\n";
        while (fin.signal == 0 && sortie.ends_with(generation) &&
               sortie.rfind(generation) > sortie.rfind("on quitte\n"))
            sortie.resize(sortie.size() - generation.size());
        ASSERT_GE(sortie.size(), attendu.size()) << sortie;
        EXPECT_EQ(sortie.substr(sortie.size() - attendu.size()), attendu) << sortie;
        EXPECT_EQ(p.err, "");
    }
}

// A level full of values that are neither 0 nor 1 has every redraw report millions of cells,
// which takes seconds a frame even written to /dev/null: the close button, SIGINT and SIGTERM
// still end the session at once, through its normal shutdown.
TEST_F(EntreesInvalides, UnRapportDeMillionsDeCellulesNeRetientPasLaFin) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    constexpr int cote = 2048;
    std::string niveau = std::to_string(cote) + "\n";
    std::string rangee;
    for (int x = 0; x < cote; ++x)
        rangee += "-1 ";
    rangee.back() = '\n';
    for (int y = 0; y < cote; ++y)
        niveau += rangee;
    const std::string chemin = ecris("moins-un.txt", niveau);
    for (const int signal : {0, SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == 0 ? "window closed" : strsignal(signal));
        auto& p = track(e2e::spawn(
            {"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/null", BOUNDED_LIFE, chemin}, displayName));
        const unsigned long fenetre = waitForWindow(titre, 60000);
        ASSERT_NE(fenetre, 0u) << p.err;
        // Past the start-up, and into the reports of the first frames.
        ASSERT_TRUE(e2e::waitUntilCatching(p, SIGTERM, 60000));
        e2e::sleepMs(500);
        if (signal == 0)
            closeWindow(fenetre);
        else
            e2e::sendSignal(p, signal);
        ASSERT_TRUE(e2e::waitForExit(p, 2000)) << "still reporting";
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(p.err, "");
    }
}

void fermeFlux(e2e::Process& p) {
    close(p.outFd);
    close(p.errFd);
    p.outFd = p.errFd = -1;
}

std::string derniereLigne(const std::string& texte) {
    const std::string sansFin = texte.empty() ? texte : texte.substr(0, texte.size() - 1);
    const auto debut = sansFin.rfind('\n');
    return debut == std::string::npos ? sansFin : sansFin.substr(debut + 1);
}

// Without a usable display there would be no window to close: the program says so with SDL's
// reason and ends with status 1, whether DISPLAY is unset or names a display that is not there.
// A driver that draws nowhere runs only when SDL_VIDEODRIVER asks for it.
TEST(SansAffichage, FinitAvecLeStatut1SaufSiUnPiloteSansAffichageEstDemande) {
    const std::vector<std::vector<std::string>> sansEcran = {
        {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", BOUNDED_LIFE, "10"},
        {"/usr/bin/env", "-u", "WAYLAND_DISPLAY", BOUNDED_LIFE, "10"},
    };
    for (const auto& argv : sansEcran) {
        SCOPED_TRACE(argv[2] == "DISPLAY" ? "DISPLAY unset" : "DISPLAY names no display");
        auto p = e2e::spawn(argv, ":no-display");
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 1) << p.err;
        EXPECT_EQ(p.out, "");
        const std::string ligne = derniereLigne(p.err);
        const std::string debut = "Erreur d'initialisation de la SDL : ";
        EXPECT_EQ(ligne.rfind(debut, 0), 0u) << p.err;
        EXPECT_GT(ligne.size(), debut.size()) << "SDL's reason is given";
        fermeFlux(p);
    }
    // Asked for, the off-screen driver runs the program until it is told to stop (once started:
    // a signal that comes while it starts ends it at once).
    auto p = e2e::spawn({"/usr/bin/env", "SDL_VIDEODRIVER=offscreen", BOUNDED_LIFE, "10"},
                        ":no-display");
    ASSERT_TRUE(e2e::waitUntilCatching(p, SIGTERM));
    EXPECT_FALSE(e2e::waitForOutput(p, "on quitte\n", 300));
    e2e::sendSignal(p, SIGTERM);
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.out, "on quitte\n");
    fermeFlux(p);
}

// Without a display a refused file has no box to show it: the program ends at once with its
// message and status, waiting for nothing.
TEST(SansAffichage, UnFichierRefuseFinitAvecLeStatut2) {
    auto p = e2e::spawn({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", BOUNDED_LIFE,
                         "/absent/motif.rle"},
                        ":no-display");
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 2);
    EXPECT_EQ(p.err, "bounded-life: impossible d'ouvrir '/absent/motif.rle' : fichier ou dossier "
                     "introuvable\n");
    fermeFlux(p);
}

// A standard stream closed at start-up must not lend its number to the X connection, where
// the trace would be written into the protocol and the program would hang.
TEST_F(EntreesInvalides, DemarreEtFermeAvecUnFluxStandardFerme) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    for (const std::string fermeture : {"<&-", ">&-", "2>&-"}) {
        SCOPED_TRACE(fermeture);
        auto& p = lance({"10"}, {"/bin/sh", "-c", "exec \"$0\" \"$@\" " + fermeture});
        const unsigned long fenetre = waitForWindow(titre);
        ASSERT_NE(fenetre, 0u) << p.err;
        closeWindow(fenetre);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        if (fermeture != ">&-") {
            EXPECT_EQ(sansLignesDeFenetre(p.out), "appui sur la croix\non quitte\n");
        }
    }
}

// An X server of the test's own, which it can take away.
struct ServeurX {
    pid_t pid = -1;
    std::string nom;
};

ServeurX lanceServeurX() {
    int tube[2];
    if (pipe(tube) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(tube[0]);
        const int nul = open("/dev/null", O_WRONLY);
        dup2(nul, STDOUT_FILENO);
        dup2(nul, STDERR_FILENO);
        const std::string fd = std::to_string(tube[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(tube[1]);
    std::string numero;
    char c = 0;
    while (read(tube[0], &c, 1) == 1 && c != '\n')
        numero += c;
    close(tube[0]);
    if (numero.empty()) {
        waitpid(pid, nullptr, 0);
        return {};
    }
    return {pid, ":" + numero};
}

// When the X server goes away the program cannot go on, and its status says it did not end
// normally, on either renderer.
TEST(ServeurXPerdu, FinitAvecUnStatutNonNul) {
    const std::vector<std::vector<std::string>> chemins = {
        {"/usr/bin/env", BOUNDED_LIFE, "10"},
        {"/usr/bin/env", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0",
         BOUNDED_LIFE, "10"},
    };
    for (const auto& argv : chemins) {
        SCOPED_TRACE(argv.size() == 3 ? "default renderer" : "software renderer");
        const ServeurX serveur = lanceServeurX();
        if (serveur.pid < 0)
            GTEST_SKIP() << "Xvfb is not installed";
        auto p = e2e::spawn(argv, serveur.nom);
        const bool demarre = e2e::waitForOutput(p, "window event\n");
        kill(serveur.pid, SIGKILL);
        waitpid(serveur.pid, nullptr, 0);
        ASSERT_TRUE(demarre) << p.err;
        ASSERT_TRUE(e2e::waitForExit(p)) << "still running without its X server";
        ASSERT_TRUE(WIFEXITED(p.status)) << "ended by signal " << WTERMSIG(p.status);
        EXPECT_NE(WEXITSTATUS(p.status), 0);
        fermeFlux(p);
    }
}

// A window resized far beyond any screen (X allows 32767 pixels a side) is brought back to what
// the renderer can draw: the renderer never works beyond it, the window manager is told the
// bound, and the program goes on.
TEST_F(EntreesInvalides, UneFenetreEnormeEstRameneeACeQueLeRenduDessine) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    constexpr int coteMax = 8192;
    const std::vector<std::vector<std::string>> chemins = {
        {}, {"/usr/bin/env", "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}};
    for (const auto& avant : chemins) {
        SCOPED_TRACE(avant.empty() ? "default renderer" : "software renderer");
        auto& p = lance({"10"}, avant);
        int ox = 0, oy = 0;
        const unsigned long fenetre = attendsFenetre(p, ox, oy);
        ASSERT_NE(fenetre, 0u) << p.err;
        // Without a window manager nothing enforces the bound while a frame is being drawn, so
        // the window is resized once the program waits for events, as it does between them.
        montre(fenetre, cellulesDe(mondeMort(10)));
        ASSERT_TRUE(xdotool({"windowsize", std::to_string(fenetre), "32767", "32767"}));
        ASSERT_TRUE(e2e::waitForOutput(p, "Size : ")) << p.err;
        auto* d = static_cast<Display*>(xdisplay);
        // A program that crashed takes its window with it; asking about it must fail the test,
        // not end it.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        XWindowAttributes attributs{};
        for (int attente = 0; attente < 10000; attente += 20) {
            XGetWindowAttributes(d, fenetre, &attributs);
            if (attributs.width <= coteMax && attributs.height <= coteMax)
                break;
            e2e::sleepMs(20);
        }
        EXPECT_LE(attributs.width, coteMax);
        EXPECT_LE(attributs.height, coteMax);
        EXPECT_GT(attributs.width, 600);
        XSizeHints indications{};
        long fournies = 0;
        ASSERT_TRUE(XGetWMNormalHints(d, fenetre, &indications, &fournies));
        EXPECT_NE(indications.flags & PMaxSize, 0);
        EXPECT_EQ(indications.max_width, attributs.width);
        EXPECT_EQ(indications.max_height, attributs.height);
        ASSERT_TRUE(
            xdotool({"mousemove", "--window", std::to_string(fenetre), "45", "40", "click", "1"}));
        ASSERT_TRUE(e2e::waitForOutput(p, "Appui :45 40\n")) << p.err;
        closeWindow(fenetre);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(p.out.find("Size : 3276732767"), std::string::npos);
        EXPECT_NE(p.out.find("Size : " + std::to_string(attributs.width) +
                             std::to_string(attributs.height) + "\n"),
                  std::string::npos)
            << p.out;
        EXPECT_EQ(p.err, "");
    }
}

// The program with standard error on a terminal of its own (a pseudo-terminal), standard
// output thrown away; what it writes on the terminal is kept once it has ended.
struct SurTerminal {
    pid_t pid = -1;
    int maitre = -1;
};

SurTerminal lanceSurTerminal(const std::vector<std::string>& arguments,
                             const std::string& affichage) {
    const int maitre = posix_openpt(O_RDWR | O_NOCTTY);
    if (maitre < 0 || grantpt(maitre) != 0 || unlockpt(maitre) != 0)
        return {};
    const std::string esclave = ptsname(maitre);
    const pid_t pid = fork();
    if (pid == 0) {
        const int terminal = open(esclave.c_str(), O_RDWR | O_NOCTTY);
        const int nul = open("/dev/null", O_WRONLY);
        dup2(terminal, STDERR_FILENO);
        dup2(nul, STDOUT_FILENO);
        setenv("DISPLAY", affichage.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return {pid, maitre};
}

// Started from the desktop, standard error goes nowhere the user sees: a refused file is then
// also shown in a message box, and the program ends once the box is closed. On a terminal the
// message is enough, and the program ends at once.
TEST_F(EntreesInvalides, UnFichierRefuseSAfficheDansUneBoiteQuandLErreurStandardNEstPasUnTerminal) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    const auto zero = ecris("zero.txt", "0\n");
    const auto archive = ecris("glider.zip", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10));
    const auto generations = ecris("brain.rle", "x = 3, y = 1, rule = /2/3\n3o!\n");
    const auto frontiere = ecris("marks.rle", "#C\nx = 2, y = 1, rule = LifeHistory\nAF!\n");
    struct Refus {
        const char* nom;
        std::string fichier, erreur;
    };
    const Refus cas[] = {
        {"a name that is neither a number nor a file", "absent.rle",
         "bounded-life: impossible d'ouvrir 'absent.rle' : fichier ou dossier introuvable\n"},
        {"a folder", dossier.string(),
         "bounded-life: impossible de lire '" + dossier.string() + "' : c'est un dossier\n"},
        {"a level of side 0", zero,
         "bounded-life: le niveau '" + zero +
             "' déclare la taille « 0 » ; il faut un entier de 1 à 4096\n"},
        {"a ZIP archive", archive,
         "bounded-life: motif '" + archive +
             "' refusé, c'est une archive ZIP : ce programme n'ouvre pas les archives, extrayez-en "
             "le motif\n"},
        {"a Generations pattern", generations,
         "bounded-life: motif '" + generations +
             "' refusé, ligne 1 : règle « /2/3 » refusée : un motif Generations à 3 états, où une "
             "cellule met plusieurs générations à mourir ; seul le jeu de la vie (B3/S23) est "
             "lu\n"},
        {"LifeHistory's state 6", frontiere,
         "bounded-life: motif '" + frontiere +
             "' refusé, ligne 3 : état 6 (« F ») refusé, il change l'évolution du motif sous la "
             "règle « LifeHistory » ; ses états 0 à 5 seuls se lisent comme le jeu de la vie\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        auto& p = lance({c.fichier});
        const unsigned long boite = waitForWindow(titreBoiteRefus);
        ASSERT_NE(boite, 0u) << p.err;
        // The box holds the program until it is closed.
        e2e::drain(p);
        EXPECT_EQ(p.status, -1);
        closeWindow(boite);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 2);
        EXPECT_EQ(p.err, c.erreur);
        EXPECT_EQ(p.out, "");

        const SurTerminal t = lanceSurTerminal({BOUNDED_LIFE, c.fichier}, displayName);
        ASSERT_GE(t.pid, 0);
        int statut = -1;
        for (int attente = 0; attente < 10000 && waitpid(t.pid, &statut, WNOHANG) == 0;
             attente += 10)
            e2e::sleepMs(10);
        if (!WIFEXITED(statut)) {
            kill(t.pid, SIGKILL);
            waitpid(t.pid, &statut, 0);
        }
        char lu[512] = {};
        const ssize_t n = read(t.maitre, lu, sizeof lu - 1);
        close(t.maitre);
        ASSERT_TRUE(WIFEXITED(statut)) << "held by a box on a terminal";
        EXPECT_EQ(WEXITSTATUS(statut), 2);
        // The terminal turns each line feed into CR LF.
        std::string attendu = c.erreur;
        attendu.insert(attendu.size() - 1, "\r");
        EXPECT_EQ(std::string(lu, n > 0 ? static_cast<std::size_t>(n) : 0), attendu);
    }
}

} // namespace
