// What both programs' icon generators share: reading the size from the command line, the
// transparent rounded corners every icon gets, and saving the picture as a PNG file. Each
// generator draws its own picture; the build runs it once per size (see gol_icons in the root
// CMakeLists.txt) as `generator SIZE FILE`.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <string_view>

namespace icon {

// The icon's side from `generator SIZE FILE`, or 0 (after a usage line on standard error) when
// the arguments are not that or the size is not a positive multiple of `cells`.
inline int sideFromArguments(int argc, char** argv, int cells) {
    int side = 0;
    const std::string_view size = argc == 3 ? argv[1] : "";
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), side);
    if (argc == 3 && error == std::errc() && end == size.data() + size.size() && side >= cells &&
        side % cells == 0)
        return side;
    std::fprintf(stderr, "usage: %s <size, a multiple of %d> <file.png>\n",
                 argc > 0 ? argv[0] : "icon", cells);
    return 0;
}

// The share, from 0 to 255, of pixel (x, y) inside a square of `side` whose corners are
// rounded with `radius`: counted on a 4 x 4 grid of points in the pixel, so the edge is smooth.
inline Uint8 roundedSquareAlpha(int x, int y, int side, int radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double cx = px < radius ? radius : px > side - radius ? side - radius : px;
            const double cy = py < radius ? radius : py > side - radius ? side - radius : py;
            inside += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
        }
    return static_cast<Uint8>(inside * 255 / 16);
}

// A square picture with an alpha channel, painted pixel by pixel with `colour(x, y)` (an
// SDL_Color) inside corners rounded with `radius`; null if SDL cannot make it.
template <class Colour> SDL_Surface* drawRounded(int side, int radius, Colour colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
        return nullptr;
    auto* pixels = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const SDL_Color c = colour(x, y);
            pixels[y * stride + x] =
                SDL_MapRGBA(s->format, c.r, c.g, c.b, roundedSquareAlpha(x, y, side, radius));
        }
    return s;
}

// Saves and frees `picture`; the process's exit status: 0 once the file is written.
inline int saveAndFree(SDL_Surface* picture, const char* path) {
    const bool saved = picture != nullptr && IMG_SavePNG(picture, path) == 0;
    if (!saved)
        std::fprintf(stderr, "cannot write %s: %s\n", path, SDL_GetError());
    SDL_FreeSurface(picture);
    return saved ? 0 : 1;
}

} // namespace icon
