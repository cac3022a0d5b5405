#!/usr/bin/env bash
# Installs what the benchmarks compare against (not needed to build or test):
# OpenCV for filters, resampling, colour conversion and denoising; Luminance HDR's
# command-line tone mapper for the whole-process tone-mapping pair of
# bench/peers.sh; ImageMagick for the stacking comparison
# (bench/stacking_vs_imagemagick.sh); darktable-cli for the batch comparison
# (scripts/bench-batch.sh). Idempotent and non-interactive.
set -euo pipefail

PACKAGES=(libopencv-dev luminance-hdr imagemagick darktable)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
