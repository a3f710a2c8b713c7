// Draws torus-life's desktop icon, `draw_icon SIZE FILE`: a glider in the middle of a small torus
// and another one that the edges cut and carry on across them, black cells on the game's pale
// sky, in a square whose rounded corners are transparent. Below 48 pixels the cut glider would
// be a few stray dots, so the small sizes show one glider alone in bold cells. A FILE ending in
// .svg gets the large picture as a scalable icon. The build runs it for every size desktops look
// for, so the icons come from this source alone.
#include "icon_file.h"

#include <array>
#include <string>
#include <string_view>

namespace {

constexpr int cells = 8;
constexpr std::array<std::string_view, cells> rows = {
    "O.....OO", "........", "...O....", "....O...", "..OOO...", "........", ".......O", "O.......",
};
constexpr SDL_Color ink{25, 25, 25, 255};
constexpr SDL_Color skyTopLeft{175, 205, 240, 255};
constexpr SDL_Color skyBottomRight{225, 235, 200, 255};

// The game's sky at (x, y): lighter towards the bottom, greener towards the right.
SDL_Color sky(int x, int y, int side) {
    return {static_cast<Uint8>(skyTopLeft.r + (skyBottomRight.r - skyTopLeft.r) * y / side),
            static_cast<Uint8>(skyTopLeft.g + (skyBottomRight.g - skyTopLeft.g) * x / side),
            static_cast<Uint8>(skyTopLeft.b + (skyBottomRight.b - skyTopLeft.b) * y / side), 255};
}

bool isLive(int row, int column) {
    return rows[static_cast<size_t>(row)][static_cast<size_t>(column)] == 'O';
}

// A live cell in ink, otherwise the sky, at pixel (x, y) of an icon of `side` pixels.
SDL_Color colour(int x, int y, int side) {
    const int cell = side / cells;
    return isLive(y / cell, x / cell) ? ink : sky(x, y, side);
}

// The same for a small icon: the glider's three by three cells inside a margin of sky.
SDL_Color smallColour(int x, int y, int side) {
    return icon::smallGliderLive(icon::smallCellAt(x, y, side)) ? ink : sky(x, y, side);
}

// The large picture as SVG: the sky as a gradient between its corners, the live cells over it.
int saveScalable(const char* path, int side) {
    const int cell = side / cells;
    std::string live;
    for (int row = 0; row < cells; ++row)
        for (int column = 0; column < cells; ++column)
            if (isLive(row, column))
                live += icon::svgSquare(column * cell, row * cell, cell, ink);
    const std::string gradient = "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                                 "<stop offset=\"0\" stop-color=\"" +
                                 icon::svgColour(skyTopLeft) +
                                 "\"/><stop offset=\"1\" stop-color=\"" +
                                 icon::svgColour(skyBottomRight) + "\"/></linearGradient>";
    return icon::saveSvg(path, side, cell / 2, gradient, "url(#sky)", live);
}

} // namespace

int main(int argc, char** argv) {
    const int side = icon::sideFromArguments(argc, argv, cells);
    if (side == 0)
        return 2;
    if (icon::isScalable(argv[2]))
        return saveScalable(argv[2], side);
    if (side < icon::smallestDetailedSide)
        return icon::saveAndFree(
            icon::drawRounded(side, icon::smallRadius(side),
                              [side](int x, int y) { return smallColour(x, y, side); }),
            argv[2]);
    return icon::saveAndFree(icon::drawRounded(side, side / cells / 2,
                                               [side](int x, int y) { return colour(x, y, side); }),
                             argv[2]);
}
