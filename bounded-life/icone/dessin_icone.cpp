#include "dessin_icone.h"

#include "icon_file.h"

namespace icone {

namespace {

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

} // namespace

// The program leaves a 2-pixel strip of ground between tiles; here it is split on both sides of
// each tile, so that the wall shows all around the world, and it grows with the icon.
int jointPour(int pas) {
    return pas >= 16 ? pas / 16 : 1;
}

bool estVivante(int ligne, int colonne) {
    return dessin[static_cast<std::size_t>(ligne)][static_cast<std::size_t>(colonne)] == 'O';
}

SDL_Surface* dessineIcone(int cote) {
    if (cote < icon::smallestDetailedSide)
        return icon::drawRounded(cote, icon::smallRadius(cote),
                                 [cote](int x, int y) { return teintePetite(x, y, cote); });
    const int pas = cote / cases;
    return icon::drawRounded(cote, pas / 2, [pas](int x, int y) { return teinte(x, y, pas); });
}

} // namespace icone
