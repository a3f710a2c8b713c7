#!/usr/bin/env bash
# Peak memory (maximum resident set, from GNU time) of bounded-life at N = 4096 and of torus-life
# at MAPSIZE 2160, each in a real window on a private 3840 x 2160 Xvfb display, driven with
# xdotool through a few generations, with the idle CPU use of both programs on the way.
# Usage: bench/peak_memory.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
started=$("$(dirname "$0")/private_display.sh" start 3840x2160)
read -r display xvfb <<<"$started"
cleanup() {
  "$(dirname "$0")/private_display.sh" stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display

. "$(dirname "$0")/process_watch.sh"

program_of() { pgrep -P "$1" | head -n 1; }

peak_mib() { awk '{ printf "%.1f", $1 / 1024 }' "$1"; }

echo "bounded-life 4096:"
/usr/bin/time -f %M -o "$work/bounded.rss" "$build/bounded-life/bounded-life" 4096 \
  >"$work/bounded.out" &
timed=$!
sleep 0.5
pid=$(program_of "$timed")
window=$(window_of "$pid")
sleep 1
echo "  idle CPU over 5 s: $(cpu_share "$pid" 5)"
for _ in 1 2 3 4 5; do xdotool key --window "$window" Right; sleep 0.3; done
kill -TERM "$pid"
wait "$timed" || true
grid=$((4096 * 4096 * 4 / 1048576))
echo "  peak resident memory: $(peak_mib "$work/bounded.rss") MiB" \
  "(target: 3 x $grid MiB of grid + 64 MiB = $((3 * grid + 64)) MiB)"

echo "torus-life 2160:"
# Run from the scratch folder, which map.txt goes to; the images are found beside the program.
(cd "$work" && exec /usr/bin/time -f %M -o "$work/torus.rss" "$build/torus-life/torus-life" \
  >"$work/torus.out") &
timed=$!
sleep 0.5
pid=$(program_of "$timed")
window=$(window_of "$pid")
sleep 1
echo "  menu CPU over 5 s: $(cpu_share "$pid" 5)"
xdotool key --delay 2 --repeat 2140 Up
xdotool key Return
sleep 1
for _ in 1 2 3 4 5; do xdotool key Right; sleep 0.3; done
echo "  game CPU over 5 s: $(cpu_share "$pid" 5)"
# The saved map tells the size the menu reached.
xdotool key s
for _ in $(seq 100); do grep -q "Saved map" "$work/torus.out" && break; sleep 0.1; done
echo "  map side: $(wc -l <"$work/map.txt")"
xdotool key x
wait "$timed" || true
echo "  peak resident memory: $(peak_mib "$work/torus.rss") MiB" \
  "(target: 3 x 17.8 MiB of grid + 64 MiB = 117.4 MiB)"
