// The program's renderer made to draw into a surface with SDL's software renderer, as the
// frame, present and soak tests draw their frames.
#pragma once

#include "game_scene.h"
#include "render.h"
#include "screen_pixels.h"

// A surface of the window's size that the program's renderer, SDL's software one, draws into,
// on a screen of `screen`'s size, with the assets loaded for that renderer. The caller checks
// `renderer` and frees the surface.
inline Pixels softwareScreen(SDL_Point screen, SDL_Point windowSize) {
    const Pixels p = makePixels(windowSize.x, windowSize.y);
    renderer = SDL_CreateSoftwareRenderer(p.surface);
    ScreenDimension.w = screen.x;
    ScreenDimension.h = screen.y;
    // The scene's texture went with the renderer before.
    forgetScene();
    loadAssets();
    return p;
}
inline Pixels softwareScreen(int w, int h) {
    return softwareScreen({w, h}, {w, h});
}
