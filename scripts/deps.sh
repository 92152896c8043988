#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev libfuzzer-14-dev
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libgif-dev libsdl2-dev libgl-dev libegl-dev
  libgl1-mesa-dri libegl-mesa0 libfreetype-dev libfontconfig-dev fontconfig
  fonts-liberation2 nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  libopenal-dev libsndfile1-dev libfluidsynth-dev timgm6mb-soundfont xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
