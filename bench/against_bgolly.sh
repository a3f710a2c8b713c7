#!/usr/bin/env bash
# Both generation steps against bgolly (Golly's command-line simulator, QuickLife algorithm),
# on one core, on the same 35 % soup, over its first 100 generations: our step benchmarks time
# them from the 32-bit cells, bgolly from the soup loaded as an RLE pattern (the time between
# its generation 0 and 100 stamps). bgolly runs in its two modes, on its unbounded plane and
# on a bounded grid of the soup's size (a plane for bounded-life, a torus for torus-life) with
# the soup centred on it, and the faster one is compared. Ours run twice: as the program runs
# (with AVX2 where the processor has it) and on the baseline instructions every x86-64 or ARM
# processor has. Medians of 5 runs each, ours and the peer's run in turn at each size. bgolly is
# optional (Debian's golly package): without it only our figures are printed.
# Usage: bench/against_bgolly.sh BUILD_DIR (a Release build holding the benchmarks)
set -euo pipefail
build=$(cd "$1" && pwd)
core=$(($(nproc) - 1))
repetitions=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --build "$build" --target soup_rle >/dev/null
peer=$(command -v bgolly || true)

median() {
  sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Milliseconds our benchmark $2 of executable $1 takes for the 100 generations.
ours() {
  SDL_VIDEODRIVER=dummy taskset -c "$core" "$build/bench/$1" --benchmark_filter="^$2\$" \
    --benchmark_repetitions=$repetitions --benchmark_report_aggregates_only=true 2>/dev/null |
    awk -v name="$2_median" '$1 == name { print $2 }'
}

# Milliseconds bgolly takes from generation 0 to 100 of pattern $1.
theirs() {
  for _ in $(seq $repetitions); do
    taskset -c "$core" "$peer" -a QuickLife -m 100 -b -q "$1" |
      awk '$2 == "0" { t0 = $1 } $2 == "100" { print ($1 - t0) * 1000 }'
  done | median
}

# One row: program $1, its benchmark executable $2, name $3 and baseline name $4, the name of
# their argument $5, side $6, soup order $7, bgolly grid letter $8.
row() {
  local n=$6 mine base plane grid best
  mine=$(ours "$2" "$3/$5:$n")
  base=$(ours "$2" "$4/$5:$n")
  if [ -z "$peer" ]; then
    awk -v p="$1" -v n="$n" -v m="$mine" -v b="$base" 'BEGIN {
      printf "| %s | %d | %.2f | %.2f | %.2f | %.2f | — | — | — | — | — |\n", p, n, m,
        n * n * 100 / m / 1e6, b, n * n * 100 / b / 1e6 }'
    return
  fi
  "$build/bench/soup_rle" "$n" "$7" >"$work/plane.rle"
  "$build/bench/soup_rle" "$n" "$7" ":$8$n,$n" >"$work/grid.rle"
  plane=$(theirs "$work/plane.rle")
  grid=$(theirs "$work/grid.rle")
  awk -v p="$1" -v n="$n" -v m="$mine" -v c="$base" -v a="$plane" -v b="$grid" 'BEGIN {
    best = a < b ? a : b
    printf "| %s | %d | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f× | %.2f× |\n", p, n,
      m, n * n * 100 / m / 1e6, c, n * n * 100 / c / 1e6, a, b, n * n * 100 / best / 1e6,
      best / m, best / c }'
}

echo "generation step against bgolly ${peer:+($("$peer" --help 2>&1 | head -n 1 | awk '{ print $4 }')) }on core $core of $(nproc), first 100 generations of the soup:"
echo "| program | side | ours, ms | ours, G cells/s | baseline, ms | baseline, G cells/s | bgolly plane, ms | bgolly grid, ms | bgolly best, G cells/s | ours against bgolly | baseline against bgolly |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
for n in 256 512 1024 2048 4096; do
  row bounded-life bounded_life_bench BM_reglesEvolutions BM_reglesEvolutionsDeBase N "$n" xy P
done
for n in 256 512 1080 2160; do
  row torus-life torus_life_bench BM_updateMap BM_updateMapBaseline MAPSIZE "$n" yx T
done
