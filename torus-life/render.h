// The screen of torus-life: the full-screen window, its renderer, the font and the four
// textures, the menu and game frames, and the render loop. Everything here runs on the main
// thread; the frames only read what the event thread writes.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

// Mode of display 0, read once by CreateWindow. Tests set w and h to lay frames out for a
// screen of their choosing.
extern SDL_DisplayMode ScreenDimension;
extern SDL_Window* window;
extern SDL_Renderer* renderer;
// Null when the font file could not be opened: text is then not drawn.
extern TTF_Font* RobotoFont;
// Null when an image could not be loaded: it then counts as 0 x 0 and is not drawn.
extern SDL_Texture* titleTexture;
extern SDL_Texture* playButtonTexture;
extern SDL_Texture* columnTexture;
extern SDL_Texture* backgroundTexture;

// Sets up video, window, renderer and text library; ends the process on failure, and when the
// only video driver SDL finds is one that shows nothing and SDL_VIDEODRIVER did not ask for
// it. Bounds the window to what the renderer can serve and the starting MAPSIZE to H.
void CreateWindow();
// Opens the font and makes the four textures, naming on standard output each file that could
// not be loaded. Only regular files are read, and a PNG larger than 16384 pixels a side by its
// header is refused before it is decoded.
void loadAssets();
// Where a file under Res/ is read from: the first of the working directory, the executable's
// folder, ../share/torus-life/ beside it and the installed data folder whose Res/ holds that
// file; the bare relative path when none does.
std::string resourcePath(const char* relative);

// Colour of a live cell, which drawMap fills and the game scene paints.
inline constexpr SDL_Color liveCell{0, 0, 0, 255};

// Width and height of `texture`; 0 x 0 for a texture that could not be made.
SDL_Point textureSize(SDL_Texture* texture);

void drawMenu();
void drawBackground();
void drawTitle();
void drawPlayButton();
void drawMAPSIZE();

// drawGame draws its pieces one by one only where the game scene (game_scene.h) cannot serve:
// a grid wider than the screen, as on a portrait screen, or a scene texture the renderer cannot
// make or read back. Everywhere else (every landscape screen) one copy of the scene stands in
// for drawBackground, drawBackground2 and drawMap, and for drawColumns as well where the
// columns stand clear of the grid, which is any screen wider than the grid by two columns; the
// stable notice is always drawn on top. The scene paints the background and the columns with
// these very pieces, but paints the live cells itself, as masks over the background it read
// back: a change to what drawMap draws must be made in game_scene.cpp's paintSceneCells too.
void drawGame();
void drawBackground2();
void drawMap();
void drawColumns();
void drawStable();

// One pass of the render loop: takes the window system's events, lets the event thread handle
// them, and presents a frame if it would differ from the one on screen.
void renderPass();
// Screen set-up, the event thread and the render loop, until `running` is cleared.
void MainLoop();
