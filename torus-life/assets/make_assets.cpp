// Draws the four images torus-life shows and saves them as PNG files into the directory named
// on the command line. The build runs it, so the pictures come from this source alone and
// anyone can change them here (the desktop icon is drawn by icon/draw_icon.cpp).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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

// Letters of the title and of the keys under it, 5 x 7: rows of '.' and 'O'. A letter with a
// descender is drawn `drop` rows lower, below the line the others stand on.
struct Glyph {
    char letter;
    std::array<std::string_view, 7> rows;
    int drop = 0;
};
constexpr int descent = 2; // rows below the line
constexpr std::array<Glyph, 27> glyphs{{
    {'G', {".OOO.", "O...O", "O....", "O.OOO", "O...O", "O...O", ".OOO."}},
    {'O', {".OOO.", "O...O", "O...O", "O...O", "O...O", "O...O", ".OOO."}},
    {'L', {"O....", "O....", "O....", "O....", "O....", "O....", "OOOOO"}},
    {'U', {"O...O", "O...O", "O...O", "O...O", "O...O", "O...O", ".OOO."}},
    {'D', {"OOOO.", "O...O", "O...O", "O...O", "O...O", "O...O", "OOOO."}},
    {'a', {".....", ".....", ".OOO.", "....O", ".OOOO", "O...O", ".OOOO"}},
    {'e', {".....", ".....", ".OOO.", "O...O", "OOOOO", "O....", ".OOO."}},
    {'f', {"..OO.", ".O...", ".O...", "OOOO.", ".O...", ".O...", ".O..."}},
    {'h', {"O....", "O....", "OOOO.", "O...O", "O...O", "O...O", "O...O"}},
    {'i', {"..O..", ".....", ".OO..", "..O..", "..O..", "..O..", ".OOO."}},
    {'k', {"O....", "O....", "O..O.", "O.O..", "OO...", "O.O..", "O..O."}},
    {'l', {".OO..", "..O..", "..O..", "..O..", "..O..", "..O..", ".OOO."}},
    {'m', {".....", ".....", "OO.O.", "O.O.O", "O.O.O", "O.O.O", "O.O.O"}},
    {'n', {".....", ".....", "OOOO.", "O...O", "O...O", "O...O", "O...O"}},
    {'o', {".....", ".....", ".OOO.", "O...O", "O...O", "O...O", ".OOO."}},
    {'p', {"OOOO.", "O...O", "O...O", "O...O", "OOOO.", "O....", "O...."}, 2},
    {'q', {".OOOO", "O...O", "O...O", "O...O", ".OOOO", "....O", "....O"}, 2},
    {'r', {".....", ".....", "O.OO.", "OO..O", "O....", "O....", "O...."}},
    {'s', {".....", ".....", ".OOOO", "O....", ".OOO.", "....O", "OOOO."}},
    {'t', {".O...", ".O...", "OOOO.", ".O...", ".O...", ".O..O", "..OO."}},
    {'u', {".....", ".....", "O...O", "O...O", "O...O", "O..OO", ".OO.O"}},
    {'w', {".....", ".....", "O...O", "O...O", "O.O.O", "O.O.O", ".O.O."}},
    {'x', {".....", ".....", "O...O", ".O.O.", "..O..", ".O.O.", "O...O"}},
    {'y', {"O...O", "O...O", "O...O", "O...O", ".OOOO", "....O", ".OOO."}, 2},
    {'z', {".....", ".....", "OOOOO", "...O.", "..O..", ".O...", "OOOOO"}},
    {'/', {"....O", "....O", "...O.", "..O..", ".O...", "O....", "O...."}},
    {':', {".....", "..O..", "..O..", ".....", "..O..", "..O..", "....."}},
}};

// What the menu tells the player under the title.
constexpr std::string_view keysText = "Up / Down: map size   any other key: play   x: quit";

// The title must fit the narrowest screen it is made for, 1024 pixels, and the title and half
// the play button together must end above the map-size number on the lowest, 720 pixels: the
// number's top edge is H / 1.2 minus the font's 59-pixel line, so the two may take H / 3 - 59
// = 181 rows. Both hold with room to spare at these sizes.
constexpr int titleCell = 9; // one Life cell of a title letter
constexpr int keysPixel = 3; // one dot of a letter of the keys
constexpr int advance = 6;   // letter width plus one empty column, in cells or dots
constexpr int titlePadding = 16;
constexpr int keysGap = 8; // between the title letters and the keys
constexpr int bannerEdge = 5;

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

int textWidth(std::string_view text, int dot) {
    return (static_cast<int>(text.size()) * advance - 1) * dot;
}

// Writes `text` in `colour` with its top-left corner at (left, top), each letter dot a
// `dot`-pixel square of which `inset` pixels on every side are left blank.
void write(SDL_Surface* s, std::string_view text, int left, int top, int dot, int inset,
           Colour colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = glyphFor(text[i]);
        if (!g)
            continue; // a space
        const int x0 = left + static_cast<int>(i) * advance * dot;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col)
                if (g->rows[static_cast<size_t>(row)][static_cast<size_t>(col)] == 'O')
                    fill(s, x0 + col * dot + inset, top + (row + g->drop) * dot + inset,
                         dot - 2 * inset, dot - 2 * inset, colour);
    }
}

// The name drawn as Life cells on a banner, and under it the keys the menu answers to.
SDL_Surface* drawTitle() {
    constexpr std::string_view name = "Game Of Life";
    const int width = std::max(textWidth(name, titleCell), textWidth(keysText, keysPixel));
    const int keysTop = titlePadding + 7 * titleCell + keysGap;
    SDL_Surface* s =
        newSurface(2 * titlePadding + width, keysTop + (7 + descent) * keysPixel + titlePadding);
    frame(s, bannerEdge, ink, banner);
    write(s, name, titlePadding + (width - textWidth(name, titleCell)) / 2, titlePadding, titleCell,
          1, ink);
    write(s, keysText, titlePadding + (width - textWidth(keysText, keysPixel)) / 2, keysTop,
          keysPixel, 0, ink);
    return s;
}

// Drawn at half its size: 160 x 48 on screen. A click on it does nothing, as any key plays,
// so it says so: "any key" and the play sign, in white on the button's face.
SDL_Surface* drawPlayButton() {
    constexpr std::string_view label = "any key";
    constexpr int labelDot = 4;
    constexpr int height = 40; // of the triangle
    constexpr int reach = 34;  // its width
    constexpr int gap = 16;    // between the label and the triangle
    SDL_Surface* s = newSurface(320, 96);
    frame(s, 6, buttonEdge, buttonFace);
    const int labelWidth = textWidth(label, labelDot);
    const int left = (s->w - labelWidth - gap - reach) / 2;
    const int labelTop = (s->h - (7 + descent) * labelDot) / 2;
    write(s, label, left, labelTop, labelDot, 0, white);
    // A triangle pointing right, its middle on the line the letters stand on.
    const int top = labelTop + 7 * labelDot / 2 - height / 2;
    for (int y = 0; y < height; ++y) {
        const int across = (y < height / 2 ? y : height - 1 - y) * reach / (height / 2);
        fill(s, left + labelWidth + gap, top + y, across, 1, white);
    }
    return s;
}

// A fluted sandstone column: capital and base blocks, a shaft shaded like a cylinder. 84
// pixels wide, both columns are wholly on screen and clear of the grid on every screen from
// 1024 x 768 up: the narrowest margin beside a grid as high as the screen is 128 pixels, on
// 4:3 and 5:4 screens, and the right column, drawn half its width from the grid, must end
// within it (84 * 3 / 2 = 126), which leaves the left one 44 pixels from the grid where the
// right one is 42.
SDL_Surface* drawColumn() {
    SDL_Surface* s = newSurface(84, 600);
    constexpr int flute = 7;
    for (int x = 0; x < s->w; ++x) {
        const int distance = x < s->w / 2 ? s->w / 2 - x : x - s->w / 2;
        const int shade = 225 - distance * 70 / (s->w / 2);
        const bool inFlute = (x / flute) % 2 == 1 && x > flute && x < s->w - flute;
        const int dim = inFlute ? 30 : 0;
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
