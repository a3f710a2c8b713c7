// Draws bounded-life's icon and saves it as a PNG file at the path named on the command line:
// a glider on a small walled world, in the program's own colours, white and black tiles on a
// dark-blue ground. The build runs it, so the icon comes from this source alone.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdio>
#include <string_view>

namespace {

constexpr int cote = 128;
constexpr int cases = 8;
constexpr int pas = cote / cases;
// The program leaves a 2-pixel strip of ground between tiles; here it is split on both sides
// of each tile so that the wall shows all around the world.
constexpr int joint = 1;

constexpr std::array<std::string_view, cases> dessin = {
    "........", "........", "...O....", "....O...", "..OOO...", "........", "........", "........",
};

void remplit(SDL_Surface* s, int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
    const SDL_Rect rect{x, y, w, h};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
}

SDL_Surface* dessineIcone() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cote, cote, 32, SDL_PIXELFORMAT_RGB888);
    if (s == nullptr)
        return nullptr;
    remplit(s, 0, 0, cote, cote, 0, 16, 158);
    for (int y = 0; y < cases; ++y)
        for (int x = 0; x < cases; ++x) {
            const Uint8 teinte =
                dessin[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'O' ? 0 : 255;
            remplit(s, x * pas + joint, y * pas + joint, pas - 2 * joint, pas - 2 * joint, teinte,
                    teinte, teinte);
        }
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage : dessine_icone <fichier.png>\n");
        return 2;
    }
    SDL_Surface* icone = dessineIcone();
    const bool ecrite = icone != nullptr && IMG_SavePNG(icone, argv[1]) == 0;
    if (!ecrite)
        std::fprintf(stderr, "impossible d'écrire %s : %s\n", argv[1], SDL_GetError());
    SDL_FreeSurface(icone);
    return ecrite ? 0 : 1;
}
