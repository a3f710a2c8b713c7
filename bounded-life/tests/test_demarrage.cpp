// The real program at the edges of its start-up and of its session, under Xvfb: the refusal box
// of a program started without a terminal (every signal that ends a program, Return and Escape,
// where it stands, what it leaves behind, with and without a window manager), a display that
// accepts the connection and never answers, a trace whose reader goes away, the video driver
// named by the user, and a window resized far on one side only.
#include "desktop.h"
#include "fenetre_e2e.h"
#include "grille_de_test.h"
#include "image_attendue.h"
#include "messages.h"
#include "pilote_video.h"
#include "scratch_files.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string titre = titreFenetre;

struct Rectangle {
    int x, y, largeur, hauteur;
};

Rectangle rectangleDe(void* xdisplay, unsigned long fenetre) {
    auto* d = static_cast<Display*>(xdisplay);
    XWindowAttributes attributs{};
    XGetWindowAttributes(d, fenetre, &attributs);
    const Point origine = origineFenetre(xdisplay, fenetre);
    return {origine.x, origine.y, attributs.width, attributs.height};
}

class Demarrage : public e2e::DesktopTest {
  protected:
    void SetUp() override {
        dossier = scratch::makeDir("bounded-life-demarrage");
        ASSERT_FALSE(dossier.empty());
        // A shell that ran the tests in the background would hand SIGINT down ignored, and the
        // program leaves an ignored signal alone.
        std::signal(SIGINT, SIG_DFL);
    }
    void TearDown() override {
        e2e::DesktopTest::TearDown();
        fs::remove_all(dossier);
    }

    e2e::Process& lance(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& env = {}) {
        std::vector<std::string> argv = {BOUNDED_LIFE};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return track(e2e::spawn(argv, displayName, "", env));
    }

    // Waits, a few seconds at most, until no window of the program is shown.
    ::testing::AssertionResult plusAucuneFenetre() {
        for (int attente = 0;; attente += 20) {
            const auto boites = windowsTitled(titreBoiteRefus);
            const auto fenetres = windowsTitled(titre);
            if (boites.empty() && fenetres.empty())
                return ::testing::AssertionSuccess();
            if (attente >= 3000)
                return ::testing::AssertionFailure()
                       << boites.size() << " box(es) and " << fenetres.size()
                       << " window(s) still shown after the program ended";
            e2e::sleepMs(20);
        }
    }

    fs::path dossier;
};

// A refused file, one that is read in part (the program goes on after the box) and one named
// alone (the program stops with status 2 after it).
struct Refus {
    const char* nom;
    std::vector<std::string> arguments; // "@" is a file that reads in part
    bool continue_;
};

const Refus refus[] = {
    {"a file read in part", {"3", "@"}, true},
    {"a missing file beside a size", {"20", "absent.txt"}, true},
    {"a missing file alone", {"absent.txt"}, false},
};

std::vector<std::string> avecFichier(const std::vector<std::string>& arguments,
                                     const fs::path& fichier) {
    std::vector<std::string> resultat;
    for (const auto& a : arguments)
        resultat.push_back(a == "@" ? fichier.string() : a);
    return resultat;
}

// While the box is up each signal that ends a program ends this one, at once: with the
// refusal's status where the program was going to stop anyway; otherwise as at any other time,
// with the quit that SIGINT and SIGTERM bring, or killed by SIGHUP, which the program leaves to
// its default. Nothing
// of the program is left on the screen, box included, with or without a window manager.
TEST_F(Demarrage, UnSignalFinitLeProgrammeEtSaBoiteDeRefus) {
    for (const bool gestionnaire : {false, true}) {
        SCOPED_TRACE(gestionnaire ? "with a window manager" : "without a window manager");
        startDisplay(1280, 1024);
        if (IsSkipped())
            return;
        if (gestionnaire)
            startWindowManager();
        if (IsSkipped())
            return;
        const fs::path partiel = dossier / "partiel.txt";
        scratch::writeFile(partiel, "3 0x1 1.5\n");
        for (const Refus& r : refus) {
            for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
                SCOPED_TRACE(std::string(r.nom) + ", " + strsignal(signal));
                auto& p = lance(avecFichier(r.arguments, partiel));
                ASSERT_NE(waitForWindow(titreBoiteRefus), 0u) << p.err;
                e2e::sendSignal(p, signal);
                ASSERT_TRUE(e2e::waitForExit(p, 3000)) << "held by its box";
                if (!r.continue_) {
                    EXPECT_EQ(e2e::exitCode(p), 2) << p.err;
                    EXPECT_EQ(p.out, "");
                } else if (signal == SIGHUP) {
                    ASSERT_TRUE(WIFSIGNALED(p.status));
                    EXPECT_EQ(WTERMSIG(p.status), SIGHUP);
                } else {
                    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
                    EXPECT_TRUE(p.out.ends_with(msgOnQuitte)) << p.out;
                }
                EXPECT_TRUE(plusAucuneFenetre());
            }
        }
        e2e::DesktopTest::TearDown();
    }
}

// One watch holds the ending signals from before SDL starts until the box is closed, so that no
// signal falls to SDL's handler while the box is up: sent at any moment of the start-up, from
// the display's connection to the box, SIGTERM and SIGINT end the program within moments, either
// killed by the signal or through the quit it brings. The moments are drawn from a seeded
// schedule across the start-up.
TEST_F(Demarrage, UnSignalAToutMomentDuDemarrageFinitLeProgramme) {
    startDisplay(1024, 768);
    if (IsSkipped())
        return;
    const fs::path partiel = dossier / "partiel.txt";
    scratch::writeFile(partiel, "3 0x1 1.5\n");
    std::mt19937 hasard(27);
    std::uniform_int_distribution<int> moment(40, 220);
    for (int essai = 0; essai < 48; ++essai) {
        const int signal = essai % 2 == 0 ? SIGTERM : SIGINT;
        const int ms = moment(hasard);
        SCOPED_TRACE(std::string(strsignal(signal)) + " at " + std::to_string(ms) + " ms");
        e2e::Process p = e2e::spawn({BOUNDED_LIFE, "3", partiel.string()}, displayName);
        e2e::sleepMs(ms);
        e2e::sendSignal(p, signal);
        ASSERT_TRUE(e2e::waitForExit(p, 3000)) << "held by its box";
        if (WIFSIGNALED(p.status)) {
            EXPECT_EQ(WTERMSIG(p.status), signal);
        } else {
            EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
            EXPECT_TRUE(p.out.ends_with(msgOnQuitte)) << p.out;
        }
        ASSERT_TRUE(plusAucuneFenetre());
    }
}

// A signal that the program was started to ignore (nohup, a job in the background) stays
// ignored while the program starts and while its box is up: the box stays, and the program
// goes on.
TEST_F(Demarrage, UnSignalIgnoreAuLancementLeResteDevantLaBoite) {
    startDisplay(1024, 768);
    if (IsSkipped())
        return;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::signal(signal, SIG_IGN);
        auto& p = lance({"absent.txt"});
        std::signal(signal, SIG_DFL);
        e2e::sendSignal(p, signal);
        const unsigned long boite = waitForWindow(titreBoiteRefus);
        ASSERT_NE(boite, 0u) << p.err;
        e2e::sendSignal(p, signal);
        e2e::sleepMs(300);
        EXPECT_EQ(windowsTitled(titreBoiteRefus).size(), 1u) << "the box was closed";
        EXPECT_EQ(waitpid(p.pid, &p.status, WNOHANG), 0) << "the program ended";
        closeWindow(boite);
        ASSERT_TRUE(e2e::waitForExit(p, 3000));
        EXPECT_EQ(e2e::exitCode(p), 2) << p.err;
    }
}

// The display's deadline runs only until the display has answered: a box the user reads for
// longer than that stays up, and the program waits for it; once it is closed, signals are
// handled as at any other time.
TEST_F(Demarrage, LaBoiteResteAuDelaDuDelaiDeLAffichage) {
    startDisplay(1024, 768);
    if (IsSkipped())
        return;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"absent.txt"}, std::vector<std::string>{"20", "absent.txt"}}) {
        SCOPED_TRACE(arguments.size() == 1 ? "a file alone" : "beside a size");
        auto& p = lance(arguments);
        const unsigned long boite = waitForWindow(titreBoiteRefus);
        ASSERT_NE(boite, 0u) << p.err;
        e2e::sleepMs((secondesPourLAffichage + 1) * 1000);
        ASSERT_EQ(windowsTitled(titreBoiteRefus).size(), 1u) << p.err;
        closeWindow(boite);
        if (arguments.size() == 1) {
            ASSERT_TRUE(e2e::waitForExit(p, 3000));
            EXPECT_EQ(e2e::exitCode(p), 2);
        } else {
            // The watch ends with the box: SIGTERM then brings the quit, as at any other time.
            ASSERT_NE(waitForWindow(titre), 0u);
            ASSERT_TRUE(e2e::waitUntilCatching(p, SIGTERM));
            e2e::sendSignal(p, SIGTERM);
            ASSERT_TRUE(e2e::waitForExit(p, 3000));
            EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
            EXPECT_TRUE(p.out.ends_with(msgOnQuitte)) << p.out;
        }
        EXPECT_EQ(p.err.find("ne répond pas"), std::string::npos) << p.err;
    }
}

// A program killed outright takes its box with it.
TEST_F(Demarrage, SIGKILLEmporteLaBoite) {
    startDisplay(1280, 1024);
    if (IsSkipped())
        return;
    for (const Refus& r : refus) {
        SCOPED_TRACE(r.nom);
        auto& p = lance(avecFichier(r.arguments, dossier / "absent-aussi.txt"));
        ASSERT_NE(waitForWindow(titreBoiteRefus), 0u) << p.err;
        e2e::sendSignal(p, SIGKILL);
        ASSERT_TRUE(e2e::waitForExit(p, 3000));
        EXPECT_TRUE(plusAucuneFenetre());
    }
}

// Return and Escape close the box as its button does; without a window manager the keys go to
// the window under the pointer, so the pointer is put on the box first.
TEST_F(Demarrage, EntreeEtEchapFermentLaBoite) {
    startDisplay(1280, 1024);
    if (IsSkipped())
        return;
    for (const std::string touche : {"Return", "Escape"}) {
        SCOPED_TRACE(touche);
        auto& p = lance({"absent.txt"});
        const unsigned long boite = waitForWindow(titreBoiteRefus);
        ASSERT_NE(boite, 0u) << p.err;
        ASSERT_TRUE(xdotool({"mousemove", "--window", std::to_string(boite), "10", "10"}));
        ASSERT_TRUE(xdotool({"key", touche}));
        ASSERT_TRUE(e2e::waitForExit(p, 3000));
        EXPECT_EQ(e2e::exitCode(p), 2);
        EXPECT_TRUE(plusAucuneFenetre());
    }
}

// The box stands wholly on the screen and over the middle of the window, however long the
// refused name: its text is wrapped to fit. Behind it the world is drawn already.
TEST_F(Demarrage, LaBoiteEstSurLEcranAuMilieuDeLaFenetreDevantLeMondeDessine) {
    const fs::path longNom =
        dossier / (std::string(120, 'n') + " avec des espaces " + std::string(80, 'm') + ".txt");
    for (const bool gestionnaire : {false, true}) {
        SCOPED_TRACE(gestionnaire ? "with a window manager" : "without a window manager");
        startDisplay(1024, 768);
        if (IsSkipped())
            return;
        if (gestionnaire)
            startWindowManager();
        if (IsSkipped())
            return;
        auto& p = lance({"10", longNom.string()});
        const unsigned long boite = waitForWindow(titreBoiteRefus);
        ASSERT_NE(boite, 0u) << p.err;
        const unsigned long fenetre = waitForWindow(titre);
        ASSERT_NE(fenetre, 0u) << p.err;
        const Rectangle b = rectangleDe(xdisplay, boite);
        const Rectangle f = rectangleDe(xdisplay, fenetre);
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.largeur, 1024);
        EXPECT_LE(b.y + b.hauteur, 768);
        EXPECT_LE(b.largeur, f.largeur) << "the text is wrapped";
        EXPECT_NEAR(b.x + b.largeur / 2, f.x + f.largeur / 2, 3) << "centred across the window";
        EXPECT_GE(b.y, f.y);
        EXPECT_LE(b.y + b.hauteur, f.y + f.hauteur);
        // A file refused beside a size leaves the dead world of 20 x 20 cells, of 30 x 35 pixels
        // in the 600 x 700 window: its first row of tiles lies above the box, white with the
        // ground's grid line between two tiles.
        ASSERT_GT(b.y - f.y, 35) << "no row of tiles above the box to look at";
        const auto dessine = [&](const e2e::Image& ecran) {
            const auto pixel = pixelsDeLaFenetre(ecran, {f.x, f.y});
            return pixel(14, 16) == couleurMorteAttendue && pixel(28, 16) == couleurFondAttendue &&
                   pixel(585, 16) == couleurMorteAttendue;
        };
        const auto ecran = waitForScreen(dessine, 3000);
        EXPECT_TRUE(dessine(ecran)) << "the world is not drawn behind the box";
        keep(ecran, gestionnaire ? "bounded-life-boite-de-refus-gestionnaire"
                                 : "bounded-life-boite-de-refus");
        closeWindow(boite);
        ASSERT_NE(waitForWindow(titre), 0u);
        closeWindow(fenetre);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        e2e::DesktopTest::TearDown();
    }
}

// A display that never answers is given up after a few seconds, with the message of no display,
// whether the program was to open its window (status 1) or only to show the box of a file
// refused alone (its status, 2); SIGINT and SIGTERM end a program still waiting for it, at
// once, as they end any program, unless the program was started to ignore them.
TEST(AffichageMuet, AbandonneApresQuelquesSecondesEtObeitAuxSignaux) {
    const e2e::SilentDisplay serveur;
    ASSERT_FALSE(serveur.name.empty()) << "no free display number for the silent server";
    const std::string muet =
        "Erreur d'initialisation de la SDL : l'affichage ne répond pas après 5 s\n";
    const struct {
        const char* nom;
        std::vector<std::string> argv;
        int statut;
        std::string erreur;
    } cas[] = {
        {"a window", {BOUNDED_LIFE, "10"}, 1, muet},
        {"the box of a file refused alone",
         {BOUNDED_LIFE, "absent.txt"},
         2,
         "bounded-life: impossible d'ouvrir 'absent.txt' : fichier ou dossier introuvable\n" +
             muet},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        {
            SCOPED_TRACE("no signal");
            const auto debut = std::chrono::steady_clock::now();
            auto p = e2e::spawn(c.argv, serveur.name);
            EXPECT_FALSE(e2e::waitForOutput(p, "window event", 2000)) << "answered by nobody";
            ASSERT_TRUE(e2e::waitForExit(p, 15000));
            EXPECT_GE(std::chrono::steady_clock::now() - debut,
                      std::chrono::seconds(secondesPourLAffichage));
            EXPECT_EQ(e2e::exitCode(p), c.statut);
            EXPECT_EQ(p.out, "");
            EXPECT_EQ(p.err, c.erreur);
        }
        for (const int signal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(strsignal(signal));
            auto p = e2e::spawn(c.argv, serveur.name);
            e2e::sleepMs(500);
            e2e::sendSignal(p, signal);
            ASSERT_TRUE(e2e::waitForExit(p, 2000))
                << "the signal did not end a program still starting";
            ASSERT_TRUE(WIFSIGNALED(p.status)) << p.err;
            EXPECT_EQ(WTERMSIG(p.status), signal);
        }
    }
    std::signal(SIGTERM, SIG_IGN);
    auto p = e2e::spawn({BOUNDED_LIFE, "10"}, serveur.name);
    std::signal(SIGTERM, SIG_DFL);
    e2e::sleepMs(500);
    e2e::sendSignal(p, SIGTERM);
    ASSERT_TRUE(e2e::waitForExit(p, 15000));
    EXPECT_EQ(e2e::exitCode(p), 1) << "an ignored SIGTERM ended the program";
}

// A trace whose reader goes away (`bounded-life 10 | head -1`) ends there; the session goes on:
// a click still toggles its cell, and the window still closes normally.
TEST_F(Demarrage, UnLecteurDeLaTraceQuiSEnVaLaisseLaSessionContinuer) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    auto& p = lance({"10"});
    ASSERT_TRUE(e2e::waitForOutput(p, "window event\n")) << p.err;
    const unsigned long fenetre = waitForWindow(titre);
    ASSERT_NE(fenetre, 0u);
    close(p.outFd);
    p.outFd = -1;
    for (int clic = 0; clic < 3; ++clic)
        ASSERT_TRUE(
            xdotool({"mousemove", "--window", std::to_string(fenetre), "90", "105", "click", "1"}));
    // Three clicks on cell (1, 1) of 60 x 70 pixels leave it live.
    const Point origine = origineFenetre(xdisplay, fenetre);
    const auto vivante = [&](const e2e::Image& ecran) {
        return pixelsDeLaFenetre(ecran, origine)(90, 105) == couleurVivanteAttendue;
    };
    EXPECT_TRUE(vivante(waitForScreen(vivante)));
    closeWindow(fenetre);
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0)
        << "ended by signal " << (WIFSIGNALED(p.status) ? WTERMSIG(p.status) : 0);
    EXPECT_EQ(p.err, "");
}

// SDL_VIDEODRIVER as users set it: a list, whose first driver that starts is taken, or empty,
// which names none.
TEST_F(Demarrage, SDLVideoDriverEnListeOuVide) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    for (const std::string valeur : {"x11,dummy", "absent,x11", ""}) {
        SCOPED_TRACE("SDL_VIDEODRIVER='" + valeur + "'");
        auto& p = lance({"10"}, {"SDL_VIDEODRIVER=" + valeur});
        const unsigned long fenetre = waitForWindow(titre);
        ASSERT_NE(fenetre, 0u) << p.err;
        closeWindow(fenetre);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(sansLignesDeFenetre(p.out), "appui sur la croix\non quitte\n");
    }
}

// A window resized far on one side only keeps the other as it was and brings the far one back
// to what the renderer draws; the program goes on, on either renderer.
TEST_F(Demarrage, UneFenetreEnormeDUnSeulCoteEstRamenee) {
    startDisplay(800, 800);
    if (IsSkipped())
        return;
    constexpr int coteMax = 8192;
    struct Cas {
        int largeur, hauteur;
        std::vector<std::string> env;
    };
    const std::vector<std::string> logiciel = {"SDL_RENDER_DRIVER=software",
                                               "SDL_FRAMEBUFFER_ACCELERATION=0"};
    for (const Cas& c : {Cas{32767, 700, {}}, Cas{700, 32767, {}}, Cas{32767, 700, logiciel}}) {
        SCOPED_TRACE(std::to_string(c.largeur) + " x " + std::to_string(c.hauteur) +
                     (c.env.empty() ? "" : ", software renderer"));
        auto& p = lance({"10"}, c.env);
        ASSERT_TRUE(e2e::waitForOutput(p, "window event\n")) << p.err;
        const unsigned long fenetre = waitForWindow(titre);
        ASSERT_NE(fenetre, 0u);
        ASSERT_TRUE(xdotool({"windowsize", std::to_string(fenetre), std::to_string(c.largeur),
                             std::to_string(c.hauteur)}));
        const int largeur = std::min(c.largeur, coteMax);
        const int hauteur = std::min(c.hauteur, coteMax);
        const std::string taille =
            "Size : " + std::to_string(largeur) + std::to_string(hauteur) + "\n";
        EXPECT_TRUE(e2e::waitForOutput(p, taille)) << p.err;
        Rectangle r{};
        for (int attente = 0; attente < 10000; attente += 20) {
            r = rectangleDe(xdisplay, fenetre);
            if (r.largeur == largeur && r.hauteur == hauteur)
                break;
            e2e::sleepMs(20);
        }
        EXPECT_EQ(r.largeur, largeur);
        EXPECT_EQ(r.hauteur, hauteur);
        ASSERT_TRUE(
            xdotool({"mousemove", "--window", std::to_string(fenetre), "45", "40", "click", "1"}));
        ASSERT_TRUE(e2e::waitForOutput(p, "Appui :45 40\n")) << p.err;
        closeWindow(fenetre);
        ASSERT_TRUE(e2e::waitForExit(p));
        EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
        EXPECT_EQ(p.out.find("Size : " + std::to_string(c.largeur) + std::to_string(c.hauteur)),
                  std::string::npos);
        EXPECT_EQ(p.err, "");
    }
}

} // namespace
