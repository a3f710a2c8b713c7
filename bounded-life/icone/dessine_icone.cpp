// Draws bounded-life's icon, `dessine_icone SIZE FILE`: a glider on a small walled world, in the
// program's own colours, white and black tiles on a dark-blue ground, in a square whose rounded
// corners are transparent. Below 48 pixels the world would be a blur, so the small sizes show
// the glider alone in bold cells inside the blue wall. A FILE ending in .svg gets the large
// picture as a scalable icon. The build runs it for every size desktops look for, so the icons
// come from this source alone.
#include "icon_file.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr int cases = 8;
constexpr std::array<std::string_view, cases> dessin = {
    "........", "........", "...O....", "....O...", "..OOO...", "........", "........", "........",
};
constexpr SDL_Color fond{0, 16, 158, 255};
constexpr SDL_Color morte{255, 255, 255, 255};
constexpr SDL_Color vivante{0, 0, 0, 255};

// The program leaves a 2-pixel strip of ground between tiles; here it is split on both sides of
// each tile, so that the wall shows all around the world, and it grows with the icon.
int jointPour(int pas) {
    return pas >= 16 ? pas / 16 : 1;
}

bool estVivante(int ligne, int colonne) {
    return dessin[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)] == 'O';
}

// The colour of pixel (x, y) with tiles of `pas` pixels.
SDL_Color teinte(int x, int y, int pas) {
    const int joint = jointPour(pas);
    const int dx = x % pas, dy = y % pas;
    if (dx < joint || dy < joint || dx >= pas - joint || dy >= pas - joint)
        return fond;
    return estVivante(y / pas, x / pas) ? vivante : morte;
}

// The colour of pixel (x, y) of a small icon of `cote` pixels: the wall all round, then the
// glider's three by three cells.
SDL_Color teintePetite(int x, int y, int cote) {
    const int caseSous = icon::smallCellAt(x, y, cote);
    if (caseSous < 0)
        return fond;
    return icon::smallGliderLive(caseSous) ? vivante : morte;
}

// The large picture as SVG shapes over the blue ground, in units of `cote`.
int enregistreSvg(const char* chemin, int cote) {
    const int pas = cote / cases, joint = jointPour(pas);
    std::string tuiles;
    for (int ligne = 0; ligne < cases; ++ligne)
        for (int colonne = 0; colonne < cases; ++colonne)
            tuiles += icon::svgSquare(colonne * pas + joint, ligne * pas + joint, pas - 2 * joint,
                                      estVivante(ligne, colonne) ? vivante : morte);
    return icon::saveSvg(chemin, cote, pas / 2, "", icon::svgColour(fond), tuiles);
}

} // namespace

int main(int argc, char** argv) {
    const int cote = icon::sideFromArguments(argc, argv, cases);
    if (cote == 0)
        return 2;
    if (icon::isScalable(argv[2]))
        return enregistreSvg(argv[2], cote);
    if (cote < icon::smallestDetailedSide)
        return icon::saveAndFree(
            icon::drawRounded(cote, icon::smallRadius(cote),
                              [cote](int x, int y) { return teintePetite(x, y, cote); }),
            argv[2]);
    const int pas = cote / cases;
    return icon::saveAndFree(
        icon::drawRounded(cote, pas / 2, [pas](int x, int y) { return teinte(x, y, pas); }),
        argv[2]);
}
