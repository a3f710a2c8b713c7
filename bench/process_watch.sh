# Sourced by the benchmark scripts that run a program on a display: finding its window and
# measuring the processor time it uses.

# Waits until a window of process $1 is mapped and prints its id.
window_of() {
  for _ in $(seq 100); do
    if id=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
      echo "$id"
      return
    fi
    sleep 0.1
  done
  echo "no window for process $1" >&2
  return 1
}

# CPU time (user + system, in clock ticks) that process $1 has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Share of one core that process $1 uses over $2 seconds, with $3 decimals (default 2).
cpu_share() {
  local before after
  before=$(cpu_ticks "$1")
  sleep "$2"
  after=$(cpu_ticks "$1")
  awk -v d=$((after - before)) -v s="$2" -v hz="$(getconf CLK_TCK)" -v p="${3:-2}" \
    'BEGIN { printf "%.*f %%", p, 100 * d / hz / s }'
}
