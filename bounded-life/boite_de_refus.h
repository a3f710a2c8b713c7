// Refusals of a file that nobody reads on standard error because the program was started from
// the desktop (a launcher, a file manager, a script with `2>log`): they are shown in a message
// box as well.
#pragma once

#include <SDL.h>

// When standard error is not a terminal, shows the refusals kept so far in a message box over
// `parent` (which may be empty), and waits for the user to close it. Without a display the box
// cannot open and nothing waits.
void montreRefusSansTerminal(SDL_Window* parent);
