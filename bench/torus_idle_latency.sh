#!/usr/bin/env bash
# torus-life with no input and under key presses, on private Xvfb displays: the share of one
# core it uses over 10 s in the menu and in the game at 1920 x 1080 and 3840 x 2160 (CPU ticks
# of all its threads, from /proc/PID/stat), and the time from a right-arrow press to the changed
# pixels at MAPSIZE 2160 on the 3840 x 2160 screen (bench/key_latency, which presses the key
# through XTest and polls the screen), each with SDL's default renderer (Mesa's llvmpipe under
# Xvfb) and on SDL's software path (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0).
# On the 3840 x 2160 screen the same client times the floor of that latency on the same
# display, just before and just after the program: bench/frame_floor, a minimal SDL program
# with torus-life's window and renderer that clears its window in another colour and presents
# at each press; the program's median is given as a ratio to the mean of the two. Beside them,
# once after the program, the same window copying a texture of its size unscaled at each press
# (frame_floor copy-keys), as the program's game scene does: what that copy adds to the floor.
# Usage: bench/torus_idle_latency.sh BUILD_DIR [TORUS_LIFE_BINARY]
# The second argument measures another build of the program (an earlier one, say) with this
# build's latency client. SCREENS, LATENCY_RUNS and LATENCY_PRESSES change what is measured
# (by default both screens, 3 runs of 30 presses).
set -euo pipefail
build=$(cd "$1" && pwd)
program=$(realpath "${2:-$build/torus-life/torus-life}")
client=$build/bench/key_latency
floor=$build/bench/frame_floor
runs=${LATENCY_RUNS:-3}
presses=${LATENCY_PRESSES:-30}
work=$(mktemp -d)
xvfb=
private_display=$(dirname "$0")/private_display.sh
cleanup() {
  [ -z "$xvfb" ] || "$private_display" stop "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {
  local started
  started=$("$private_display" start "$1")
  read -r DISPLAY xvfb <<<"$started"
  export DISPLAY
}

stop_display() {
  "$private_display" stop "$xvfb"
  xvfb=
}

. "$(dirname "$0")/process_watch.sh"

# Share of one core that process $1 uses over 10 s, from 1 s after the last input.
idle_share() {
  sleep 1
  cpu_share "$1" 10 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "none"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Median milliseconds from a press to the changed pixel at ($1, $2) over every run, printed
# with the run medians; the client's lines are left in $work/latency.all.
press_latency() {
  local all=()
  rm -f "$work"/latency.*
  for run in $(seq "$runs"); do
    "$client" "$1" "$2" "$presses" >"$work/latency.$run"
    all+=("$(median <"$work/latency.$run")")
    cat "$work/latency.$run" >>"$work/latency.all"
  done
  echo "$(median <"$work/latency.all") ms (run medians ${all[*]} ms;" \
    "$(grep -c lost "$work/latency.all" || true) lost of $((runs * presses)))"
}

# The latency of frame_floor in mode $1 on the display started last, with the rest of the
# arguments given to env; leaves the result in floor_result.
frame_floor_latency() {
  local mode=$1 pid
  shift
  env "$@" "$floor" "$mode" >"$work/floor.out" 2>&1 &
  pid=$!
  window_of "$pid" >/dev/null
  floor_result=$(press_latency "$((w / 2))" "$((h / 2))")
  xdotool key x
  wait "$pid" || true
}

# The floor of the latency, with the arguments given to env; adds its median to floors.
floor_latency() {
  frame_floor_latency keys "$@"
  floors+=("${floor_result%% *}")
  echo "    clear and present at a key press (frame_floor): median $floor_result"
}

# One session on a screen of $1 (WxH), with the rest of the arguments given to env.
session() {
  local size=$1 pid
  shift
  w=${size%x*}
  h=${size#*x}
  start_display "$size"
  floors=()
  if [ "$h" -ge 2160 ]; then floor_latency "$@"; fi
  (cd "$work" && exec env "$@" "$program" >"$work/out" 2>&1) &
  pid=$!
  window_of "$pid" >/dev/null
  echo "    menu, idle: $(idle_share "$pid")"
  # At 3840 x 2160 the map is as large as the screen allows, cells one pixel wide.
  local n=20
  if [ "$h" -ge 2160 ]; then
    n=2160
    xdotool key --delay 1 --repeat $((n - 20)) Up
  fi
  xdotool key Return
  # A blinker across the middle: its ends flip with every generation.
  local cell=$((h / n)) left row col
  left=$((w / 2 - cell * n / 2))
  row=$((n / 2))
  col=$((n / 2))
  for dc in -1 0 1; do
    xdotool mousemove $((left + cell * (col + dc) + cell / 2)) $((cell * row + cell / 2)) click 1
  done
  echo "    game, MAPSIZE $n, idle: $(idle_share "$pid")"
  if [ "$n" -eq 2160 ]; then
    local result
    result=$(press_latency "$((left + cell * col + cell / 2))" "$((cell * (row - 1) + cell / 2))")
    echo "    right arrow to pixels, MAPSIZE $n: median $result (load $(cut -d' ' -f1 /proc/loadavg))"
  fi
  xdotool key x
  wait "$pid" || true
  if [ "$n" -eq 2160 ]; then
    floor_latency "$@"
    echo "    against the floors' mean: $(awk -v p="${result%% *}" -v a="${floors[0]}" \
      -v b="${floors[1]}" 'BEGIN { printf "%.2fx", 2 * p / (a + b) }')"
    frame_floor_latency copy-keys "$@"
    echo "    copy a texture of the screen's size unscaled and present at a key press" \
      "(frame_floor copy-keys): median $floor_result; against the floors' mean:" \
      "$(awk -v c="${floor_result%% *}" -v a="${floors[0]}" -v b="${floors[1]}" \
        'BEGIN { printf "%.2fx", 2 * c / (a + b) }')"
  fi
  stop_display
}

echo "torus-life idle and latency: $program (cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg))"
for size in ${SCREENS:-1920x1080 3840x2160}; do
  echo "  $size, SDL's default renderer (llvmpipe):"
  session "$size" -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION
  echo "  $size, SDL's software path:"
  session "$size" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
done
