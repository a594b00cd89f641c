#!/usr/bin/env bash
# Installs every Debian package that building, running and testing need.
# Idempotent: asks apt only for what is missing, and updates the lists only then.
set -euo pipefail

PACKAGES=(
  # build
  cmake ninja-build g++ ccache pkg-config
  # libraries
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev nlohmann-json3-dev libcurl4-openssl-dev
  libssl-dev libpugixml-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev python3 xvfb
  # desktop tests: a window manager on the virtual display, and keys and clicks as a user's
  openbox xdotool x11-utils
  # screenshots of programs on the virtual display (ImageMagick's import and display)
  imagemagick
  staden-io-lib-utils python3-biopython unrtf openssl
  # the striped alignment library the kernel benchmark compares with
  libparasail-dev
  # outside programs that tests run for real (fastp and seqkit: the read engine's references)
  ncbi-blast+ seqtk p7zip-full fastp seqkit cd-hit
  # a local FTP server for the download tests
  python3-pyftpdlib
  # the programs' UI font (Liberation Sans) and the fallback
  fonts-liberation fonts-dejavu-core
  # running: opening documents and web pages, refreshing the user's MIME and menu caches
  xdg-utils shared-mime-info desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
