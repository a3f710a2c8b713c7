// A load for the other cores of the machine while a benchmark runs: each thread copies a
// 64 MiB buffer into another, over and over, so that the last-level cache is shared with, and
// the memory bus loaded by, work that streams memory, as a browser or a build does. It stops by
// itself after the given number of seconds (at most ten minutes).
// Usage: memory_load THREADS SECONDS
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t bufferBytes = std::size_t{64} << 20;
constexpr long longestRun = 600;

void copyUntil(std::chrono::steady_clock::time_point end) {
    std::vector<char> from(bufferBytes, 1), to(bufferBytes, 0);
    while (std::chrono::steady_clock::now() < end) {
        std::memcpy(to.data(), from.data(), bufferBytes);
        std::swap(from, to);
    }
}

} // namespace

int main(int argc, char** argv) {
    const long threads = argc == 3 ? std::strtol(argv[1], nullptr, 10) : 0;
    const long seconds = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
    if (threads < 1 || threads > 1024 || seconds < 1) {
        std::fprintf(stderr, "usage: memory_load THREADS SECONDS\n");
        return 2;
    }
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::seconds(std::min(seconds, longestRun));
    std::vector<std::thread> workers;
    for (long i = 0; i < threads; ++i)
        workers.emplace_back(copyUntil, end);
    for (std::thread& worker : workers)
        worker.join();
    return 0;
}
