// Pictures read back as pixels: a surface whose every pixel reads as 0xRRGGBB, the box that
// holds the ink of a band of rows, and the pixels where an image copied unscaled differs from
// the screen it was copied to. The unit tests read their frames this way, and the end-to-end
// tests compare images with their screenshots.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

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

// The PNG at `path`, converted; a null surface when it cannot be read.
inline Pixels loadPixels(const char* path) {
    SDL_Surface* loaded = IMG_Load(path);
    const Pixels p{loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0)
                          : nullptr};
    SDL_FreeSurface(loaded);
    return p;
}

// Pixels of `image` unlike `screen` (anything with at(x, y) giving 0xRRGGBB) where the image was
// copied unscaled with its top left at (left, top).
template <class Screen>
int imageMismatches(const Screen& screen, const Pixels& image, int left, int top) {
    int mismatches = 0;
    for (int y = 0; y < image.surface->h; ++y)
        for (int x = 0; x < image.surface->w; ++x)
            mismatches += screen.at(left + x, top + y) != image.at(x, y);
    return mismatches;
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
