// Draws bounded-life's icon, `dessine_icone SIZE FILE`: a glider on a small walled world, in the
// program's own colours, white and black tiles on a dark-blue ground, in a square whose rounded
// corners are transparent. The build runs it for every size desktops look for, so the icons come
// from this source alone.
#include "icon_file.h"

#include <array>
#include <string_view>

namespace {

constexpr int cases = 8;
constexpr std::array<std::string_view, cases> dessin = {
    "........", "........", "...O....", "....O...", "..OOO...", "........", "........", "........",
};
constexpr SDL_Color fond{0, 16, 158, 255};
constexpr SDL_Color morte{255, 255, 255, 255};
constexpr SDL_Color vivante{0, 0, 0, 255};

// The colour of pixel (x, y) with tiles of `pas` pixels. The program leaves a 2-pixel strip of
// ground between tiles; here it is split on both sides of each tile, so that the wall shows all
// around the world, and it grows with the icon.
SDL_Color teinte(int x, int y, int pas) {
    const int joint = pas >= 16 ? pas / 16 : 1;
    const int dx = x % pas, dy = y % pas;
    if (dx < joint || dy < joint || dx >= pas - joint || dy >= pas - joint)
        return fond;
    return dessin[static_cast<std::size_t>(y / pas)][static_cast<std::size_t>(x / pas)] == 'O'
               ? vivante
               : morte;
}

} // namespace

int main(int argc, char** argv) {
    const int cote = icon::sideFromArguments(argc, argv, cases);
    if (cote == 0)
        return 2;
    const int pas = cote / cases;
    return icon::saveAndFree(
        icon::drawRounded(cote, pas / 2, [pas](int x, int y) { return teinte(x, y, pas); }),
        argv[2]);
}
