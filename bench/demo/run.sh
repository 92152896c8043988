#!/usr/bin/env bash
# Frame time of the demo game: its whole play (1000 steps through both rooms, drawn off-screen
# with --headless --fast) against a run of one step, in processor time (best of three), so the
# start-up and the loading drop out. Prints the average processor time of one frame: logic,
# drawing and reading nothing back. Not a test: timings depend on the machine.
#   bench/demo/run.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
ninja -C "$build" velto-run demo >/dev/null

# Processor seconds (user and system) of the demo played for $1 steps.
cpu() {
  local TIMEFORMAT='%U %S' t
  t=$( { time "$build/bin/velto-run" --headless --fast --seed 1 --steps "$1" "$build/examples/demo.exe" \
           >/dev/null 2>&1; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, p, " "); printf "%.4f", p[1] + p[2] }'
}
best() {
  local b="" t
  for _ in 1 2 3; do
    t=$(cpu "$1")
    b=$(awk -v a="$t" -v b="$b" 'BEGIN { if (b == "" || a < b) print a; else print b }')
  done
  echo "$b"
}

one=$(best 1)
all=$(best 1000)
awk -v a="$all" -v o="$one" 'BEGIN {
  printf "demo: %.3f s for 1000 steps, %.3f s for 1 step; %.2f ms of processor time a frame\n", a, o, (a - o) / 999 * 1000
}'
