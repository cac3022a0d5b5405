#!/usr/bin/env bash
# Image stacking against ImageMagick's "-evaluate-sequence mean" on the same 20
# frames of 24 megapixels, in the same run (not part of CI).
# usage: bench/stacking_vs_imagemagick.sh <build folder>
set -euo pipefail
BUILD=${1:-build}
PROBE="$BUILD/tests/io/stack_memory_probe"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# Debian's ImageMagick policy caps its pixel cache far below 20 such frames; the
# peer gets the memory it needs, from a policy of this run only.
cat > "$WORK/policy.xml" <<'POLICY'
<policymap>
  <policy domain="resource" name="memory" value="16GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="disk" value="32GiB"/>
  <policy domain="resource" name="area" value="1GP"/>
</policymap>
POLICY
export MAGICK_CONFIGURE_PATH="$WORK"
# 20 different frames: one noise field shifted per frame, 8-bit uncompressed TIFF.
convert -size 6000x4000 xc: +noise Random -depth 8 -compress none "$WORK/base.tif"
for i in $(seq -w 1 20); do
  convert "$WORK/base.tif" -roll +${i}0+${i} -compress none "$WORK/frame_$i.tif"
done
cat "$WORK"/frame_*.tif > /dev/null   # both runs read from the page cache

list=("$WORK"/frame_*.tif)
ours_start=$(date +%s.%N)
# The probe stacks its file list through the program's stacking path.
"$PROBE" --list "${list[@]}" 2> "$WORK/ours.log" > /dev/null
ours_end=$(date +%s.%N)
im_start=$(date +%s.%N)
convert "${list[@]}" -evaluate-sequence mean -depth 16 -compress none "$WORK/im_mean.tif"
im_end=$(date +%s.%N)
ours=$(echo "$ours_end - $ours_start" | bc)
im=$(echo "$im_end - $im_start" | bc)
echo "stacking 20 x 24 MP: ours ${ours} s ($(grep -o "peak.*" "$WORK/ours.log")), ImageMagick ${im} s"
