// The frame pieces: the white fill, the title, the half-size play button, the map size, the
// stretched background, the live cells, the two columns and the stable notice. Positions come
// from the display size and the textures' own sizes on every frame, so the layout follows
// whatever screen and images there are; a missing image or font leaves a gap, never a crash.
#include "frame_pieces.h"

#include "assets.h"
#include "map.h"
#include "screen.h"
#include "texts.h"
#include "utility.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

static constexpr SDL_Color screenFill{255, 255, 255, 255};
// Opaque: SDL_ttf's solid mode keeps the colour's alpha, and an alpha of 0 would hide the text.
static constexpr SDL_Color textColour{0, 0, 0, 255};

static void copyTexture(SDL_Texture* texture, const SDL_Rect& where) {
    if (texture)
        SDL_RenderCopy(renderer, texture, nullptr, &where);
}

static void setColour(const SDL_Color& c) {
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
}

// Copies `text` unscaled, centred on the screen's vertical middle line, with its bottom edge
// at `bottom` (the top is truncated toward zero).
static void drawText(const char* text, double bottom) {
    if (!RobotoFont)
        return;
    SDL_Surface* surface = TTF_RenderText_Solid(RobotoFont, text, textColour);
    if (!surface)
        return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    const SDL_Rect where{ScreenDimension.w / 2 - surface->w / 2,
                         static_cast<int>(bottom - surface->h), surface->w, surface->h};
    copyTexture(texture, where);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(surface);
}

void drawBackground() {
    setColour(screenFill);
    const SDL_Rect screen{0, 0, ScreenDimension.w, ScreenDimension.h};
    SDL_RenderFillRect(renderer, &screen);
}

void drawTitle() {
    const SDL_Point t = textureSize(titleTexture);
    const int w = ScreenDimension.w;
    const int h = ScreenDimension.h;
    copyTexture(titleTexture, {w / 2 - t.x / 2, h / 2 - t.y, t.x, t.y});
}

void drawPlayButton() {
    const int titleHeight = textureSize(titleTexture).y;
    const SDL_Point p = textureSize(playButtonTexture);
    const SDL_Point half{p.x / 2, p.y / 2};
    const int w = ScreenDimension.w;
    const int h = ScreenDimension.h;
    copyTexture(playButtonTexture, {w / 2 - half.x / 2, h / 2 + titleHeight, half.x, half.y});
}

void drawMAPSIZE() {
    const std::string number = std::to_string(MAPSIZE.load());
    drawText(number.c_str(), ScreenDimension.h / 1.2);
}

void drawBackground2() {
    copyTexture(backgroundTexture, {0, 0, ScreenDimension.w, ScreenDimension.h});
}

void drawMap() {
    std::vector<SDL_Rect> live;
    {
        std::lock_guard lock(mapMutex);
        const auto n = static_cast<int32_t>(map.size());
        if (n == 0)
            return;
        const MapGeometry g = mapGeometry(ScreenDimension.w, ScreenDimension.h, n);
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                if (map[static_cast<size_t>(i)][j] == 1)
                    live.push_back({g.left + g.cell * j, g.cell * i, g.cell, g.cell});
    }
    setColour(liveCell);
    SDL_RenderFillRects(renderer, live.data(), static_cast<int>(live.size()));
}

void drawColumns() {
    const int columnWidth = textureSize(columnTexture).x;
    const int h = ScreenDimension.h;
    const MapGeometry g = mapGeometry(ScreenDimension.w, h, MAPSIZE);
    const int top = -columnOverhang;
    const int height = h + 2 * columnOverhang;
    copyTexture(columnTexture, {0, top, columnWidth, height});
    copyTexture(columnTexture, {g.left + g.side + columnWidth / 2, top, columnWidth, height});
}

void drawStable() {
    drawText(texts::stableNotice, ScreenDimension.h / 2);
}
