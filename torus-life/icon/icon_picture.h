// torus-life's icon: a glider in the middle of a small torus and another one that the edges cut
// and carry on across them, black cells on the game's pale sky, in a square whose rounded
// corners are transparent. Below 48 pixels the cut glider would be a few stray dots, so the
// small sizes show one glider alone in bold cells. draw_icon saves it in every size the install
// ships; the program gives its window the same picture.
#pragma once

#include <SDL.h>

#include <array>
#include <string_view>

namespace picture {

inline constexpr int cells = 8;
inline constexpr std::array<std::string_view, cells> rows = {
    "O.....OO", "........", "...O....", "....O...", "..OOO...", "........", ".......O", "O.......",
};
inline constexpr SDL_Color ink{25, 25, 25, 255};
inline constexpr SDL_Color skyTopLeft{175, 205, 240, 255};
inline constexpr SDL_Color skyBottomRight{225, 235, 200, 255};

bool isLive(int row, int column);

// The icon of `side` pixels (16 to 47, or a multiple of `cells`); null if SDL cannot make it.
SDL_Surface* drawPicture(int side);

} // namespace picture
