#include "icon_picture.h"

#include "icon_file.h"

namespace picture {

namespace {

// The game's sky at (x, y): lighter towards the bottom, greener towards the right.
SDL_Color sky(int x, int y, int side) {
    return {static_cast<Uint8>(skyTopLeft.r + (skyBottomRight.r - skyTopLeft.r) * y / side),
            static_cast<Uint8>(skyTopLeft.g + (skyBottomRight.g - skyTopLeft.g) * x / side),
            static_cast<Uint8>(skyTopLeft.b + (skyBottomRight.b - skyTopLeft.b) * y / side), 255};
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

} // namespace

bool isLive(int row, int column) {
    return rows[static_cast<size_t>(row)][static_cast<size_t>(column)] == 'O';
}

SDL_Surface* drawPicture(int side) {
    if (side < icon::smallestDetailedSide)
        return icon::drawRounded(side, icon::smallRadius(side),
                                 [side](int x, int y) { return smallColour(x, y, side); });
    return icon::drawRounded(side, side / cells / 2,
                             [side](int x, int y) { return colour(x, y, side); });
}

} // namespace picture
