// Draws torus-life's desktop icon, `draw_icon SIZE FILE`: a glider in the middle of a small torus
// and another one that the edges cut and carry on across them, black cells on the game's pale
// sky, in a square whose rounded corners are transparent. The build runs it for every size
// desktops look for, so the icons come from this source alone.
#include "icon_file.h"

#include <array>
#include <string_view>

namespace {

constexpr int cells = 8;
constexpr std::array<std::string_view, cells> rows = {
    "O.....OO", "........", "...O....", "....O...", "..OOO...", "........", ".......O", "O.......",
};
constexpr SDL_Color ink{25, 25, 25, 255};

// The game's sky at (x, y): lighter towards the bottom, greener towards the right.
SDL_Color sky(int x, int y, int side) {
    return {static_cast<Uint8>(175 + 50 * y / side), static_cast<Uint8>(205 + 30 * x / side),
            static_cast<Uint8>(240 - 40 * y / side), 255};
}

// A live cell in ink, otherwise the sky, at pixel (x, y) of an icon of `side` pixels.
SDL_Color colour(int x, int y, int side) {
    const int cell = side / cells;
    const bool live = rows[static_cast<size_t>(y / cell)][static_cast<size_t>(x / cell)] == 'O';
    return live ? ink : sky(x, y, side);
}

} // namespace

int main(int argc, char** argv) {
    const int side = icon::sideFromArguments(argc, argv, cells);
    if (side == 0)
        return 2;
    return icon::saveAndFree(icon::drawRounded(side, side / cells / 2,
                                               [side](int x, int y) { return colour(x, y, side); }),
                             argv[2]);
}
