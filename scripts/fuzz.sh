#!/usr/bin/env bash
# Fuzzes the game data loader with libFuzzer: scripts/fuzz.sh [SECONDS] [libFuzzer options...]
# Builds with clang in build-fuzz, writes a seed corpus from the test fixture games and runs
# for SECONDS (default 60). Inputs that fail are saved in build-fuzz/fuzz-artifacts/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="$root/build-fuzz"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELTO_FUZZ=ON -DVELTO_TESTS=OFF -DVELTO_BENCH=OFF >/dev/null
cmake --build "$build" --target velto_load_fuzz velto_fuzz_seed

corpus="$build/fuzz-corpus/load"
artifacts="$build/fuzz-artifacts"
mkdir -p "$corpus" "$artifacts"
"$build/bin/velto_fuzz_seed" "$corpus"
exec "$build/bin/velto_load_fuzz" -max_total_time="$seconds" -max_len=262144 \
  -artifact_prefix="$artifacts/" "$@" "$corpus"
