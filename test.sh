#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Extra arguments go to ctest (for example: ./test.sh -R Stream).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
jobs=$(nproc)
# Screenshot renderers (label "screens") are for people to look at, not part of the run.
ctest --output-on-failure -j"$jobs" --timeout 600 -LE screens "$@"
