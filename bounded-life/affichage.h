// The drawing of bounded-life's world in its window (fenetre.h): a dark-blue ground, and one white
// (dead) or black (live) tile per cell (couleurs.h), two pixels short of the cell on the right
// and at the bottom so that the ground draws the grid lines. The geometry is taken from the
// window size at every frame, so a resize needs no other work. Without a renderer drawing has no
// effect; the drawing keeps a texture of the renderer (texture_tuiles.h).
#pragma once

#include "fenetre.h"

#include <cstdint>

// Draws the ground and every cell's tile; a cell that is neither dead nor live is reported on
// standard output and takes the colour of the tile drawn before it. The event loop does not
// call it: it draws through prevoisImage and montreImagePrevue.
void afficheMonde(std::int32_t** monde);

// Draws one whole frame and shows it. The event loop does not call it either, for the same
// reason.
void afficherEcran(std::int32_t** monde);

// The redraw the event loop owes after each event: what afficherEcran would write is written
// now, while the frame itself waits for montreImagePrevue, so that a burst of events costs one
// frame instead of one each. `imageChange` is false after an event that leaves the picture as
// it is on screen; the frame is then not needed.
void prevoisImage(std::int32_t** monde, bool imageChange);

// Draws and shows the frame the events since the last one call for, if any.
void montreImagePrevue(std::int32_t** monde);

// Draws and shows the world before any event asks for it: a Wayland compositor sends a window
// nothing before its first frame, and a box shown over the window leaves it as it is drawn.
// The trace is that of the events alone, so this frame reports nothing.
void montrePremiereImage(std::int32_t** monde);

// The tiles one filled rectangle at a time: what a renderer that gives no texture draws.
void dessineTuilesUneParUne(std::int32_t** monde);
