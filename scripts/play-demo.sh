#!/usr/bin/env bash
# Sets up everything on a fresh Debian 12 machine, builds the runner and the demo game,
# and plays it. Until the runtime can show the game, this prints the demo's description.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/bin/velto-run" --info "$root/build/examples/demo.exe"
