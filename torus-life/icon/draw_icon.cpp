// Draws torus-life's desktop icon at the size (in pixels, a multiple of 8) and into the PNG file
// named on the command line: a glider in the middle of a small torus and another one that the
// edges cut and carry on across them, black cells on the game's pale sky, in a square whose
// rounded corners are transparent. The build runs it for every size desktops look for.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr int cells = 8;
constexpr std::array<std::string_view, cells> rows = {
    "O.....OO", "........", "...O....", "....O...", "..OOO...", "........", ".......O", "O.......",
};

// The share, from 0 to 255, of pixel (x, y) inside a square of `side` whose corners are
// rounded with `radius`: counted on a 4 x 4 grid of points in the pixel, so the edge is smooth.
int coverage(int x, int y, int side, int radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double cx = px < radius ? radius : px > side - radius ? side - radius : px;
            const double cy = py < radius ? radius : py > side - radius ? side - radius : py;
            inside += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
        }
    return inside * 255 / 16;
}

SDL_Surface* drawIcon(int side) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
        return nullptr;
    const int cell = side / cells;
    auto* pixels = static_cast<Uint32*>(s->pixels);
    const int stride = s->pitch / 4;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool live =
                rows[static_cast<size_t>(y / cell)][static_cast<size_t>(x / cell)] == 'O';
            const auto sky = [&](int base, int span, int at) {
                return static_cast<Uint8>(live ? 25 : base + span * at / side);
            };
            pixels[y * stride + x] =
                SDL_MapRGBA(s->format, sky(175, 50, y), sky(205, 30, x), sky(240, -40, y),
                            static_cast<Uint8>(coverage(x, y, side, cell / 2)));
        }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    int side = 0;
    const std::string_view size = argc == 3 ? argv[1] : "";
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), side);
    if (argc != 3 || error != std::errc() || end != size.data() + size.size() || side < cells ||
        side % cells != 0) {
        std::fprintf(stderr, "usage: draw_icon <size, a multiple of %d> <file.png>\n", cells);
        return 2;
    }
    SDL_Surface* icon = drawIcon(side);
    const bool saved = icon != nullptr && IMG_SavePNG(icon, argv[2]) == 0;
    if (!saved)
        std::fprintf(stderr, "cannot write %s: %s\n", argv[2], SDL_GetError());
    SDL_FreeSurface(icon);
    return saved ? 0 : 1;
}
