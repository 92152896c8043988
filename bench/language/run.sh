#!/usr/bin/env bash
# Language benchmark: each program here runs with `velto-run --run-code` and the same
# algorithm runs in Lua 5.4, timed in the same run; prints both times and their ratio.
#   bench/language/run.sh [VELTO_RUN]
# Programs: NAME.txt (with the scripts in NAME.scripts/, if any) beside NAME.lua. Both print
# one result, which must agree. Not a test: timings depend on the machine.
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

# Seconds taken by a command; its standard output goes to the file in $1.
timed() {
  local out="$1"; shift
  local start end
  start=$(date +%s.%N)
  "$@" >"$out"
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
printf '%-12s %10s %10s %8s\n' program velto lua ratio
status=0
for program in "$here"/*.txt; do
  name="$(basename "$program" .txt)"
  scripts=()
  if [ -d "$here/$name.scripts" ]; then scripts=("$here/$name.scripts"/*.txt); fi
  tv=$(timed "$tmp/velto" "$runner" --run-code "$program" "${scripts[@]}")
  tl=$(timed "$tmp/lua" lua5.4 "$here/$name.lua")
  printf '%-12s %9.3fs %9.3fs %7.1fx\n' "$name" "$tv" "$tl" "$(awk -v a="$tv" -v b="$tl" 'BEGIN { printf "%.3f", a / b }')"
  if ! cmp -s "$tmp/velto" "$tmp/lua"; then
    echo "  results differ: velto $(cat "$tmp/velto"), lua $(cat "$tmp/lua")" >&2
    status=1
  fi
done
exit $status
