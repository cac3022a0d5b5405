#!/usr/bin/env bash
# The start-up restart that puts the C library's large blocks on huge pages, measured
# on the user's roads as whole processes: each road once with the restart (as the
# program starts) and once without it (GLIBC_TUNABLES=glibc.malloc.hugetlb=0, which
# the restart takes as already set), interleaved, the side that goes first
# alternating by round. Prints each round's figures, the ratio with / without and the
# load at the round's start, then the median ratio of every road.
#
# Roads: open a 24-megapixel JPEG to the first picture and the bare decode (in-process
# rows of bench_io_open); a five-operator chain on 24 megapixels (bench_chain); tone
# map and save a 24-megapixel picture (tonemap_run, whole process); a batch of 10
# photos of 24 megapixels (batch_run, whole process); project save, project open and
# an undo point (bench_project rows).
# Not part of CI.
#   bench/restart_ab.sh [rounds, default 3] [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
ROUNDS=${1:-3}
BUILD=$(realpath "${2:-build}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for exe in bench/io_open/bench_io_open bench/chain/bench_chain bench/tonemap/tonemap_run bench/batch/batch_run \
           bench/project/bench_project; do
  [ -x "$BUILD/$exe" ] || { echo "missing $BUILD/$exe: build the benchmarks first" >&2; exit 1; }
done
convert .photos/dune.jpg -resize '6000x4000!' -depth 16 -compress none "$WORK/in.tif"
mkdir -p "$WORK/batch_src"
i=0
for photo in .photos/*; do
  convert "$photo" -resize '6000x4000!' -quality 92 "$WORK/base_$i.jpg"
  i=$((i + 1))
done
for k in $(seq 0 9); do cp "$WORK/base_$((k % i)).jpg" "$WORK/batch_src/photo_$k.jpg"; done

with() { env -u GLIBC_TUNABLES "$@"; }
without() { env GLIBC_TUNABLES=glibc.malloc.hugetlb=0 "$@"; }
wall_ms() { local s e; s=$(date +%s%N); "$@" > /dev/null 2>&1; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
rows() { # side file exe filter -> appends "name ms" lines from the benchmark's JSON
  local side=$1 out=$2 exe=$3 filter=$4
  $side "$BUILD/$exe" --benchmark_filter="$filter" --benchmark_format=json --benchmark_out="$WORK/row.json" \
    > /dev/null 2>&1
  python3 -c "
import json
for b in json.load(open('$WORK/row.json'))['benchmarks']:
    if b.get('run_type', 'iteration') == 'iteration':
        print(b['name'].split('/')[0], round(b['real_time'], 2))" >> "$out"
}
one_side() { # side round
  local side=$1 out="$WORK/$1.$2"
  : > "$out"
  rows "$side" "$out" bench/io_open/bench_io_open 'OpenToFirstPreview|FreeImageDecode'
  rows "$side" "$out" bench/chain/bench_chain 'Chain5_24MP'
  echo "tonemap_and_save_process $(wall_ms $side "$BUILD/bench/tonemap/tonemap_run" "$WORK/in.tif" "$WORK/out.tiff" \
    MP_calcPixelTMmeandiff)" >> "$out"
  rm -rf "$WORK/batch_out" "$WORK/home"; mkdir -p "$WORK/batch_out" "$WORK/home"
  echo "batch_10_photos_process $(wall_ms $side env HOME="$WORK/home" "$BUILD/bench/batch/batch_run" \
    "$WORK/batch_src" "$WORK/batch_out" .jpg)" >> "$out"
  rows "$side" "$out" bench/project/bench_project 'SaveProject24MP|OpenProject24MP|UndoPoint24MP'
}
for round in $(seq 0 "$ROUNDS"); do
  cut -d' ' -f1-3 /proc/loadavg > "$WORK/load.$round"
  if [ $((round % 2)) -eq 1 ]; then one_side with "$round"; one_side without "$round"
  else one_side without "$round"; one_side with "$round"; fi
  echo "round $round of $ROUNDS done (0 is the warm-up), load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
done
python3 - "$WORK" "$ROUNDS" <<'PY'
import statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
def read(side, r):
    return {l.split()[0]: float(l.split()[1]) for l in open(f"{work}/{side}.{r}") if len(l.split()) == 2}
counted = range(1, rounds + 1)
names = list(read("with", 1).keys())
print("with: the restart as the program starts; without: GLIBC_TUNABLES=glibc.malloc.hugetlb=0")
print("rows *_process are whole-process wall times; the others the benchmark's own real time per iteration (ms)")
for r in counted:
    w, o = read("with", r), read("without", r)
    print(f"round {r} ({'with' if r % 2 else 'without'} first), load {open(f'{work}/load.{r}').read().strip()}:")
    for n in names:
        print(f"  {n:28} with {w[n]:9.1f}  without {o[n]:9.1f}  ratio {w[n] / o[n]:.3f}")
print("median ratio with / without:")
for n in names:
    ratios = [read("with", r)[n] / read("without", r)[n] for r in counted]
    print(f"  {n:28} {statistics.median(ratios):.3f}   " + " ".join(f"{x:.3f}" for x in ratios))
PY
