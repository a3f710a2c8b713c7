// bounded-life: the first generations of reglesEvolutions on soups, on each way the bit copy can
// take and on the general path, and the frames the event loop draws after a generation, by SDL's
// software renderer into a surface the size of the window, or presented in a real window by the
// renderer SDL gives it.
#include "affichage.h"
#include "monde.h"
#include "monde_en_bits.h"
#include "soup.h"
#include "taille_fenetre.h"
#include "texture_tuiles.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Makes a soup world of side n and returns its column pointers.
std::int32_t** mondeAleatoire(Grille& grille, std::int32_t n) {
    taille_monde_delimitee = n;
    std::int32_t** monde = alloueMonde(grille, n);
    fillSoup(n, [&](std::int32_t x, std::int32_t y, std::int32_t v) { monde[x][y] = v; });
    return monde;
}

// The bytes the first 100 generations of the soup write back into a world of side n: every run
// of 64 cells of a column in which a cell changed, as the bit copy writes them. Counted once,
// untimed, by comparing each generation with the one before, once for each side.
double octetsEcrits(std::int32_t n) {
    static std::map<std::int32_t, double> connus;
    if (const auto connu = connus.find(n); connu != connus.end())
        return connu->second;
    Grille grille;
    std::int32_t** monde = mondeAleatoire(grille, n);
    std::vector<std::int32_t> avant = grille.cellules;
    double octets = 0;
    for (int g = 0; g < soupGenerations; ++g) {
        reglesEvolutions(monde);
        for (std::int32_t x = 0; x < n; ++x)
            for (std::int32_t debut = 0; debut < n; debut += 64) {
                const std::int32_t fin = std::min(debut + 64, n);
                const auto decalage = monde[x] - grille.cellules.data();
                if (!std::equal(monde[x] + debut, monde[x] + fin, avant.begin() + decalage + debut))
                    octets += static_cast<double>(fin - debut) * sizeof(std::int32_t);
            }
        avant = grille.cellules;
    }
    return connus[n] = octets;
}

// Times the first 100 generations of the world `grille` holds, laid again untimed before each
// iteration.
void chronometreGenerations(benchmark::State& state, Grille& grille, std::int32_t** monde) {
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
}

// Each iteration times the first 100 generations of the soup, laid again untimed before it, on
// the way of the bit copy given, and counts the bytes they write back as a rate.
void mesureGenerations(benchmark::State& state, Instructions instructions, Ecriture ecriture) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const double octets = octetsEcrits(n);
    imposeCheminEnBits(instructions, ecriture);
    Grille grille;
    std::int32_t** monde = mondeAleatoire(grille, n);
    chronometreGenerations(state, grille, monde);
    imposeCheminEnBits(Instructions::lesPlusLarges, Ecriture::laPlusRapide);
    state.SetItemsProcessed(state.iterations() * soupGenerations * n * n);
    state.counters["ecrits"] =
        benchmark::Counter(octets * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

// As the program runs: the widest instructions and the faster way of writing back, as timed.
void BM_reglesEvolutions(benchmark::State& state) {
    mesureGenerations(state, Instructions::lesPlusLarges, Ecriture::laPlusRapide);
}
// As on a processor without AVX2.
void BM_reglesEvolutionsDeBase(benchmark::State& state) {
    mesureGenerations(state, Instructions::deBase, Ecriture::laPlusRapide);
}
// Each way of writing back, pinned.
void BM_reglesEvolutionsParLeCache(benchmark::State& state) {
    mesureGenerations(state, Instructions::lesPlusLarges, Ecriture::parLeCache);
}
void BM_reglesEvolutionsEnFlux(benchmark::State& state) {
    mesureGenerations(state, Instructions::lesPlusLarges, Ecriture::enFlux);
}

// The sides timed: powers of two, and the sides between them (1448 and 2880 of 4-byte cells
// make 8 and 31.6 MiB) where the better way of writing back depends on the cache a grid gets.
void cotes(benchmark::internal::Benchmark* b) {
    b->ArgName("N")->Unit(benchmark::kMillisecond);
    for (const int n : {256, 512, 1024, 1448, 2048, 2880, 4096})
        b->Arg(n);
}
BENCHMARK(BM_reglesEvolutions)->Apply(cotes);
BENCHMARK(BM_reglesEvolutionsDeBase)->Apply(cotes);
BENCHMARK(BM_reglesEvolutionsParLeCache)->Apply(cotes);
BENCHMARK(BM_reglesEvolutionsEnFlux)->Apply(cotes);

// The general path, which worlds holding a value other than 0 and 1 take: the same soup with
// one cell in a hundred holding 2, which the rules keep as it is.
void BM_reglesEvolutionsAutresValeurs(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    Grille grille;
    std::int32_t** monde = mondeAleatoire(grille, n);
    for (std::int32_t x = 0; x < n; ++x)
        for (std::int32_t y = 0; y < n; ++y)
            if ((7 * x + 13 * y) % 100 == 0)
                monde[x][y] = 2;
    signaleCellulesModifiees();
    chronometreGenerations(state, grille, monde);
    state.SetItemsProcessed(state.iterations() * soupGenerations * n * n);
}
BENCHMARK(BM_reglesEvolutionsAutresValeurs)
    ->ArgName("N")
    ->Arg(256)
    ->Arg(1024)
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
