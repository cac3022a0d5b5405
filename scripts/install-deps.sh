#!/usr/bin/env bash
# Installs every build, test and run dependency from Debian packages.
# Idempotent and non-interactive: packages already present are skipped by apt.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  qt6-translations-l10n
  libqt6opengl6-dev libgl-dev libvulkan-dev
  libfreeimage-dev zlib1g-dev libjpeg62-turbo-dev
  opencl-headers ocl-icd-libopencl1 ocl-icd-opencl-dev pocl-opencl-icd clinfo
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  famfamfam-silk
  # The tools that write the generated data files are run by a test.
  python3
  # Exports are checked by real players and viewers: the movie by ffmpeg, the web
  # animation by a headless browser, the print by rasterising its PDF.
  ffmpeg chromium poppler-utils
  # Projects are saved on a real exFAT volume, mounted in user space.
  exfat-fuse exfatprogs
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
