#!/usr/bin/env bash
# One photograph tone mapped as a whole process (read a 16-bit TIFF of 24 megapixels,
# map, write a 16-bit uncompressed TIFF): each of our mappers with the settings a pick
# in the dock gives it, against Luminance HDR's command-line tool with its drago and
# reinhard02 operators at their default settings. Round-robin, every command once a
# round after one warm-up round; prints the median wall time of each and our phases.
# Not part of CI; needs scripts/install-bench-deps.sh.
#
#   bench/tonemap_vs_luminance.sh [rounds] [build folder]      (defaults: 5, build)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-5}
BUILD=${2:-build}
RUN="$BUILD/bench/tonemap/tonemap_run"
[ -x "$RUN" ] || { echo "missing $RUN: build the benchmarks first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
convert .photos/dune.jpg -resize '6000x4000!' -depth 16 -compress none "$WORK/in.tif"

OURS=(TMmeandiff TMmeanlog TMmeanlin TMmeanexp TMfattal TMgradlum TMconstgradlum TMsigmoid TMlummeangrad)
PEERS=(drago reinhard02)

run_ours() { "$RUN" "$WORK/in.tif" "$WORK/ours.tiff" "MP_calcPixel$1" 2>/dev/null | grep '^TONEMAP' >> "$WORK/phases.$1"; }
run_peer() {
  luminance-hdr-cli -l "$WORK/in.tif" --tmo "$1" -o "$WORK/peer_$1.tif" --ldrTiff 16b --ldrTiffDeflate false \
    > /dev/null 2>&1
}
timed() { local s e; s=$(date +%s%N); "$@"; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }

for round in $(seq 0 "$ROUNDS"); do
  for m in "${OURS[@]}"; do t=$(timed run_ours "$m"); [ "$round" -gt 0 ] && echo "$t" >> "$WORK/ours.$m"; done
  for p in "${PEERS[@]}"; do t=$(timed run_peer "$p"); [ "$round" -gt 0 ] && echo "$t" >> "$WORK/peer.$p"; done
  echo "round $round of $ROUNDS done (0 is the warm-up)" >&2
done

python3 - "$WORK" "${OURS[*]}" "${PEERS[*]}" <<'PY'
import re, statistics, sys
work, ours, peers = sys.argv[1], sys.argv[2].split(), sys.argv[3].split()
def times(path):
    return [int(x) for x in open(path).read().split()]
def phases(m):
    rows = [dict(re.findall(r"(\w+)_ms=(\d+)", l)) for l in open(f"{work}/phases.{m}")][1:]
    return {k: statistics.median(int(r[k]) for r in rows) for k in ("start", "load", "map", "save")}
print(f"{'command':34} {'median ms':>9}  {'min':>6} {'max':>6}   phases (median ms)")
medians = []
for m in ours:
    t = times(f"{work}/ours.{m}"); medians.append(statistics.median(t))
    p = phases(m)
    print(f"ours {m:29} {statistics.median(t):9.0f}  {min(t):6} {max(t):6}   start {p['start']:.0f}, load {p['load']:.0f}, map {p['map']:.0f}, save {p['save']:.0f}")
for p in peers:
    t = times(f"{work}/peer.{p}")
    print(f"luminance-hdr-cli {p:16} {statistics.median(t):9.0f}  {min(t):6} {max(t):6}")
print(f"ours: median of the mappers' medians {statistics.median(medians):.0f} ms, fastest {min(medians):.0f} ms")
PY
