// torus-life's assets: the font and the four textures made from the images under Res/, and
// where each file is looked for.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

// Null when the font file could not be opened: text is then not drawn.
extern TTF_Font* RobotoFont;
// Null when an image could not be loaded: it then counts as 0 x 0 and is not drawn.
extern SDL_Texture* titleTexture;
extern SDL_Texture* playButtonTexture;
extern SDL_Texture* columnTexture;
extern SDL_Texture* backgroundTexture;

// Opens the font and makes the four textures for `renderer`, naming on standard output each
// file that could not be loaded, and each taken from a later place because an earlier one
// could not be read. Only regular files are read, and a PNG is refused from its header, before
// it is decoded, when it is larger than this screen can use (image_bounds.h).
void loadAssets();
// Where a file under Res/ is read from: the first of the working directory, the executable's
// folder, ../share/torus-life/ beside it and the installed data folder whose Res/ holds that
// file; the bare relative path when none does.
std::string resourcePath(const char* relative);

// Width and height of `texture`; 0 x 0 for a texture that could not be made.
SDL_Point textureSize(SDL_Texture* texture);
