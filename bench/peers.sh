#!/usr/bin/env bash
# Runs each of our speed-critical jobs beside the peer that does the same job, round
# by round (A then B, then the next pair, then the next round), every row warm for at
# least 2 s, and prints one table: the median time of each side, the median ratio and
# the ratio of every round. Not part of CI: run it on a quiet machine after building
# the benchmarks with the peers installed (scripts/install-bench-deps.sh).
#
#   bench/peers.sh [rounds] [build folder] [set]   (defaults: 5, build, peers)
#
# set "peers" pairs our jobs with other libraries' same jobs; set "floors" pairs the
# slowest operators at their defaults with the floor of the same picture (the passes
# no version of the operator can skip), since no other program does their work; set
# "open" is the open-to-first-picture pair of "peers" alone.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-5}
BUILD=${2:-build}
SET=${3:-peers}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
PHOTO=.photos/dune.jpg
[ -f "$PHOTO" ] || { echo "missing $PHOTO: run scripts/fetch-sample-photos.sh" >&2; exit 1; }
command -v convert >/dev/null || { echo "missing convert: scripts/install-bench-deps.sh" >&2; exit 1; }
convert "$PHOTO" -resize '6000x4000!' -depth 16 -endian LSB "rgb:$OUT/photo.rgb"
export TK_BENCH_PHOTO="$OUT/photo.rgb"
load() { cut -d' ' -f1-3 /proc/loadavg; }

# name | benchmark program | our row | the peer's row (names without their suffixes)
OPS=bench/engine/operators/bench_engine_operators
case "$SET" in
peers)
  PAIRS=(
    "median 3x3, 8 thr vs 1 (*)|$OPS|prep/DeNoiseMedian|prep/opencv/medianBlur3"
    "median 3x3, 1 thread|$OPS|prep/1thread/DeNoiseMedian|prep/1thread/opencv/medianBlur3"
    "Gaussian radius 50|$OPS|Light/GaussSmooth/50|Light/OpenCV_GaussianBlur/50"
    "HSL|$OPS|colorOperator/HSL|OpenCVHSV"
    "bilinear 24 MP to 1 MP|bench/engine/core/bench_engine_core|BM_ZoomBilinearTo1MP|BM_OpenCVResizeLinearTo1MP"
    "open JPEG to first picture|bench/io_open/bench_io_open|BM_OpenToFirstPreview|BM_FreeImageDecode"
  )
  ;;
open)
  PAIRS=("open JPEG to first picture|bench/io_open/bench_io_open|BM_OpenToFirstPreview|BM_FreeImageDecode")
  ;;
floors)
  PAIRS=(
    "Fire / flat picture|$OPS|streakLook/Fire|firesmoke/floor/FireWithoutStreaks"
    "Fire / walk, no deposits (w)|$OPS|streakLook/Fire|firesmoke/floor/FireWalkWithoutDeposits"
    "Fire / walk, stored (w)|$OPS|streakLook/Fire|firesmoke/floor/FireWalkStoringDeposits"
    "Smoke / flat picture|$OPS|streakLook/Smoke|firesmoke/floor/SmokeWithoutStreaks"
    "Smoke / walk, no deposits (w)|$OPS|streakLook/Smoke|firesmoke/floor/SmokeWalkWithoutDeposits"
    "Smoke / walk, stored (w)|$OPS|streakLook/Smoke|firesmoke/floor/SmokeWalkStoringDeposits"
    "Kirlian / banded copy|$OPS|kirlian/Kirlian_defaults|kirlian/bandedCopy"
    "DeNoiseLumUHD / copy|$OPS|prep/DeNoiseLumUHD|prep/bandedCopy"
    "UHDLumSharpen / copy|$OPS|prep/UHDLumSharpen|prep/bandedCopy"
    "DeNoiseLumIterHD max / copy|$OPS|prep/DeNoiseLumIterHD_200iterations|prep/bandedCopy"
  )
  ;;
*)
  echo "unknown set $SET: peers, floors or open" >&2
  exit 1
  ;;
esac

escape() { printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g'; }

for round in $(seq 1 "$ROUNDS"); do
  load >"$OUT/load.$round"
  if [ $((round % 2)) -eq 1 ]; then SIDES="ours peer"; else SIDES="peer ours"; fi
  for i in "${!PAIRS[@]}"; do
    IFS='|' read -r name program ours peer <<<"${PAIRS[$i]}"
    if [ ! -x "$BUILD/$program" ]; then
      echo "missing $BUILD/$program: build the benchmarks first" >&2
      exit 1
    fi
    for side in $SIDES; do
      row=${!side}
      (cd "$(dirname "$BUILD/$program")" &&
        QT_QPA_PLATFORM=offscreen "./$(basename "$program")" --benchmark_filter="^$(escape "$row")/" \
          --benchmark_out="$OUT/$i.$side.$round.json" --benchmark_out_format=json >/dev/null 2>&1) || true
    done
  done
  echo "round $round of $ROUNDS done, load $(load)" >&2
  echo " $(load)" >>"$OUT/load.$round"
done

python3 - "$OUT" "$ROUNDS" "$SET" "${PAIRS[@]}" <<'EOF'
import json, statistics, sys
out, rounds, which, pairs = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
def time_ms(path):
    try:
        data = json.load(open(path))
        b = [x for x in data["benchmarks"] if x.get("run_type", "iteration") == "iteration"][0]
        return b["real_time"] * scale[b["time_unit"]]
    except Exception:
        return None
print("picture: a real photograph, .photos/dune.jpg scaled to 6000 x 4000, 16 bits a sample")
print("load (1, 5, 15 min) at the start and the end of each round: " +
      "; ".join(open(f"{out}/load.{r}").read().replace(chr(10), "") for r in range(1, rounds + 1)))
other = "floor" if which == "floors" else "peer"
print(f"{'job':28} {'ours ms':>9} {other + ' ms':>9} {'ratio':>7}  ratio per round")
for i, entry in enumerate(pairs):
    name = entry.split("|")[0]
    ours = [time_ms(f"{out}/{i}.ours.{r}.json") for r in range(1, rounds + 1)]
    peer = [time_ms(f"{out}/{i}.peer.{r}.json") for r in range(1, rounds + 1)]
    ratios = [a / b for a, b in zip(ours, peer) if a and b]
    if not ratios:
        print(f"{name:28} {'-':>9} {'-':>9} {'-':>7}  (a side did not run: peer not installed?)")
        continue
    o = statistics.median([a for a in ours if a])
    p = statistics.median([b for b in peer if b])
    print(f"{name:28} {o:9.1f} {p:9.1f} {statistics.median(ratios):7.2f}  " + " ".join(f"{r:.2f}" for r in ratios))
if which == "peers":
    print("(*) OpenCV's medianBlur is single-threaded: that row is our 8 threads against its one.")
elif which == "floors":
    print("(w) the same run over the same cells, its deposits left out or stored over the cell")
    print("    instead of added (fire's needs AVX-512; elsewhere that row runs the whole fire).")
print(f"Rounds alternate which side runs first; ratios are ours / {other}.")
EOF
