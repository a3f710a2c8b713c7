// The program's only window and its renderer: their set-up and teardown, and the bound that
// keeps the window within what the renderer can draw, however far it is resized.
#pragma once

#include <SDL.h>

// The program's only window and its renderer. The renderer stays empty when it cannot be made;
// drawing then has no effect.
extern SDL_Window* window;
extern SDL_Renderer* renderer;

// Starts SDL's video and creates the window and its renderer; false, with the reason on
// standard error, when there is no display to show a window on.
bool initSDL2();
void destroySDL2();
