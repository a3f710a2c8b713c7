// The tiles painted by the processor into one texture, then put on the screen in one call:
// SDL's software renderer gets the whole window, ground and grid lines included, painted in
// place; other renderers get a few texels per cell each way, the last of each way the ground's,
// uploaded from a copy the program keeps and stretched across the grid in one quad that lands
// every pixel on its cell's tile or gap (2 x 2 texels a cell at N = 720 on 3840 x 2160). Only
// the rows of cells whose colours changed since the texture was last painted are painted and
// uploaded again, so a frame after a generation that changed a few rows costs little more than
// putting the texture on the screen. A renderer that draws each filled rectangle on its own
// (Mesa's llvmpipe OpenGL draws two triangles for each) spends a tenth of a second or more on
// the half million tiles of a 720 world at 3840 x 2160.
// The texture belongs to `renderer`; it is made on first use and again when the window's size,
// the world's side or the renderer changes.
#pragma once

#include "valeurs_inconnues.h"

#include <cstdint>
#include <vector>

// Draws the whole picture, ground and every tile, for cells of at least three pixels each way;
// `inconnues` lists the cells that are neither dead nor live, which take the colour of the
// tile drawn before them. False, drawing nothing, when the renderer gives no texture.
bool dessineParTexture(std::int32_t** monde, const std::vector<Position>& inconnues);

// Frees the texture, which goes with the renderer that made it: whoever destroys the renderer
// calls it first, so that a renderer made later at the same address gets a texture of its own.
void libereTextureTuiles();
