// bounded-life's icon: a glider on a small walled world, in the program's own colours, white and
// black tiles on a dark-blue ground, in a square whose rounded corners are transparent. Below 48
// pixels the world would be a blur, so the small sizes show the glider alone in bold cells
// inside the blue wall. dessine_icone saves it in every size the install ships; the program
// gives its window the same picture.
#pragma once

#include <SDL.h>

#include <array>
#include <string_view>

namespace icone {

inline constexpr int cases = 8;
inline constexpr std::array<std::string_view, cases> dessin = {
    "........", "........", "...O....", "....O...", "..OOO...", "........", "........", "........",
};
inline constexpr SDL_Color fond{0, 16, 158, 255};
inline constexpr SDL_Color morte{255, 255, 255, 255};
inline constexpr SDL_Color vivante{0, 0, 0, 255};

// The strip of ground between tiles of `pas` pixels, on each side of a tile.
int jointPour(int pas);
bool estVivante(int ligne, int colonne);

// The icon of `cote` pixels (16 to 47, or a multiple of `cases`); null if SDL cannot make it.
SDL_Surface* dessineIcone(int cote);

} // namespace icone
