// The game scene: a cache of the game frame's lower layers, so that a frame costs one copy
// however many cells live. It stands in for the frame pieces below the columns
// (frame_pieces.h), and for the columns too where they stand clear of the grid.
#pragma once

// Brings the scene up to date with the map and the screen and copies it to the screen. False
// when it cannot serve (no map, a grid wider than the screen, a texture that cannot be made or
// read back): the frame is then drawn piece by piece.
bool drawScene();
// Whether the scene last drawn holds the columns too, so the frame must not draw them again.
bool sceneHoldsColumns();
// Drops the scene's texture, which went with the renderer that made it; the next frame makes
// and paints a new one.
void forgetScene();
