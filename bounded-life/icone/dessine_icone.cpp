// Draws bounded-life's icon at the size (in pixels, a multiple of 8) and into the PNG file named
// on the command line: a glider on a small walled world, in the program's own colours, white
// and black tiles on a dark-blue ground, whose rounded corners are transparent. The build runs
// it for every size desktops look for, so the icons come from this source alone.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

constexpr int cases = 8;
constexpr std::array<std::string_view, cases> dessin = {
    "........", "........", "...O....", "....O...", "..OOO...", "........", "........", "........",
};

// The share, from 0 to 255, of pixel (x, y) inside a square of side `cote` whose corners are
// rounded with `rayon`: counted on a 4 x 4 grid of points in the pixel, so the edge is smooth.
int couverture(int x, int y, int cote, int rayon) {
    int dedans = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double cx = px < rayon ? rayon : px > cote - rayon ? cote - rayon : px;
            const double cy = py < rayon ? rayon : py > cote - rayon ? cote - rayon : py;
            dedans += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= rayon * rayon;
        }
    return dedans * 255 / 16;
}

// The colour of a pixel: the blue ground in the joints, otherwise the white or black tile. The
// program leaves a 2-pixel strip of ground between tiles; here it is split on both sides of each
// tile, so that the wall shows all around the world.
SDL_Color teinte(int x, int y, int pas) {
    const int joint = pas >= 16 ? pas / 16 : 1;
    const int dx = x % pas, dy = y % pas;
    if (dx < joint || dy < joint || dx >= pas - joint || dy >= pas - joint)
        return {0, 16, 158, 255};
    const bool vivante =
        dessin[static_cast<std::size_t>(y / pas)][static_cast<std::size_t>(x / pas)] == 'O';
    const Uint8 gris = vivante ? 0 : 255;
    return {gris, gris, gris, 255};
}

SDL_Surface* dessineIcone(int cote) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cote, cote, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr)
        return nullptr;
    const int pas = cote / cases;
    auto* pixels = static_cast<Uint32*>(s->pixels);
    const int largeur = s->pitch / 4;
    for (int y = 0; y < cote; ++y)
        for (int x = 0; x < cote; ++x) {
            const SDL_Color c = teinte(x, y, pas);
            pixels[y * largeur + x] = SDL_MapRGBA(
                s->format, c.r, c.g, c.b, static_cast<Uint8>(couverture(x, y, cote, pas / 2)));
        }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    int cote = 0;
    const std::string_view taille = argc == 3 ? argv[1] : "";
    const auto [fin, erreur] = std::from_chars(taille.data(), taille.data() + taille.size(), cote);
    if (argc != 3 || erreur != std::errc() || fin != taille.data() + taille.size() ||
        cote < cases || cote % cases != 0) {
        std::fprintf(stderr, "usage : dessine_icone <taille, multiple de %d> <fichier.png>\n",
                     cases);
        return 2;
    }
    SDL_Surface* icone = dessineIcone(cote);
    const bool ecrite = icone != nullptr && IMG_SavePNG(icone, argv[2]) == 0;
    if (!ecrite)
        std::fprintf(stderr, "impossible d'écrire %s : %s\n", argv[2], SDL_GetError());
    SDL_FreeSurface(icone);
    return ecrite ? 0 : 1;
}
