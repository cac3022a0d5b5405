#!/usr/bin/env bash
# The batch against darktable-cli on the same work, and the batch's peak memory for
# 10 and 100 pictures (outside CI; scripts/install-bench-deps.sh installs darktable).
#   scripts/bench-batch.sh <build folder> <work folder> [rounds, default 3]
# PEAKS=0 leaves out the runs over 10 and 100 pictures.
#
# Both sides get the same 20 JPEGs of 24 megapixels (made from the sample
# photographs), the same chain (local contrast, sharpening, a vignette) and write
# JPEGs at the same quality:
# - ours: bench/batch/batch_run, the batch window of the program as built, with the
#   operators "Local Contrast" and "Schärfen" at their catalogue defaults and
#   "Vignettierung" darkening the corners by 20 % (untinted); it prints the JPEG quality the options give,
#   which darktable then uses;
# - darktable-cli: once on the folder, with a history of its local contrast (local
#   laplacian), sharpen and vignette modules at their defaults, no OpenCL, the same
#   thread count, in a private configuration folder that the first call sets up and
#   every later round keeps.
# Rounds are interleaved (the side that goes first alternates); each round prints
# both whole-process wall times, their ratio, both peak resident sizes and the load.
set -euo pipefail
BUILD=$(realpath "$1")
WORK=$(mkdir -p "$2" && realpath "$2")
ROUNDS=${3:-3}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
THREADS=$(nproc)
command -v darktable-cli > /dev/null || { echo "darktable-cli is missing: scripts/install-bench-deps.sh" >&2; exit 1; }
cd "$WORK"
i=0
for photo in "$ROOT"/.photos/*; do
  [ -f base_$i.jpg ] || convert "$photo" -resize 6000x4000! -quality 92 base_$i.jpg
  i=$((i + 1))
done
for n in 1 10 20 100; do
  mkdir -p src$n
  for k in $(seq 0 $((n - 1))); do
    [ -f src$n/photo_$(printf %03d $k).jpg ] || cp base_$((k % i)).jpg src$n/photo_$(printf %03d $k).jpg
  done
done

# darktable's history: bilat (local contrast) v3 {mode, sigma_r, sigma_s, detail,
# midtone} at its defaults in local laplacian mode; sharpen v1 {radius, amount,
# threshold} at its defaults; vignette v4 as a plain darkening ellipse.
python3 - <<'PY'
import struct
p = [('bilat', 3, struct.pack('<i4f', 1, 0.5, 0.5, 0.25, 0.2)),
     ('sharpen', 1, struct.pack('<3f', 2.0, 0.5, 0.5)),
     ('vignette', 4, struct.pack('<4f2fi2fii', 80.0, 50.0, -0.5, -0.5, 0.0, 0.0, 0, 1.0, 1.0, 0, 1))]
li = ''.join('<rdf:li darktable:num="%d" darktable:operation="%s" darktable:enabled="1" darktable:modversion="%d" '
             'darktable:params="%s" darktable:multi_name="" darktable:multi_priority="0"/>' % (n, op, v, b.hex())
             for n, (op, v, b) in enumerate(p))
open('bench.xmp', 'w').write('<?xml version="1.0" encoding="UTF-8"?><x:xmpmeta xmlns:x="adobe:ns:meta/">'
  '<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description rdf:about="" '
  'xmlns:darktable="http://darktable.sf.net/" darktable:xmp_version="5" darktable:history_end="%d">'
  '<darktable:history><rdf:Seq>%s</rdf:Seq></darktable:history></rdf:Description></rdf:RDF></x:xmpmeta>'
  % (len(p), li))
PY

now() { date +%s.%N; }
ms() { python3 -c "print(int((float('$2') - float('$1')) * 1000))"; }
peak_kib() { sed -n 's/.*Maximum resident set size (kbytes): //p' "$1"; }

QUALITY=""
run_ours() { # n -> prints "<wall ms> <peak KiB>"
  rm -rf out$1 home$1; mkdir -p out$1 home$1
  local start end
  start=$(now)
  HOME=$WORK/home$1 /usr/bin/time -v "$BUILD/bench/batch/batch_run" "$WORK/src$1" "$WORK/out$1" .jpg > run$1.log 2>&1
  end=$(now)
  QUALITY=$(sed -n 's/.*jpeg_quality=\([0-9]*\).*/\1/p' run$1.log)
  echo "$(ms "$start" "$end") $(peak_kib run$1.log)"
}
run_darktable() { # n -> prints "<wall ms> <peak KiB>"
  rm -rf dtout; mkdir -p dtout
  local start end
  start=$(now)
  OMP_NUM_THREADS=$THREADS /usr/bin/time -v darktable-cli "$WORK/src$1" "$WORK/bench.xmp" "$WORK/dtout" \
    --out-ext jpg --apply-custom-presets false --core --configdir "$WORK/dtconf" --library :memory: \
    --conf opencl=FALSE --conf plugins/imageio/format/jpeg/quality=$QUALITY > dt.log 2>&1
  end=$(now)
  echo "$(ms "$start" "$end") $(peak_kib dt.log)"
}

# The quality our batch writes decides darktable's; a first run of ours over one
# picture finds it and warms both sides (darktable's first call also sets its
# configuration folder up, which every later call keeps).
run_ours 1 > /dev/null
[ -n "$QUALITY" ] || { echo "batch_run printed no JPEG quality" >&2; tail -5 run1.log >&2; exit 1; }
run_darktable 1 > /dev/null
[ "$(ls dtout | wc -l)" -eq 1 ] || { echo "darktable-cli wrote nothing" >&2; tail -5 dt.log >&2; exit 1; }
echo "== 20 pictures of 24 MP, local contrast + sharpen + vignette, JPEG quality $QUALITY, $THREADS threads"
for r in $(seq 1 "$ROUNDS"); do
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  if [ $((r % 2)) -eq 1 ]; then
    read -r ours ours_peak < <(run_ours 20); read -r dt dt_peak < <(run_darktable 20)
  else
    read -r dt dt_peak < <(run_darktable 20); read -r ours ours_peak < <(run_ours 20)
  fi
  written=$(ls out20 | wc -l); dtwritten=$(ls dtout | wc -l)
  split=$(grep -o 'scan_and_previews_ms=[0-9]* run_ms=[0-9]*' run20.log)
  echo "round $r load $load: ours ${ours} ms (${split}, ${written} files, peak ${ours_peak} KiB)" \
       "darktable ${dt} ms (${dtwritten} files, peak ${dt_peak} KiB)" \
       "ratio $(python3 -c "print(round($ours / $dt, 3))")"
done
[ "${PEAKS:-1}" = 0 ] && exit 0
echo "== batch, 10 and 100 pictures (peak memory)"
for n in 10 100; do
  read -r t peak < <(run_ours $n)
  echo "$n pictures: ${t} ms, peak ${peak} KiB; $(grep -o '^BATCH.*' run$n.log)"
done
