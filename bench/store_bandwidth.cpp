// One core's bandwidth for streamed stores, the ceiling of a generation step bound by memory:
// 16-byte non-temporal stores over a buffer larger than any cache, as the steps stream their
// changes back.
#include <benchmark/benchmark.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t bufferBytes = std::size_t{256} << 20;

// A buffer starting on a cache line, each of its pages touched once before the timing.
struct Buffer {
    std::vector<std::int32_t> storage = std::vector<std::int32_t>(bufferBytes / 4 + 16, 1);
    std::int32_t* cells() {
        const auto address = reinterpret_cast<std::uintptr_t>(storage.data());
        return storage.data() + (64 - address % 64) % 64 / 4;
    }
};

void BM_streamedStores(benchmark::State& state) {
#if defined(__x86_64__)
    Buffer buffer;
    auto* out = reinterpret_cast<__m128i*>(buffer.cells());
    const __m128i ones = _mm_set1_epi32(1);
    for (auto _ : state) {
        for (std::size_t i = 0; i < bufferBytes / sizeof(__m128i); ++i)
            _mm_stream_si128(out + i, ones);
        _mm_sfence();
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bufferBytes));
#else
    state.SkipWithError("streamed stores are x86-64's");
#endif
}
BENCHMARK(BM_streamedStores)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
