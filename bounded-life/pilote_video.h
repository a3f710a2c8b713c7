// Which of SDL's video drivers the program starts with: one that shows a window, unless the
// user names another. A driver that draws nowhere would leave the program running with no
// window to close.
#pragma once

// Starts SDL's video with a driver that shows a window. A driver that draws nowhere (offscreen,
// dummy) is used only when SDL_VIDEODRIVER names it; false, with SDL's reasons in SDL_GetError,
// when no driver can start.
bool initialiseVideo();

// A display that accepts the connection and never answers (a stopped or hung server) would hold
// SDL_Init for ever: whoever starts the video waits this long at most, then takes it for no
// display.
inline constexpr int secondesPourLAffichage = 5;

// Writes on standard error that the display has not answered in that time.
void signaleAffichageMuet();
