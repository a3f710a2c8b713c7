// What start-up and the window need to meet the user's machine as it is: standard streams that
// were closed, no display or one that is not there, a window resized beyond what the renderer
// can draw, and refusals of a file that nobody reads on standard error because the program was
// started from the desktop. SDL's side of it; the core knows nothing of this.
#pragma once

#include <SDL.h>

// Opens /dev/null on each of descriptors 0-2 that is closed, so that no later file (the X
// connection, say) takes its number and receives the trace.
void ouvreFluxFermes();

// Starts SDL's video with a driver that shows a window. A driver that draws nowhere (offscreen,
// dummy) is used only when SDL_VIDEODRIVER names it; false, with SDL's reasons in SDL_GetError,
// when no driver can start.
bool initialiseVideo();

// Keeps `window` within the side that `renderer` (which may be empty) can draw: it tells the
// window manager, and a size the window gets anyway is brought back within the bound before
// the renderer or the program sees it.
void borneFenetre(SDL_Window* window, SDL_Renderer* renderer);

// When standard error is not a terminal, shows the refusals kept so far in a message box over
// `parent` (which may be empty), and waits for the user to close it. Without a display the box
// cannot open and nothing waits.
void montreRefusSansTerminal(SDL_Window* parent);
