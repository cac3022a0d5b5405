#!/usr/bin/env bash
# Real photographs for tests, contact sheets and benchmarks, taken from Debian's
# python3-skimage package (its data folder: NASA's public-domain astronaut portrait
# and CC0 photos). Only the package's files are unpacked, nothing is installed.
# Idempotent: does nothing when the photos are there.
set -euo pipefail
cd "$(dirname "$0")/.."
DEST=.photos
PHOTOS=(astronaut.png coffee.png chelsea.png motorcycle_left.png motorcycle_right.png)
have_all=1
for f in "${PHOTOS[@]}"; do [ -s "$DEST/$f" ] || have_all=0; done
[ $have_all -eq 1 ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get download -qq python3-skimage >/dev/null)
dpkg-deb -x "$work"/python3-skimage_*.deb "$work/x"
mkdir -p "$DEST"
for f in "${PHOTOS[@]}"; do
  cp "$work/x/usr/lib/python3/dist-packages/skimage/data/$f" "$DEST/$f"
done
