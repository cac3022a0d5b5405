#!/usr/bin/env bash
# Timed batch run against darktable-cli, and the batch's peak memory for 10 and 100
# pictures (outside CI; scripts/install-bench-deps.sh installs darktable).
#   scripts/bench-batch.sh <build folder> <work folder>
# Makes 24-megapixel JPEGs from the sample photographs, runs the program's batch
# (bench/batch/batch_run: a tone mapper, sharpening and a vignette, saved as JPEG)
# over 20 of them, then darktable-cli over the same 20 files, one process per file,
# with a history of its global tone mapper, sharpen and vignette, the same thread
# count and no OpenCL; then the batch over 10 and over 100 pictures for the peaks.
set -euo pipefail
BUILD=$(realpath "$1")
WORK=$2
ROOT=$(cd "$(dirname "$0")/.." && pwd)
THREADS=$(nproc)
mkdir -p "$WORK"
cd "$WORK"
i=0
for photo in "$ROOT"/.photos/*; do
  [ -f base_$i.jpg ] || convert "$photo" -resize 6000x4000! -quality 92 base_$i.jpg
  i=$((i + 1))
done
for n in 10 20 100; do
  mkdir -p src$n
  for k in $(seq 0 $((n - 1))); do
    [ -f src$n/photo_$(printf %03d $k).jpg ] || cp base_$((k % i)).jpg src$n/photo_$(printf %03d $k).jpg
  done
done
python3 - <<'PY'
import struct
p = {'globaltonemap': (3, struct.pack('<i3f', 0, 0.85, 100.0, 0.0)),
     'sharpen': (1, struct.pack('<3f', 2.0, 0.5, 0.5)),
     'vignette': (4, struct.pack('<4f2fi2fii', 80.0, 50.0, -0.5, -0.5, 0.0, 0.0, 0, 1.0, 1.0, 0, 1))}
li = ''.join('<rdf:li darktable:num="%d" darktable:operation="%s" darktable:enabled="1" darktable:modversion="%d" '
             'darktable:params="%s" darktable:multi_name="" darktable:multi_priority="0"/>' % (n, op, v, b.hex())
             for n, (op, (v, b)) in enumerate(p.items()))
open('bench.xmp', 'w').write('<?xml version="1.0" encoding="UTF-8"?><x:xmpmeta xmlns:x="adobe:ns:meta/">'
  '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description rdf:about="" '
  'xmlns:darktable="http://darktable.sf.net/" darktable:xmp_version="5" darktable:history_end="3">'
  '<darktable:history><rdf:Seq>' + li + '</rdf:Seq></darktable:history></rdf:Description></rdf:RDF></x:xmpmeta>')
PY
run_batch() { # n
  rm -rf out$1 home$1; mkdir -p out$1 home$1
  HOME=$WORK/home$1 /usr/bin/time -v "$BUILD/bench/batch/batch_run" "$WORK/src$1" "$WORK/out$1" .jpg > run$1.log 2>&1
  grep -E "^BATCH|Maximum resident" run$1.log
}
echo "== batch, 20 pictures"; run_batch 20
echo "== darktable-cli, 20 pictures, one process per file"
rm -rf dtout dtconf; mkdir -p dtout
start=$(date +%s.%N)
for f in src20/*.jpg; do
  OMP_NUM_THREADS=$THREADS darktable-cli "$f" bench.xmp "dtout/$(basename "$f")" --core --configdir "$WORK/dtconf" \
    --conf opencl=FALSE --conf plugins/imageio/format/jpeg/quality=100 > /dev/null 2>&1
done
end=$(date +%s.%N)
echo "darktable_ms=$(python3 -c "print(int(($end - $start) * 1000))") files=$(ls dtout | wc -l) threads=$THREADS"
echo "== batch, 10 and 100 pictures (peak memory)"; run_batch 10; run_batch 100
