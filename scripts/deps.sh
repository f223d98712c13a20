#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libstb-dev libfmt-dev
  libsdl2-dev libgl1-mesa-dev libgl1-mesa-dri
  libharfbuzz-dev libfreetype-dev libfribidi-dev libfontconfig-dev
  fonts-noto-core fonts-noto-cjk
  xvfb xauth clang-14 libclang-rt-14-dev clang-format clang-tidy faketime
  emscripten chromium python3-fonttools dpkg-dev xz-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
