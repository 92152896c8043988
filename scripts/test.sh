#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine and runs the whole test suite: the normal
# build and the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
jobs=$(nproc)

"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
"$root/scripts/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DVELTO_SANITIZE=ON -DVELTO_BENCH=OFF

status=0
echo "== tests"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure || status=1
echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
# The software GL driver runs without threads of its own (rasteriser workers, shader-cache
# queue): they end in its exit handler, and the leak checker crashes when one of them ends
# while it walks the threads.
LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure || status=1
exit $status
