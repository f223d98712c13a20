#!/usr/bin/env bash
# Configures and builds one configuration: release (default), debug or asan.
# Usage: scripts/build.sh [release|debug|asan] [extra cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
config=${1:-release}
shift || true
case "$config" in
  release) args=(-DCMAKE_BUILD_TYPE=Release) ;;
  debug) args=(-DCMAKE_BUILD_TYPE=Debug) ;;
  asan) args=(-DCMAKE_BUILD_TYPE=Debug -DBISTROVA_SANITIZE=ON -DBISTROVA_BENCH=OFF) ;;
  *) echo "unknown configuration: $config (release, debug or asan)" >&2; exit 2 ;;
esac
[ "${CI:-}" = "true" ] && args+=(-DBISTROVA_WERROR=ON)
cmake -S . -B "build/$config" -G Ninja "${args[@]}" "$@" >/dev/null
cmake --build "build/$config" -j "${BUILD_JOBS:-$(nproc)}"
