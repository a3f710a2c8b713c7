// The program's only window and its renderer: their set-up and teardown, and the bound that
// keeps the window within what the renderer can draw, however far it is resized.
#pragma once

#include <SDL.h>

// The program's only window and its renderer. The renderer stays empty when it cannot be made;
// drawing then has no effect.
extern SDL_Window* window;
extern SDL_Renderer* renderer;

// The watch over the start-up (veille_des_signaux.h), from before SDL starts until the refusal
// box is closed, so that SDL's own handler never takes a signal meanwhile: SIGINT, SIGTERM and
// SIGHUP end the program as they end any program, and a display that has not answered after
// secondesPourLAffichage ends it as no display does. montreRefusSansTerminal ends the watch.
void veilleLeDemarrage();

// Starts SDL's video and creates the window and its renderer; false, with the reason on
// standard error, when there is no display to show a window on. Once the display has
// answered, the start-up's deadline no longer runs.
bool initSDL2();
void destroySDL2();
