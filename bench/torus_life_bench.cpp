// torus-life: the first generations of updateMap on soups, and whole game frames of drawGame drawn
// by SDL's software renderer into a surface the size of the screen.
#include "game_scene.h"
#include "map.h"
#include "render.h"
#include "soup.h"
#include "utility.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

void mapAleatoire(std::int32_t n) {
    MAPSIZE = n;
    initMap();
    fillSoup(n, [](std::int32_t row, std::int32_t col, std::int32_t v) {
        map[static_cast<size_t>(row)][col] = v;
    });
}

// Each iteration times the first 100 generations of the soup, laid again untimed before it.
void BM_updateMap(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    mapAleatoire(n);
    std::vector<std::vector<std::int32_t>> soup;
    for (std::int32_t* row : map)
        soup.emplace_back(row, row + n);
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::lock_guard lock(mapMutex);
            for (size_t row = 0; row < soup.size(); ++row)
                std::copy(soup[row].begin(), soup[row].end(), map[row]);
            ++mapVersion;
        }
        state.ResumeTiming();
        for (int g = 0; g < soupGenerations; ++g)
            updateMap(map);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * soupGenerations * n * n);
}
BENCHMARK(BM_updateMap)
    ->ArgName("MAPSIZE")
    ->Arg(256)
    ->Arg(512)
    ->Arg(1080)
    ->Arg(2160)
    ->Unit(benchmark::kMillisecond);

// Arguments: screen width, screen height, map side. Every frame follows a toggle, so it pays
// for showing a changed map, and shows the stable notice, the costliest game frame there is.
void BM_drawGame(benchmark::State& state) {
    ScreenDimension.w = static_cast<int>(state.range(0));
    ScreenDimension.h = static_cast<int>(state.range(1));
    const auto n = static_cast<std::int32_t>(state.range(2));
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, ScreenDimension.w, ScreenDimension.h,
                                                         32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(screen);
    forgetScene();
    loadAssets();
    mapAleatoire(n);
    stable = 1;
    for (auto _ : state) {
        toggleCell(n / 2, n / 2);
        drawGame();
    }
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_drawGame)
    ->ArgNames({"w", "h", "MAPSIZE"})
    ->Args({1920, 1080, 20})
    ->Args({1920, 1080, 1080})
    ->Args({3840, 2160, 2160})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::filesystem::current_path(TORUS_LIFE_DIR);
    TTF_Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
