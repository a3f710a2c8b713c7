// The watch over torus-life's start-up. Until the screen is set up, SDL waits on the display
// without a bound and nothing reads the flag its signal handler sets: a display that accepts
// the connection and never answers would hold the program for ever, deaf to SIGTERM. The watch
// gives the display a few seconds, then ends the program as when there is no display, and
// lets SIGTERM and SIGINT end it as they would a program without SDL.
#pragma once

// Starts the watch. Called on the main thread before any other thread is made, as the threads
// made from then on must keep SIGTERM and SIGINT blocked for the watch to take them.
void watchStartUp();
// Ends the watch once SDL is up, leaving SIGTERM and SIGINT to SDL's own handling.
void endStartUpWatch();
