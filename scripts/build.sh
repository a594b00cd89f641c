#!/usr/bin/env bash
# Configures (once) and builds the tree in build/ with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QUARN_BUILD_DIR:-build}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja ${QUARN_CMAKE_ARGS:-}
fi
cmake --build "$build" -j"$(nproc)"
