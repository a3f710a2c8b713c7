// Every kind of bad input the real program can meet, one row each: bad command lines, bad level
// files, and the ways a session can be cut short. Each row is run against the real binary in a
// real window and checked for its message, the stream it goes to, the exit status and the world
// that is kept on screen. The README's "Bad input" section lists the same rows.
#include "desktop.h"
#include "grille_de_test.h"
#include "messages.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string titre = titreFenetre;
constexpr auto fond = e2e::rgb(0, 16, 158);
constexpr auto blanc = e2e::rgb(255, 255, 255);
constexpr auto noir = e2e::rgb(0, 0, 0);

// "@" in an expected text stands for the row's level file (or folder).
std::string avecChemin(std::string texte, const std::string& chemin) {
    for (auto i = texte.find('@'); i != std::string::npos; i = texte.find('@', i + chemin.size()))
        texte.replace(i, 1, chemin);
    return texte;
}

std::string tailleRefusee(const std::string& argument) {
    char texte[256];
    std::snprintf(texte, sizeof texte, msgTailleInvalide, argument.c_str(), 1, 4096);
    return texte;
}

// The trace without the lines whose number depends on how many frames the window system asked
// for: "window event" and the report of each odd cell at every redraw.
std::string sansLignesDeFenetre(const std::string& texte) {
    std::istringstream lignes(texte);
    std::string resultat;
    for (std::string l; std::getline(lignes, l);)
        if (l != "window event" && l.rfind("Problème valeur", 0) != 0)
            resultat += l + "\n";
    return resultat;
}

// The colour each cell's tile must have: white for 0, black for 1, and for any other value the
// colour of the tile drawn just before it (columns first), the ground for the very first.
std::vector<std::uint32_t> couleursAttendues(const std::vector<std::vector<std::int32_t>>& monde) {
    std::vector<std::uint32_t> couleurs;
    std::uint32_t courante = fond;
    for (const auto& colonne : monde)
        for (const auto valeur : colonne) {
            if (valeur == 0)
                courante = blanc;
            else if (valeur == 1)
                courante = noir;
            couleurs.push_back(courante);
        }
    return couleurs;
}

// Compares each tile's centre and its two grid lines in the 600 x 700 window at `ox, oy`.
std::string compareEcran(const e2e::Image& image, int ox, int oy,
                         const std::vector<std::vector<std::int32_t>>& monde) {
    const int n = static_cast<int>(monde.size());
    const int cw = 600 / n, ch = 700 / n;
    const auto couleurs = couleursAttendues(monde);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const std::uint32_t attendue = couleurs[static_cast<std::size_t>(x * n + y)];
            const std::pair<int, int> points[] = {{x * cw + cw / 2, y * ch + ch / 2},
                                                  {x * cw + cw - 1, y * ch + ch / 2},
                                                  {x * cw + cw / 2, y * ch + ch - 1}};
            for (int i = 0; i < 3; ++i) {
                const auto lu = image.at(ox + points[i].first, oy + points[i].second);
                if (lu != (i == 0 ? attendue : fond))
                    return "cell (" + std::to_string(x) + ", " + std::to_string(y) + ") point " +
                           std::to_string(i) + " has colour " + std::to_string(lu);
            }
        }
    return "";
}

// A world given as rows of '.', 'O' or a number in brackets for any other value, turned into
// monde[x][y].
std::vector<std::vector<std::int32_t>> mondeDe(const Lignes& lignes) {
    const auto n = lignes.size();
    std::vector<std::vector<std::int32_t>> monde(n, std::vector<std::int32_t>(n, 0));
    for (std::size_t y = 0; y < n; ++y)
        for (std::size_t x = 0; x < n; ++x)
            monde[x][y] = lignes[y][x] == 'O' ? 1 : 0;
    return monde;
}

bool attendsOccurrences(e2e::Process& p, const std::string& motif, std::size_t nombre) {
    for (int attente = 0; attente < 10000; attente += 10) {
        e2e::drain(p);
        std::size_t n = 0;
        for (auto i = p.out.find(motif); i != std::string::npos; i = p.out.find(motif, i + 1))
            ++n;
        if (n >= nombre)
            return true;
        e2e::sleepMs(10);
    }
    return false;
}

Lignes mort(int n) {
    return Lignes(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(n), '.'));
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
        const auto chemin = (dossier / nom).string();
        std::ofstream(chemin, std::ios::binary) << contenu;
        return chemin;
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
        auto* d = static_cast<Display*>(xdisplay);
        Window enfant;
        XTranslateCoordinates(d, fenetre, DefaultRootWindow(d), 0, 0, &ox, &oy, &enfant);
        return fenetre;
    }

    void montre(unsigned long fenetre, const std::vector<std::vector<std::int32_t>>& monde) {
        int ox = 0, oy = 0;
        auto* d = static_cast<Display*>(xdisplay);
        Window enfant;
        XTranslateCoordinates(d, fenetre, DefaultRootWindow(d), 0, 0, &ox, &oy, &enfant);
        const auto image = waitForScreen(
            [&](const e2e::Image& i) { return compareEcran(i, ox, oy, monde).empty(); });
        EXPECT_EQ(compareEcran(image, ox, oy, monde), "");
    }

    fs::path dossier;
};

// A refused size ends the program at once with status 2, before any window.
TEST_F(EntreesInvalides, RefusedSizesEndWithStatus2AndNoWindow) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    const auto niveau = ecris("glider.txt", "3\n0 1 0\n0 0 1\n1 1 1\n");
    const std::vector<std::vector<std::string>> refus = {
        {"0"},          {"-5"},          {"4097"},     {"99999999999999999999"}, {"0", niveau},
        {"-3", niveau}, {"abc", niveau}, {"", niveau}, {"12abc", niveau},
    };
    for (const auto& arguments : refus) {
        SCOPED_TRACE("'" + arguments.front() + "', " + std::to_string(arguments.size()) +
                     " argument(s)");
        auto& p = lance(arguments);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 2) << p.err;
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(p.err, tailleRefusee(arguments.front()));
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
    std::vector<std::vector<std::int32_t>> monde;
    std::vector<std::string> valeursSignalees; // "Problème valeur" lines each redraw writes
};

std::vector<std::vector<std::int32_t>> avecValeurs(Lignes lignes,
                                                   std::vector<std::array<int, 3>> valeurs) {
    auto monde = mondeDe(lignes);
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

std::vector<Cas> casContinues() {
    const Lignes clignotant = {".O.", ".O.", ".O."};
    return {
        {"three arguments: none is used",
         {"10", "a", "b"},
         "",
         "",
         "bounded-life: plus de deux arguments, aucun n'est lu : '10' 'a' 'b'\n",
         mondeDe(mort(20)),
         {}},
        {"size with a missing file",
         {"5", "@/absent.txt"},
         "",
         "",
         "bounded-life: impossible d'ouvrir '@/absent.txt' : fichier ou dossier introuvable\n",
         mondeDe(mort(20)),
         {}},
        {"a folder as the level file",
         {"5", "@"},
         "",
         "",
         "bounded-life: impossible de lire '@' : c'est un dossier\n",
         mondeDe(mort(20)),
         {}},
        {"empty file", {"3", "@"}, "", "", "", mondeDe(mort(20)), {}},
        {"only the size", {"3", "@"}, "3\n", "3 (0, 0)\n", "", mondeDe(mort(3)), {}},
        {"a size that differs from the argument",
         {"3", "@"},
         "4\n1 1 1 1\n1 1 1 1\n1 1 1 1\n1 1 1 1\n",
         "PROBLEME DE DIMENSION\n",
         "",
         mondeDe(mort(20)),
         {}},
        {"a letter among the cells",
         {"3", "@"},
         "3\n1 1 x 1\n",
         "3 (0, 0)\n1 (0, 1)\n1 (0, 2)\n",
         "bounded-life: @:2:5: « x » n'est pas un entier de 32 bits ; la lecture s'arrête là\n",
         mondeDe({"OO.", "...", "..."}),
         {}},
        {"an integer beyond 32 bits",
         {"3", "@"},
         "3\n1 4294967296 1\n",
         "3 (0, 0)\n1 (0, 1)\n",
         "bounded-life: @:2:3: « 4294967296 » n'est pas un entier de 32 bits ; la lecture s'arrête "
         "là\n",
         mondeDe({"O..", "...", "..."}),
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
         mondeDe({"O..", "...", "..."}),
         {}},
        {"values after the grid",
         {"2", "@"},
         "2\n1 0\n0 1\n1 1 1 1\n",
         "2 (0, 0)\n1 (0, 1)\n0 (1, 0)\n0 (1, 1)\n",
         "",
         mondeDe({"O.", ".O"}),
         {}},
        {"CRLF line ends",
         {"3", "@"},
         "3\r\n0 1 0\r\n0 1 0\r\n0 1 0\r\n",
         trace3,
         "",
         mondeDe(clignotant),
         {}},
        {"no final line feed",
         {"3", "@"},
         "3\n0 1 0\n0 1 0\n0 1 0",
         trace3,
         "",
         mondeDe(clignotant),
         {}},
    };
}

TEST_F(EntreesInvalides, BadLevelsAndArgumentsKeepTheProgramRunning) {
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
TEST_F(EntreesInvalides, TenMegabytesOfRandomBytesGiveOneShortLine) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    const auto chemin = ecris("bruit.bin", aleatoire(10 << 20));
    auto& p = lance({"3", chemin});
    int ox = 0, oy = 0;
    const unsigned long fenetre = attendsFenetre(p, ox, oy);
    ASSERT_NE(fenetre, 0u) << p.err;
    const auto toutMort = [&](const e2e::Image& image) {
        bool blancVu = false;
        for (int y = 0; y < 700; y += 3)
            for (int x = 0; x < 600; x += 3) {
                const auto lu = image.at(ox + x, oy + y);
                if (lu == noir)
                    return false;
                blancVu = blancVu || lu == blanc;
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
TEST_F(EntreesInvalides, AnUnreadableFileIsNamedAndTheWorldStaysDead) {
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
    int ox = 0, oy = 0;
    const unsigned long fenetre = attendsFenetre(p, ox, oy);
    ASSERT_NE(fenetre, 0u) << p.err;
    montre(fenetre, mondeDe(mort(20)));
    closeWindow(fenetre);
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(p.err, "bounded-life: impossible d'ouvrir '" + chemin + "' : permission refusée\n");
}

// However the session ends, the program goes through its normal shutdown: the quit trace, status
// 0, nothing on standard error.
TEST_F(EntreesInvalides, ClosingWhileAKeyIsHeldAndSignalsEndNormally) {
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
        const std::string sortie = sansLignesDeFenetre(p.out);
        ASSERT_GE(sortie.size(), attendu.size()) << sortie;
        EXPECT_EQ(sortie.substr(sortie.size() - attendu.size()), attendu) << sortie;
        EXPECT_EQ(p.err, "");
    }
}

} // namespace
