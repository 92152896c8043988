#!/usr/bin/env bash
# Language benchmark: each program here runs with `velto-run --run-code` and the same
# algorithm runs in Lua 5.4, timed in the same run; prints both times and their ratio.
#   bench/language/run.sh [VELTO_RUN]
# Programs: NAME.txt (with the scripts in NAME.scripts/, if any) beside NAME.lua. Both print
# one result, which must agree. Not a test: timings depend on the machine.
# Each time is the best of five runs less the start-up of its interpreter (an empty program,
# also printed): the runner loads its whole library stack at start, which says nothing about
# how fast programs run and would otherwise dominate the short ones.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
runner="${1:-$root/build/bin/velto-run}"

if ! command -v lua5.4 >/dev/null; then
  if [ "$(id -u)" = 0 ]; then apt-get install -y lua5.4 >/dev/null; else sudo apt-get install -y lua5.4 >/dev/null; fi
fi
if [ ! -x "$runner" ]; then
  cmake -S "$root" -B "$root/build" -G Ninja -DVELTO_BENCH=OFF >/dev/null
  ninja -C "$root/build" velto-run >/dev/null
fi

# Processor seconds (user and system) taken by a command; its standard output goes to the file
# in $1. Processor time rather than the clock, so that a busy machine does not blur the figures.
timed() {
  local out="$1"; shift
  local TIMEFORMAT='%U %S' t
  t=$( { time "$@" >"$out" 2>/dev/null; } 2>&1 )
  awk -v t="$t" 'BEGIN { split(t, p, " "); printf "%.3f", p[1] + p[2] }'
}

# The best of five runs of a command, in seconds.
best() {
  local out="$1"; shift
  local b="" t
  for _ in 1 2 3 4 5; do
    t=$(timed "$out" "$@")
    b=$(awk -v a="$t" -v b="$b" 'BEGIN { if (b == "" || a < b) print a; else print b }')
  done
  echo "$b"
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
echo 'show_debug_message(0)' >"$tmp/empty.txt"
echo 'print(0)' >"$tmp/empty.lua"
sv=$(best "$tmp/velto" "$runner" --run-code "$tmp/empty.txt")
sl=$(best "$tmp/lua" lua5.4 "$tmp/empty.lua")
printf '%-12s %9.3fs %9.3fs\n' start-up "$sv" "$sl"
printf '%-12s %10s %10s %8s\n' program velto lua ratio
status=0
for program in "$here"/*.txt; do
  name="$(basename "$program" .txt)"
  scripts=()
  if [ -d "$here/$name.scripts" ]; then scripts=("$here/$name.scripts"/*.txt); fi
  tv=$(best "$tmp/velto" "$runner" --run-code "$program" "${scripts[@]}")
  tl=$(best "$tmp/lua" lua5.4 "$here/$name.lua")
  tv=$(awk -v a="$tv" -v s="$sv" 'BEGIN { d = a - s; printf "%.3f", (d > 0.001 ? d : 0.001) }')
  tl=$(awk -v a="$tl" -v s="$sl" 'BEGIN { d = a - s; printf "%.3f", (d > 0.001 ? d : 0.001) }')
  printf '%-12s %9.3fs %9.3fs %7.1fx\n' "$name" "$tv" "$tl" "$(awk -v a="$tv" -v b="$tl" 'BEGIN { printf "%.3f", a / b }')"
  if ! cmp -s "$tmp/velto" "$tmp/lua"; then
    echo "  results differ: velto $(cat "$tmp/velto"), lua $(cat "$tmp/lua")" >&2
    status=1
  fi
done
exit $status
