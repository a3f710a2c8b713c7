// bounded-life: the first generations of reglesEvolutions on soups, and the frames the event
// loop draws after a generation, by SDL's software renderer into a surface the size of the
// window, or presented in a real window by the renderer SDL gives it.
#include "affichage.h"
#include "monde.h"
#include "soup.h"
#include "texture_tuiles.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Makes a soup world of side n and returns its column pointers.
std::int32_t** mondeAleatoire(Grille& grille, std::int32_t n) {
    taille_monde_delimitee = n;
    std::int32_t** monde = alloueMonde(grille, n);
    fillSoup(n, [&](std::int32_t x, std::int32_t y, std::int32_t v) { monde[x][y] = v; });
    return monde;
}

// Each iteration times the first 100 generations of the soup, laid again untimed before it.
void BM_reglesEvolutions(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    Grille grille;
    std::int32_t** monde = mondeAleatoire(grille, n);
    const std::vector<std::int32_t> soupe = grille.cellules;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(soupe.begin(), soupe.end(), grille.cellules.begin());
        signaleCellulesModifiees();
        state.ResumeTiming();
        for (int g = 0; g < soupGenerations; ++g)
            reglesEvolutions(monde);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * soupGenerations * n * n);
}
BENCHMARK(BM_reglesEvolutions)
    ->ArgName("N")
    ->Arg(256)
    ->Arg(512)
    ->Arg(1024)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond);

// Times the frames the event loop draws after each generation of a soup of the side the third
// argument gives, in a window of the size the first two give, on whatever `renderer` holds,
// then lets the renderer go. The frames show the soup and its next generation in turn, so each
// one paints and uploads what a generation changes.
void mesureImages(benchmark::State& state) {
    width = static_cast<std::int32_t>(state.range(0));
    height = static_cast<std::int32_t>(state.range(1));
    Grille soupe, suivante;
    std::int32_t** mondes[] = {mondeAleatoire(soupe, static_cast<std::int32_t>(state.range(2))),
                               mondeAleatoire(suivante, static_cast<std::int32_t>(state.range(2)))};
    reglesEvolutions(mondes[1]);
    int image = 0;
    for (auto _ : state) {
        std::int32_t** monde = mondes[image++ % 2];
        prevoisImage(monde, true);
        montreImagePrevue(monde);
    }
    libereTextureTuiles();
    SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

// Arguments: window width, window height, world side.
void BM_montreImagePrevue(benchmark::State& state) {
    SDL_Surface* ecran = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(state.range(0)),
                                                        static_cast<int>(state.range(1)), 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(ecran);
    mesureImages(state);
    SDL_FreeSurface(ecran);
}
BENCHMARK(BM_montreImagePrevue)
    ->ArgNames({"w", "h", "N"})
    ->Args({600, 700, 20})
    ->Args({600, 700, 200})
    ->Args({3840, 2160, 20})
    ->Args({3840, 2160, 200})
    ->Args({3840, 2160, 720})
    ->Args({3840, 2160, 1280})
    ->Unit(benchmark::kMillisecond);

// The same frames in a real window with the renderer the program gets, presented to the
// display: run it on an X display, with SDL's default renderer or with
// SDL_RENDER_DRIVER=software and SDL_FRAMEBUFFER_ACCELERATION=0 for SDL's software path. The
// label names the renderer. Rendering threads count, so the time is wall-clock time.
void BM_montreImagePrevueFenetre(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
        SDL_strcmp(SDL_GetCurrentVideoDriver(), "dummy") == 0) {
        state.SkipWithError("needs an X display");
        return;
    }
    window = SDL_CreateWindow("bounded_life_bench", 0, 0, static_cast<int>(state.range(0)),
                              static_cast<int>(state.range(1)), 0);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    mesureImages(state);
    SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_montreImagePrevueFenetre)
    ->ArgNames({"w", "h", "N"})
    ->Args({600, 700, 200})
    ->Args({3840, 2160, 20})
    ->Args({3840, 2160, 200})
    ->Args({3840, 2160, 720})
    ->Args({3840, 2160, 1280})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
