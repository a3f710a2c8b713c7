// torus-life: the first generations of updateMap on soups, on each way the bit copy can take,
// whole game frames of drawGame drawn by SDL's software renderer into a surface the size of the
// screen, and saves of soup maps.
#include "changed_rows.h"
#include "game_scene.h"
#include "map.h"
#include "packed_map.h"
#include "render.h"
#include "soup.h"
#include "syscall_faults.h"
#include "utility.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void mapAleatoire(std::int32_t n) {
    MAPSIZE = n;
    initMap();
    fillSoup(n, [](std::int32_t row, std::int32_t col, std::int32_t v) {
        map[static_cast<size_t>(row)][col] = v;
    });
}

// The bytes the first 100 generations of the soup write back into a map of side n: every run of
// 64 cells of a row in which a cell changed, as the bit copy writes them. Counted once, untimed,
// by comparing each generation with the one before, once for each side.
double bytesWritten(std::int32_t n) {
    static std::map<std::int32_t, double> known;
    if (const auto k = known.find(n); k != known.end())
        return k->second;
    mapAleatoire(n);
    std::vector<std::vector<std::int32_t>> before;
    for (std::int32_t* row : map)
        before.emplace_back(row, row + n);
    double bytes = 0;
    for (int g = 0; g < soupGenerations; ++g) {
        updateMap(map);
        for (size_t row = 0; row < before.size(); ++row) {
            for (std::int32_t start = 0; start < n; start += 64) {
                const std::int32_t end = std::min(start + 64, n);
                if (!std::equal(map[row] + start, map[row] + end, before[row].begin() + start))
                    bytes += static_cast<double>(end - start) * sizeof(std::int32_t);
            }
            std::copy(map[row], map[row] + n, before[row].begin());
        }
    }
    return known[n] = bytes;
}

// Each iteration times the first 100 generations of the soup, laid again untimed before it, on
// the way of the bit copy given, and counts the bytes they write back as a rate.
void timeGenerations(benchmark::State& state, Instructions instructions, Stores stores) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const double bytes = bytesWritten(n);
    pinPackedPath(instructions, stores);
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
    pinPackedPath(Instructions::widest, Stores::fastest);
    state.SetItemsProcessed(state.iterations() * soupGenerations * n * n);
    state.counters["written"] =
        benchmark::Counter(bytes * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

// As the program runs: the widest instructions and the faster way of writing back, as timed.
void BM_updateMap(benchmark::State& state) {
    timeGenerations(state, Instructions::widest, Stores::fastest);
}
// As on a processor without AVX2.
void BM_updateMapBaseline(benchmark::State& state) {
    timeGenerations(state, Instructions::baseline, Stores::fastest);
}
// Each way of writing back, pinned.
void BM_updateMapThroughCache(benchmark::State& state) {
    timeGenerations(state, Instructions::widest, Stores::throughCache);
}
void BM_updateMapStreamed(benchmark::State& state) {
    timeGenerations(state, Instructions::widest, Stores::streamed);
}

void sides(benchmark::internal::Benchmark* b) {
    b->ArgName("MAPSIZE")->Unit(benchmark::kMillisecond);
    for (const int n : {256, 512, 1080, 2160})
        b->Arg(n);
}
BENCHMARK(BM_updateMap)->Apply(sides);
BENCHMARK(BM_updateMapBaseline)->Apply(sides);
BENCHMARK(BM_updateMapThroughCache)->Apply(sides);
BENCHMARK(BM_updateMapStreamed)->Apply(sides);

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

// The text of a soup map as map.txt holds it.
void BM_mapText(benchmark::State& state) {
    mapAleatoire(static_cast<std::int32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(mapText());
}

// A whole save of a soup map as s makes it on the event thread, into a scratch folder: laid
// out, written and synced, over a plain map.txt (a new file renamed over it) or over one with a
// second name (written in place, its old map copied beside it meanwhile). Arguments: the map's
// side and whether it is written in place.
void BM_writeMap(benchmark::State& state) {
    mapAleatoire(static_cast<std::int32_t>(state.range(0)));
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("torus-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "map.txt").string();
    if (!writeMap(file).empty())
        state.SkipWithError("cannot save in the scratch folder");
    if (state.range(1) != 0)
        std::filesystem::create_hard_link(file, dir / "other.txt");
    for (auto _ : state)
        if (!writeMap(file).empty())
            state.SkipWithError("a save failed");
    std::filesystem::remove_all(dir);
}

// The same with every sync answered at once without reaching the disk: what a save holds the
// event thread for besides the sync. Registered last, since the calls stay answered so for the
// rest of the run.
void BM_writeMapWithoutSync(benchmark::State& state) {
    if (!refuseCalls({{SYS_fdatasync, 0}, {SYS_fsync, 0}})) {
        state.SkipWithError("this system cannot filter system calls");
        return;
    }
    BM_writeMap(state);
}

void saves(benchmark::internal::Benchmark* b) {
    b->ArgNames({"MAPSIZE", "inPlace"})->Unit(benchmark::kMillisecond);
    for (const int n : {1080, 2160, 4320})
        for (const int inPlace : {0, 1})
            b->Args({n, inPlace});
}
BENCHMARK(BM_mapText)
    ->ArgName("MAPSIZE")
    ->Arg(1080)
    ->Arg(2160)
    ->Arg(4320)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_writeMap)->Apply(saves);
BENCHMARK(BM_writeMapWithoutSync)->Apply(saves);

} // namespace

int main(int argc, char** argv) {
    std::filesystem::current_path(TORUS_LIFE_DIR);
    TTF_Init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
