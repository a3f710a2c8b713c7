#!/usr/bin/env bash
# ./bench.sh: builds both programs and their benchmarks in Release, runs the benchmarks (five
# repetitions each, medians and spread reported), then measures the peak memory and idle CPU of
# both programs at their largest worlds on a virtual 3840 x 2160 display, and torus-life's idle
# CPU and key-to-pixels latency on both SDL paths, the frames of both programs against the
# least a frame costs on the same display (bench/frame_floor). BASELINE=REV also builds
# revision REV of the project (an earlier one, say) and measures its generation step as run, its
# frames and its latency the same way, for a before and after in one run. Extra arguments go to
# the benchmark executables, e.g. --benchmark_filter=updateMap.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$here/build-bench

"$here/scripts/install-deps" bench
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGOL_WERROR=ON -DGOL_TESTS=OFF
cmake --build "$build" -j "$(nproc)" --target bounded_life_bench torus_life_bench bounded-life \
  torus-life key_latency store_bandwidth memory_load frame_floor
baseline=
if [ -n "${BASELINE:-}" ]; then
  baseline=$here/build-bench-baseline
  rm -rf "$baseline/src"
  mkdir -p "$baseline/src"
  git -C "$here" archive "$BASELINE" | tar -x -C "$baseline/src"
  cmake -S "$baseline/src" -B "$baseline" -DCMAKE_BUILD_TYPE=Release -DGOL_WERROR=ON -DGOL_TESTS=OFF
  cmake --build "$baseline" -j "$(nproc)" --target bounded_life_bench torus_life_bench \
    torus-life
fi

echo "cores: $(nproc)"
for bench in bounded_life_bench torus_life_bench; do
  SDL_VIDEODRIVER=dummy "$build/bench/$bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true "$@"
done
"$here/bench/against_bgolly.sh" "$build"
"$here/bench/store_modes.py" "$build" ${baseline:+--baseline "$baseline"}
"$here/bench/peak_memory.sh" "$build"
"$here/bench/bounded_life_window.py" "$build" 5 ${baseline:+"$baseline"}
"$here/bench/torus_idle_latency.sh" "$build"
if [ -n "$baseline" ]; then
  "$here/bench/torus_idle_latency.sh" "$build" "$baseline/torus-life/torus-life"
fi
