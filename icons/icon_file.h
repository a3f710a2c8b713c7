// What both programs' icons share: reading the size from the command line, the transparent
// rounded corners every icon gets, the layout of the few bold cells that the small sizes show,
// and saving the picture as an SVG file (icon_png.h saves the PNG files). Each generator draws its
// own picture, with the code its program draws its window's icon with; the build runs it once
// per size (see gol_icons in the root CMakeLists.txt) as
// `generator SIZE FILE.png`, and once as `generator SIZE FILE.svg` for the scalable icon.
#pragma once

#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace icon {

// Below this side an icon is too small for a whole world of cells: it shows a glider alone, in
// three by three bold cells, so that it still reads at 16 pixels.
inline constexpr int smallestDetailedSide = 48;

// The icon's side from `generator SIZE FILE`, or 0 (after a usage line on standard error) when
// the arguments are not that, or the size is neither a small side (16 up to 47) nor a multiple
// of `cells` from smallestDetailedSide.
inline int sideFromArguments(int argc, char** argv, int cells) {
    int side = 0;
    const std::string_view size = argc == 3 ? argv[1] : "";
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), side);
    const bool small = side >= 16 && side < smallestDetailedSide;
    const bool detailed = side >= smallestDetailedSide && side <= 4096 && side % cells == 0;
    if (argc == 3 && error == std::errc() && end == size.data() + size.size() &&
        (small || detailed))
        return side;
    std::fprintf(stderr, "usage: %s <size: 16 to %d, or a multiple of %d> <file.png|file.svg>\n",
                 argc > 0 ? argv[0] : "icon", smallestDetailedSide - 1, cells);
    return 0;
}

// Whether `path` names a scalable picture (an SVG file) rather than a PNG.
inline bool isScalable(std::string_view path) {
    return path.size() > 4 && path.substr(path.size() - 4) == ".svg";
}

// A small icon's layout: a margin of an eighth of the side all round, then a three by three grid
// of cells that fills the rest. The cell under pixel (x, y), from 0 to 8 row by row, or -1 in the
// margin.
inline int smallCellAt(int x, int y, int side) {
    const int margin = side / 8, cell = (side - 2 * margin) / 3;
    const int column = (x - margin) / cell, row = (y - margin) / cell;
    if (x < margin || y < margin || column > 2 || row > 2)
        return -1;
    return row * 3 + column;
}

// The radius of a small icon's corners: enough that its corner pixels are wholly transparent,
// as the large icons' are.
inline int smallRadius(int side) {
    return side / 8 + 1;
}

// The glider that the small icons show, in the same three by three grid.
inline bool smallGliderLive(int cell) {
    constexpr std::string_view glider = ".O."
                                        "..O"
                                        "OOO";
    return cell >= 0 && glider[static_cast<std::size_t>(cell)] == 'O';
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

// An SDL colour as SVG writes it, #rrggbb.
inline std::string svgColour(SDL_Color c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// Writes an SVG picture of `side` units whose corners are rounded with `radius`: `ground` (an SVG
// paint, e.g. a colour or a gradient defined in `definitions`) fills the rounded square, and
// `shapes` (SVG elements) are drawn over it inside the same corners. The exit status: 0 once the
// file is written.
inline int saveSvg(const char* path, int side, int radius, const std::string& definitions,
                   const std::string& ground, const std::string& shapes) {
    const std::string s = std::to_string(side), r = std::to_string(radius);
    std::ofstream file(path);
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << s << "\" height=\"" << s
         << "\" viewBox=\"0 0 " << s << ' ' << s << "\">\n"
         << "<defs>" << definitions << "<clipPath id=\"corners\"><rect width=\"" << s
         << "\" height=\"" << s << "\" rx=\"" << r << "\"/></clipPath></defs>\n"
         << "<g clip-path=\"url(#corners)\">\n<rect width=\"" << s << "\" height=\"" << s
         << "\" fill=\"" << ground << "\"/>\n"
         << shapes << "</g>\n</svg>\n";
    file.close();
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}

// An SVG square of `size` units at (x, y), filled with `colour`.
inline std::string svgSquare(int x, int y, int size, SDL_Color colour) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(size) + "\" height=\"" + std::to_string(size) + "\" fill=\"" +
           svgColour(colour) + "\"/>\n";
}

} // namespace icon
