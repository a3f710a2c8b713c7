// Saving an icon as a PNG file, which only the icon generators do (with SDL_image).
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

namespace icon {

// Saves and frees `picture`; the process's exit status: 0 once the file is written.
inline int saveAndFree(SDL_Surface* picture, const char* path) {
    const bool saved = picture != nullptr && IMG_SavePNG(picture, path) == 0;
    if (!saved)
        std::fprintf(stderr, "cannot write %s: %s\n", path, SDL_GetError());
    SDL_FreeSurface(picture);
    return saved ? 0 : 1;
}

} // namespace icon
