#!/usr/bin/env bash
# bench/private_display.sh start WxH   or   bench/private_display.sh stop PID
# The one way the benchmarks get a display of their own, as the test harness does: Xvfb picks a
# free display number itself and writes it (-displayfd) once it takes connections, so a
# measure never lands on another server's display that happened to hold a number chosen here.
# `start` prints ":NUMBER PID" and leaves the server running; `stop` ends it, killing it if it
# has not stopped 10 s after SIGTERM. Each wait is bounded.
set -euo pipefail

start() {
  local work number pid
  work=$(mktemp -d)
  # The number arrives on descriptor 3, a file here, which the server writes once it is ready.
  Xvfb -displayfd 3 -screen 0 "$1"x24 -nolisten tcp -noreset 3>"$work/number" \
    >"$work/log" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 600); do
    if [ "$(wc -l <"$work/number")" -ge 1 ]; then
      number=$(head -n 1 "$work/number")
      rm -rf "$work"
      echo ":$number $pid"
      return
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb gave no display number within 60 s:" >&2
  cat "$work/log" >&2
  kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
  return 1
}

stop() {
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
}

case "$#:${1:-}" in
  2:start) start "$2" ;;
  2:stop) stop "$2" ;;
  *) echo "usage: bench/private_display.sh start WxH | stop PID" >&2; exit 2 ;;
esac
