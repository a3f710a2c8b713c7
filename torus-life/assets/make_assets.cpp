// Draws the four images torus-life shows and saves them as PNG files into the directory named
// on the command line. The build runs it, so the pictures come from this source alone and
// anyone can change them here (the desktop icon is drawn by icon/draw_icon.cpp).
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

struct Colour {
    Uint8 r, g, b;
};

constexpr Colour ink{25, 25, 25};
constexpr Colour banner{250, 233, 160};
constexpr Colour buttonFace{60, 170, 90};
constexpr Colour buttonEdge{20, 90, 40};
constexpr Colour white{255, 255, 255};

// Letters of the title, drawn as Life cells: 5 x 7, rows of '.' and 'O'.
struct Glyph {
    char letter;
    std::array<std::string_view, 7> rows;
};
constexpr std::array<Glyph, 8> glyphs{{
    {'G', {".OOO.", "O...O", "O....", "O.OOO", "O...O", "O...O", ".OOO."}},
    {'a', {".....", ".....", ".OOO.", "....O", ".OOOO", "O...O", ".OOOO"}},
    {'m', {".....", ".....", "OO.O.", "O.O.O", "O.O.O", "O.O.O", "O.O.O"}},
    {'e', {".....", ".....", ".OOO.", "O...O", "OOOOO", "O....", ".OOO."}},
    {'O', {".OOO.", "O...O", "O...O", "O...O", "O...O", "O...O", ".OOO."}},
    {'f', {"..OO.", ".O...", ".O...", "OOOO.", ".O...", ".O...", ".O..."}},
    {'L', {"O....", "O....", "O....", "O....", "O....", "O....", "OOOOO"}},
    {'i', {"..O..", ".....", ".OO..", "..O..", "..O..", "..O..", ".OOO."}},
}};

SDL_Surface* newSurface(int w, int h) {
    return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
}

void fill(SDL_Surface* s, int x, int y, int w, int h, Colour c) {
    const SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b));
}

void put(SDL_Surface* s, int x, int y, Colour c) {
    fill(s, x, y, 1, 1, c);
}

// A filled rectangle inside a border of `edge` pixels.
void frame(SDL_Surface* s, int edge, Colour border, Colour face) {
    fill(s, 0, 0, s->w, s->h, border);
    fill(s, edge, edge, s->w - 2 * edge, s->h - 2 * edge, face);
}

const Glyph* glyphFor(char letter) {
    for (const Glyph& g : glyphs)
        if (g.letter == letter)
            return &g;
    return nullptr;
}

SDL_Surface* drawTitle() {
    constexpr std::string_view text = "Game Of Life";
    constexpr int cell = 14;   // one Life cell of a letter
    constexpr int advance = 6; // letter width plus one empty column
    constexpr int padding = 36;
    const int columns = static_cast<int>(text.size()) * advance - 1;
    SDL_Surface* s = newSurface(2 * padding + columns * cell, 2 * padding + 7 * cell);
    frame(s, 6, ink, banner);
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = glyphFor(text[i]);
        if (!g)
            continue; // a space
        const int left = padding + static_cast<int>(i) * advance * cell;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[static_cast<size_t>(row)][static_cast<size_t>(col)] == 'O')
                    fill(s, left + col * cell + 1, padding + row * cell + 1, cell - 2, cell - 2,
                         ink);
    }
    return s;
}

SDL_Surface* drawPlayButton() {
    SDL_Surface* s = newSurface(400, 160);
    frame(s, 8, buttonEdge, buttonFace);
    // A triangle pointing right, centred on the button.
    const int height = 96;
    const int top = (s->h - height) / 2;
    const int left = s->w / 2 - 40;
    for (int y = 0; y < height; ++y) {
        const int reach = (y < height / 2 ? y : height - 1 - y) * 80 / (height / 2);
        fill(s, left, top + y, reach, 1, white);
    }
    return s;
}

// A fluted sandstone column: capital and base blocks, a shaft shaded like a cylinder.
SDL_Surface* drawColumn() {
    SDL_Surface* s = newSurface(160, 600);
    for (int x = 0; x < s->w; ++x) {
        const int distance = x < s->w / 2 ? s->w / 2 - x : x - s->w / 2;
        const int shade = 225 - distance * 70 / (s->w / 2);
        const bool flute = (x / 10) % 2 == 1 && x > 10 && x < s->w - 10;
        const int dim = flute ? 30 : 0;
        const Colour stone{static_cast<Uint8>(shade - dim), static_cast<Uint8>(shade - 20 - dim),
                           static_cast<Uint8>(shade - 60 - dim)};
        for (int y = 60; y < s->h - 60; ++y)
            put(s, x, y, stone);
    }
    const Colour block{190, 165, 120};
    const Colour groove{130, 110, 75};
    for (int y : {0, s->h - 60}) {
        fill(s, 0, y, s->w, 60, block);
        fill(s, 0, y + 28, s->w, 4, groove);
    }
    return s;
}

// A pale sky with soft diagonal bands: light enough everywhere for black cells to stand out.
SDL_Surface* drawBackground() {
    SDL_Surface* s = newSurface(1920, 1080);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const int band = ((x + y) / 60) % 2 == 0 ? 0 : 12;
            const Colour c{static_cast<Uint8>(175 + 50 * y / s->h + band),
                           static_cast<Uint8>(205 + 30 * x / s->w + band),
                           static_cast<Uint8>(240 - 40 * y / s->h)};
            put(s, x, y, c);
        }
    return s;
}

bool save(SDL_Surface* s, const std::string& path) {
    const bool saved = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!saved)
        std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
    SDL_FreeSurface(s);
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets <output-directory>\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    const bool ok =
        save(drawTitle(), dir + "title.png") && save(drawPlayButton(), dir + "playButton.png") &&
        save(drawColumn(), dir + "column.png") && save(drawBackground(), dir + "background.png");
    return ok ? 0 : 1;
}
