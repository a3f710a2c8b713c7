// torus-life's two frames and the render loop that shows them, on the main thread, over the
// screen, the assets and the frame pieces (whose headers come with this one). The frames only
// read what the event thread writes.
#pragma once

#include "assets.h"
#include "frame_pieces.h"
#include "screen.h"

void drawMenu();
// One copy of the game scene (game_scene.h) stands in for the pieces it holds wherever it can
// serve; the scene paints the live cells itself rather than through drawMap, for speed, and
// the frame tests check that both draw the same pixels.
void drawGame();

// One pass of the render loop: takes the window system's events, lets the event thread handle
// them, and presents a frame if it would differ from the one on screen.
void renderPass();
// Screen set-up, the event thread and the render loop, until `running` is cleared.
void MainLoop();
