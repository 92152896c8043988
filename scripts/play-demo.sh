#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds the runner and the demo game,
# and plays it in a window. Without a display the demo plays headless by itself and its
# last frame is saved as build/demo.png.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$root/build/bin/velto-run" "$root/build/examples/demo.exe"
fi
echo "No display: the demo plays by itself; its frame of step 900 goes to build/demo.png"
exec "$root/build/bin/velto-run" --headless --fast --steps 900 \
  --screenshot "900:$root/build/demo.png" "$root/build/examples/demo.exe"
