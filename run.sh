#!/usr/bin/env bash
# Installs what is missing, builds, and starts a program (DnaWelto by default).
#   ./run.sh [program] [args...]
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
bash scripts/build.sh
program=${1:-DnaWelto}
[ $# -gt 0 ] && shift
if [ ! -x "build/bin/$program" ]; then
  echo "No program '$program' has been built yet. What can be run:"
  find build/bin -maxdepth 1 -type f -executable -printf '  %f\n' | sort
  exit 1
fi
exec "build/bin/$program" "$@"
