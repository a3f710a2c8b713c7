// The real program on a Wayland desktop: Weston nested in Xvfb, the program run with DISPLAY
// unset. Its window must appear with the world drawn, though the compositor sends it nothing
// before its first frame; a click, the keys and the close button work as on X11. A refused file
// is shown in a box there too, which SDL has zenity draw.
#include "desktop.h"
#include "fenetre_e2e.h"
#include "grille_de_test.h"
#include "image_attendue.h"
#include "messages.h"
#include "window_identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class Wayland : public e2e::DesktopTest {};

// Where the window's content of `largeur` x `hauteur` pixels lies on the screen: found from its
// ground, whose colour nothing else on Weston's desktop has, and which draws the content's last
// column and row, the grid lines right of and below the last tiles.
bool origineDuContenu(const e2e::Image& ecran, int largeur, int hauteur, Point& origine) {
    int x1 = -1, y1 = -1;
    for (int y = 0; y < ecran.height; ++y)
        for (int x = 0; x < ecran.width; ++x)
            if (ecran.at(x, y) == couleurFondAttendue) {
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return false;
    origine = {x1 + 1 - largeur, y1 + 1 - hauteur};
    return true;
}

// The compositor ties the window to the program's menu entry by its app id.
TEST_F(Wayland, LaFenetrePorteLeNomDeSonEntreeDeMenu) {
    startDisplay(1280, 1024);
    if (IsSkipped())
        return;
    e2e::Weston weston;
    startWeston(weston, 1200, 1000);
    if (IsSkipped() || HasFatalFailure())
        return;
    auto& p = spawnOnWayland(weston, {BOUNDED_LIFE, "10"}, "", {e2e::waylandRequestLog});
    EXPECT_TRUE(e2e::waitForAppId(p, "life.gameoflife.BoundedLife"));
    e2e::sendSignal(p, SIGTERM);
    EXPECT_TRUE(e2e::waitForExit(p));
}

TEST_F(Wayland, LaFenetreApparaitEtRepondAuClicAuxTouchesEtALaFermeture) {
    startDisplay(1280, 1024);
    if (IsSkipped())
        return;
    e2e::Weston weston;
    startWeston(weston, 1200, 1000);
    if (IsSkipped() || HasFatalFailure())
        return;
    // Weston draws the pointer on its output: it is kept off the window while the screen is
    // compared, and on Weston's own window, which X gives the keys under the pointer.
    const auto pointeurDehors = [&] { return xdotool({"mousemove", "20", "500"}); };
    // The pointer goes to the output's corner before it moves to where it clicks: Weston's
    // pointer was seen to stand some way from X's on a loaded machine, and at the corner, where
    // both stop, they agree again. It enters the window before it clicks there.
    const auto clique = [&](int x, int y) {
        return xdotool({"mousemove", "0", "0"}) &&
               xdotool({"mousemove", std::to_string(x), std::to_string(y)}) &&
               xdotool({"click", "1"});
    };
    ASSERT_TRUE(pointeurDehors());
    auto& p = spawnOnWayland(weston, {BOUNDED_LIFE, "10"});
    ASSERT_TRUE(e2e::waitForOutput(p, "window event\n")) << p.err;
    // 600 x 700 pixels for 10 x 10 cells: 60 x 70 each.
    const ImageAttendue mort = imageAttendue(cellulesDe(mondeMort(10)), 60, 70);
    Point origine{};
    const auto montre = [&](const ImageAttendue& attendue) {
        return [&origine, attendue](const e2e::Image& ecran) {
            return origineDuContenu(ecran, 600, 700, origine) &&
                   compareTuiles(pixelsDeLaFenetre(ecran, origine), attendue).empty();
        };
    };
    const auto ecran = waitForScreen(montre(mort));
    keep(ecran, "bounded-life-wayland");
    ASSERT_TRUE(montre(mort)(ecran))
        << "content at " << origine.x << ", " << origine.y << ": "
        << compareTuiles(pixelsDeLaFenetre(ecran, origine), mort) << p.err;
    const int x = origine.x + 90, y = origine.y + 105;
    ASSERT_TRUE(clique(x, y));
    ASSERT_TRUE(e2e::waitForOutput(p, "Appui :90 105\n")) << p.out;
    ASSERT_TRUE(pointeurDehors());
    auto vivante = cellulesDe(mondeMort(10));
    vivante[1][1] = 1;
    const auto uneVivante = montre(imageAttendue(vivante, 60, 70));
    const auto apresClic = waitForScreen(uneVivante);
    EXPECT_TRUE(uneVivante(apresClic)) << keep(apresClic, "bounded-life-wayland-clic");
    // A cell alone dies at the next generation; c then clears a world already clear.
    ASSERT_TRUE(xdotool({"key", "Right"}));
    ASSERT_TRUE(e2e::waitForOutput(p, "goo calcul!\n")) << p.out;
    EXPECT_TRUE(montre(mort)(waitForScreen(montre(mort))));
    ASSERT_TRUE(xdotool({"key", "c"}));
    ASSERT_TRUE(e2e::waitForOutput(p, "charge niveau.txt...\n")) << p.out;
    // The close button, drawn by libdecor at the right end of the title bar that stands over
    // the content: 24 pixels high, its buttons about as wide.
    ASSERT_TRUE(clique(origine.x + 600 - 16, origine.y - 12));
    ASSERT_TRUE(e2e::waitForExit(p));
    EXPECT_EQ(e2e::exitCode(p), 0) << p.err;
    EXPECT_EQ(sansLignesDeFenetre(p.out), "Appui :90 105\ngoo calcul!\ncharge niveau.txt...\n"
                                          "appui sur la croix\non quitte\n");
}

// zenity's box, as GTK's default theme draws it: the pixels of its ground, which the desktop of
// Weston and the program's window do not have.
constexpr std::uint32_t fondDeLaBoite = e2e::rgb(246, 245, 244);
int pixelsDeLaBoite(const e2e::Image& ecran) {
    int nombre = 0;
    for (int y = 0; y < ecran.height; ++y)
        for (int x = 0; x < ecran.width; ++x)
            nombre += ecran.at(x, y) == fondDeLaBoite;
    return nombre;
}

// A refused file named alone ends the program after the box (status 2); beside a size, the
// program opens the empty world after it. Without a terminal to read standard error, the box is
// all a user started from a menu sees: on Wayland, SDL has zenity draw it. Escape closes it.
struct RefusSurWayland {
    const char* nom;
    std::vector<std::string> arguments;
    bool continue_;
};

TEST_F(Wayland, UnFichierRefuseSeMontreDansUneBoite) {
    startDisplay(1280, 1024);
    if (IsSkipped())
        return;
    e2e::Weston weston;
    startWeston(weston, 1200, 1000);
    if (IsSkipped() || HasFatalFailure())
        return;
    // The pointer on Weston's window, where X sends the keys, and away from the box.
    ASSERT_TRUE(xdotool({"mousemove", "20", "500"}));
    for (const RefusSurWayland& cas :
         {RefusSurWayland{"a missing file alone", {"/nonexistent/x.rle"}, false},
          RefusSurWayland{"a missing file beside a size", {"5", "/nonexistent/x.rle"}, true}}) {
        SCOPED_TRACE(cas.nom);
        std::vector<std::string> argv = {BOUNDED_LIFE};
        argv.insert(argv.end(), cas.arguments.begin(), cas.arguments.end());
        auto& p = spawnOnWayland(weston, argv);
        const auto montree = [](const e2e::Image& e) { return pixelsDeLaBoite(e) > 20000; };
        const auto ecran = waitForScreen(montree, 30000);
        ASSERT_TRUE(montree(ecran)) << keep(ecran, "bounded-life-wayland-boite") << "\n" << p.err;
        ASSERT_TRUE(xdotool({"key", "Escape"}));
        const auto fermee = [&](const e2e::Image& e) { return !montree(e); };
        EXPECT_TRUE(fermee(waitForScreen(fermee)));
        if (cas.continue_) {
            ASSERT_TRUE(e2e::waitForOutput(p, "window event\n")) << p.out << p.err;
            e2e::sendSignal(p, SIGTERM);
        }
        ASSERT_TRUE(e2e::waitForExit(p, 5000));
        EXPECT_EQ(e2e::exitCode(p), cas.continue_ ? 0 : 2) << p.err;
        EXPECT_NE(p.err.find("impossible d'ouvrir '/nonexistent/x.rle'"), std::string::npos)
            << p.err;
    }
}

} // namespace
