// torus-life's screen: the full-screen window on display 0, its renderer and the text library,
// set up once on the main thread, and the bound on the window's size that keeps it within
// what the renderer can draw.
#pragma once

#include <SDL.h>

// Mode of display 0, read once by CreateWindow. Tests set w and h to lay frames out for a
// screen of their choosing.
extern SDL_DisplayMode ScreenDimension;
extern SDL_Window* window;
extern SDL_Renderer* renderer;

// Sets up video, window, renderer and text library; ends the process on failure, and when the
// only video driver SDL finds is one that shows nothing and SDL_VIDEODRIVER did not ask for
// it. Bounds the window to what the renderer can serve and the starting MAPSIZE to H.
void CreateWindow();
// Writes `message` on standard output and ends the process with status 1.
[[noreturn]] void failSetUp(const char* message);
