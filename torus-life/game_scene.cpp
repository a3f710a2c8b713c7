// The game frame under the columns and the notice, kept in one texture the size of the screen:
// the white fill and the stretched background drawn straight into it, with the live cells
// painted over them in black. A frame then costs one unscaled copy however many cells live.
// The cells are repainted only when the map (mapVersion) or its place on the screen has
// changed, over the background under the grid, which is kept apart, a strip of rows at a time;
// after a change to the map only the rows whose cells changed, which the toggles and the
// generation mark as they write them (changed_rows.h), so no frame reads the map's other
// rows (a generation of a soup changes nearly every row, a toggle or a blinker's step two or
// three). A change made any other way leaves the record behind, and every row is painted.
#include "game_scene.h"

#include "assets.h"
#include "changed_rows.h"
#include "frame_pieces.h"
#include "map.h"
#include "screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

struct Scene {
    SDL_Texture* texture = nullptr;
    SDL_Point size{0, 0};
    MapGeometry geometry{};
    uint64_t version = 0;
    // The background under the grid, geometry.side pixels a row. A row that repeats the one
    // above it, as a stretched background's rows do, is kept once: backgroundRow[y] is where
    // row y starts.
    std::vector<uint32_t> gridBackground;
    std::vector<size_t> backgroundRow;
    std::vector<uint32_t> liveMask;
    std::vector<uint32_t> strip; // a few rows of the grid, on their way to the texture
    // The columns are painted in too when they stand clear of the grid, as they do on any
    // screen wider than the grid by two columns; else each frame draws them over the cells.
    bool withColumns = false;
};
static Scene scene;

// liveCell as the scene's pixels hold it, in ARGB8888.
static constexpr uint32_t liveArgb = uint32_t{liveCell.a} << 24 | uint32_t{liveCell.r} << 16 |
                                     uint32_t{liveCell.g} << 8 | uint32_t{liveCell.b};

static bool sameGeometry(const MapGeometry& a, const MapGeometry& b) {
    return a.cell == b.cell && a.side == b.side && a.left == b.left;
}

// Pixel rows read back or painted at a time: enough to keep the transfers few, few enough to
// stay in the cache on the way.
static constexpr int stripHeight = 32;

// Keeps `rows` rows of the background under the grid, from row `first` on, read into `pixels`.
static void keepBackgroundRows(const uint32_t* pixels, int first, int rows, size_t side) {
    for (int y = first; y < first + rows; ++y, pixels += side) {
        const auto& kept = scene.gridBackground;
        if (y == 0 || !std::equal(pixels, pixels + side, kept.end() - static_cast<ptrdiff_t>(side)))
            scene.gridBackground.insert(scene.gridBackground.end(), pixels, pixels + side);
        scene.backgroundRow[static_cast<size_t>(y)] = scene.gridBackground.size() - side;
    }
}

// Whether the columns drawColumns places miss the grid at `g`.
static bool columnsClearOf(const MapGeometry& g) {
    const MapGeometry columnsAround = mapGeometry(ScreenDimension.w, ScreenDimension.h, MAPSIZE);
    return sameGeometry(columnsAround, g) && textureSize(columnTexture).x <= g.left;
}

// Draws the white fill and the background into the scene and reads back the part under the
// grid.
static bool paintSceneBackground(const MapGeometry& g) {
    if (SDL_SetRenderTarget(renderer, scene.texture) != 0)
        return false;
    drawBackground();
    drawBackground2();
    scene.withColumns = columnsClearOf(g);
    if (scene.withColumns)
        drawColumns();
    const auto side = static_cast<size_t>(g.side);
    scene.gridBackground.clear();
    // Pages reserved but never written take no memory.
    scene.gridBackground.reserve(side * side);
    scene.backgroundRow.resize(side);
    scene.strip.resize(side * stripHeight);
    bool read = true;
    for (int first = 0; read && first < g.side; first += stripHeight) {
        const int rows = std::min(stripHeight, g.side - first);
        const SDL_Rect strip{g.left, first, g.side, rows};
        read = SDL_RenderReadPixels(renderer, &strip, SDL_PIXELFORMAT_ARGB8888, scene.strip.data(),
                                    static_cast<int>(side * sizeof(uint32_t))) == 0;
        if (read)
            keepBackgroundRows(scene.strip.data(), first, rows, side);
    }
    SDL_SetRenderTarget(renderer, nullptr);
    return read;
}

// One row of cells as a mask of `g.cell` pixels per cell: all ones where the cell is live.
static void maskCellRow(const int32_t* cells, int32_t n, const MapGeometry& g, uint32_t* mask) {
    if (g.cell == 1) {
        for (int32_t j = 0; j < n; ++j)
            mask[j] = cells[j] == 1 ? ~0u : 0u;
        return;
    }
    for (int32_t j = 0; j < n; ++j)
        std::fill_n(mask + j * g.cell, g.cell, cells[j] == 1 ? ~0u : 0u);
}

// Paints the cells of map rows [first, last) over the background under the grid, at most
// a strip's height of them. Called with mapMutex held.
static bool paintCellRows(int32_t first, int32_t last, const MapGeometry& g) {
    const auto side = static_cast<size_t>(g.side);
    const auto n = static_cast<int32_t>(map.size());
    const uint32_t* mask = scene.liveMask.data();
    uint32_t* out = scene.strip.data();
    for (int32_t i = first; i < last; ++i) {
        maskCellRow(map[static_cast<size_t>(i)], n, g, scene.liveMask.data());
        for (int y = i * g.cell; y < (i + 1) * g.cell; ++y, out += side) {
            const uint32_t* under =
                scene.gridBackground.data() + scene.backgroundRow[static_cast<size_t>(y)];
            for (size_t x = 0; x < side; ++x)
                out[x] = (under[x] & ~mask[x]) | (liveArgb & mask[x]);
        }
    }
    const SDL_Rect rows{g.left, first * g.cell, g.side, (last - first) * g.cell};
    return SDL_UpdateTexture(scene.texture, &rows, scene.strip.data(),
                             static_cast<int>(side * sizeof(uint32_t))) == 0;
}

// Paints the cells over the background under the grid: every row, or only the rows that
// changedRows marks, in runs of consecutive rows at most a strip high. Called with mapMutex
// held.
static bool paintSceneCells(int32_t n, const MapGeometry& g, bool everyRow) {
    const auto side = static_cast<size_t>(g.side);
    const int cellRows = std::max(1, stripHeight / g.cell);
    scene.liveMask.resize(side);
    scene.strip.resize(side * static_cast<size_t>(cellRows * g.cell));
    int32_t run = 0; // first row of the run waiting to be painted
    for (int32_t i = 0; i < n; ++i) {
        const bool changed = everyRow || changedRows.rows[static_cast<size_t>(i)] != 0;
        if ((!changed || i - run == cellRows) && run < i && !paintCellRows(run, i, g))
            return false;
        if (!changed)
            run = i + 1;
        else if (i - run == cellRows)
            run = i;
    }
    return run == n || paintCellRows(run, n, g);
}

// The window's format where it is the one other than ARGB8888 that the scene's pixels fit, so
// that SDL's software renderer copies the scene to the window as plain memory rather than
// converting every pixel. The pixels are written and read as ARGB8888 either way: the alpha
// byte a window has no room for is one the scene never needs, as every pixel is opaque.
static Uint32 sceneFormat() {
    SDL_Window* target = SDL_RenderGetWindow(renderer);
    if (target != nullptr && SDL_GetWindowPixelFormat(target) == SDL_PIXELFORMAT_XRGB8888)
        return SDL_PIXELFORMAT_XRGB8888;
    return SDL_PIXELFORMAT_ARGB8888;
}

static bool makeScene(const SDL_Point& size) {
    if (scene.texture && scene.size.x == size.x && scene.size.y == size.y)
        return true;
    if (scene.texture)
        SDL_DestroyTexture(scene.texture);
    scene.texture =
        SDL_CreateTexture(renderer, sceneFormat(), SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    scene.size = size;
    scene.geometry = {};
    // Every pixel of the scene is opaque, so it can be copied rather than blended.
    return scene.texture != nullptr &&
           SDL_SetTextureBlendMode(scene.texture, SDL_BLENDMODE_NONE) == 0;
}

bool drawScene() {
    const SDL_Point size{ScreenDimension.w, ScreenDimension.h};
    if (!makeScene(size))
        return false;
    {
        std::lock_guard lock(mapMutex);
        const auto n = static_cast<int32_t>(map.size());
        const MapGeometry g = mapGeometry(size.x, size.y, n);
        // A grid wider than the screen, as on a tall screen, is left to the piece-by-piece
        // frame, which clips it.
        if (n == 0 || g.side <= 0 || g.left < 0 || g.left + g.side > size.x)
            return false;
        const bool moved = !sameGeometry(g, scene.geometry);
        if (moved || scene.version != mapVersion) {
            // A scene left half painted must be painted whole next time.
            scene.geometry = {};
            if (moved && !paintSceneBackground(g))
                return false;
            if (!paintSceneCells(n, g, moved || !changesRecordedSince(scene.version, n)))
                return false;
            scene.geometry = g;
            scene.version = mapVersion;
            takeChangedRows();
        }
    }
    // Unscaled at the screen's geometry, which the clicks use, in a window of any size.
    const SDL_Rect screen{0, 0, size.x, size.y};
    return SDL_RenderCopy(renderer, scene.texture, nullptr, &screen) == 0;
}

bool sceneHoldsColumns() {
    return scene.withColumns;
}

void forgetScene() {
    scene.texture = nullptr;
}
