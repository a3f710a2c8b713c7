// Frames read back as pixels: a surface whose every pixel reads as 0xRRGGBB, the program's
// renderer made to draw into it with SDL's software renderer, and the box that holds the ink
// of a band of rows. The frame, present and soak tests draw their frames this way.
#pragma once

#include "render.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <ostream>

inline constexpr Uint32 white = 0xFFFFFF;
inline constexpr Uint32 black = 0x000000;

// A surface in ARGB8888, as the tests make them. Owns nothing: its maker frees it.
struct Pixels {
    SDL_Surface* surface = nullptr;
    Uint32 at(int x, int y) const {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const Uint32*>(row)[x] & 0xFFFFFF;
    }
};

inline Pixels makePixels(int w, int h) {
    return {SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
}

// A surface of the window's size that the program's renderer, SDL's software one, draws into,
// on a screen of `screen`'s size, with the assets loaded for that renderer. The caller checks
// `renderer` and frees the surface.
inline Pixels softwareScreen(SDL_Point screen, SDL_Point windowSize) {
    const Pixels p = makePixels(windowSize.x, windowSize.y);
    renderer = SDL_CreateSoftwareRenderer(p.surface);
    ScreenDimension.w = screen.x;
    ScreenDimension.h = screen.y;
    loadAssets();
    return p;
}
inline Pixels softwareScreen(int w, int h) {
    return softwareScreen({w, h}, {w, h});
}

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << ")";
}

// Bounding box of the pixels in rows [top, bottom) that are not white; empty when there are none.
inline Box inkBox(const Pixels& p, int top, int bottom) {
    int left = p.surface->w, right = -1, first = bottom, last = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < p.surface->w; ++x)
            if (p.at(x, y) != white) {
                left = std::min(left, x);
                right = std::max(right, x);
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return right < 0 ? Box{} : Box{left, first, right - left + 1, last - first + 1};
}
