// The pieces torus-life's two frames are drawn from, each at the place the display size and
// the textures' own sizes give it.
#pragma once

#include "column_overhang.h"

#include <SDL.h>

// Colour of a live cell, which drawMap fills and the game scene paints.
inline constexpr SDL_Color liveCell{0, 0, 0, 255};

void drawBackground();
void drawTitle();
void drawPlayButton();
void drawMAPSIZE();

void drawBackground2();
void drawMap();
void drawColumns();
void drawStable();
