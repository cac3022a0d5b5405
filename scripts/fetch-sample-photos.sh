#!/usr/bin/env bash
# Real photographs for tests, contact sheets and benchmarks, taken from Debian
# packages: python3-skimage's data folder (NASA's public-domain astronaut portrait
# and CC0 photos) and one landscape of mate-backgrounds' nature set (dune grass, sea
# and sky, GPL-2+). Only the packages' files are unpacked, nothing is installed.
# Idempotent: does nothing when the photos are there.
set -euo pipefail
cd "$(dirname "$0")/.."
DEST=.photos
PHOTOS=(astronaut.png coffee.png chelsea.png motorcycle_left.png motorcycle_right.png)
LANDSCAPE=dune.jpg
have_all=1
for f in "${PHOTOS[@]}" "$LANDSCAPE"; do [ -s "$DEST/$f" ] || have_all=0; done
[ $have_all -eq 1 ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$DEST"
need_skimage=0
for f in "${PHOTOS[@]}"; do [ -s "$DEST/$f" ] || need_skimage=1; done
if [ $need_skimage -eq 1 ]; then
  (cd "$work" && apt-get download -qq python3-skimage >/dev/null)
  dpkg-deb -x "$work"/python3-skimage_*.deb "$work/x"
  for f in "${PHOTOS[@]}"; do
    cp "$work/x/usr/lib/python3/dist-packages/skimage/data/$f" "$DEST/$f"
  done
fi
if [ ! -s "$DEST/$LANDSCAPE" ]; then
  (cd "$work" && apt-get download -qq mate-backgrounds >/dev/null)
  dpkg-deb -x "$work"/mate-backgrounds_*.deb "$work/m"
  cp "$work/m/usr/share/backgrounds/mate/nature/Dune.jpg" "$DEST/$LANDSCAPE"
fi
