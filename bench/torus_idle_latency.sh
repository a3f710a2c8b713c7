#!/usr/bin/env bash
# torus-life with no input and under key presses, on private Xvfb displays: the share of one
# core it uses over 10 s in the menu and in the game at 1920 x 1080 and 3840 x 2160 (CPU ticks
# of all its threads, from /proc/PID/stat), and the time from a right-arrow press to the changed
# pixels at MAPSIZE 2160 on the 3840 x 2160 screen (bench/key_latency, which presses the key
# through XTest and polls the screen), each with SDL's default renderer (Mesa's llvmpipe under
# Xvfb) and on SDL's software path (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0).
# Usage: bench/torus_idle_latency.sh BUILD_DIR [TORUS_LIFE_BINARY]
# The second argument measures another build of the program (an earlier one, say) with this
# build's latency client. SCREENS, LATENCY_RUNS and LATENCY_PRESSES change what is measured
# (by default both screens, 3 runs of 30 presses).
set -euo pipefail
build=$(cd "$1" && pwd)
program=${2:-$build/torus-life/torus-life}
client=$build/bench/key_latency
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

# One session on a screen of $1 (WxH), with the rest of the arguments given to env.
session() {
  local size=$1 w h pid
  shift
  w=${size%x*}
  h=${size#*x}
  start_display "$size"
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
    local x=$((left + cell * col + cell / 2)) y=$((cell * (row - 1) + cell / 2)) all=()
    for run in $(seq "$runs"); do
      "$client" "$x" "$y" "$presses" >"$work/latency.$run"
      all+=("$(median <"$work/latency.$run")")
      cat "$work/latency.$run" >>"$work/latency.all"
    done
    echo "    right arrow to pixels, MAPSIZE $n: median $(median <"$work/latency.all") ms" \
      "(run medians ${all[*]} ms; $(grep -c lost "$work/latency.all" || true) lost of" \
      "$((runs * presses)))"
    rm -f "$work"/latency.*
  fi
  xdotool key x
  wait "$pid" || true
  stop_display
}

echo "torus-life idle and latency: $program (cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg))"
for size in ${SCREENS:-1920x1080 3840x2160}; do
  echo "  $size, SDL's default renderer (llvmpipe):"
  session "$size" -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION
  echo "  $size, SDL's software path:"
  session "$size" SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
done
