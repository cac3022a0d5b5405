#!/usr/bin/env bash
# One photograph tone mapped as a whole process (read a 16-bit TIFF of 24 megapixels,
# map, write a 16-bit uncompressed TIFF): each of our mappers with the settings a pick
# in the dock gives it, against Luminance HDR's command-line tool with its drago and
# reinhard02 operators at their default settings. Round-robin, every command once a
# round after one warm-up round; odd rounds run ours first, even rounds the peer
# first. Prints the median wall time of each command and our phases, the ratio ours /
# peer of every round (each of our mappers against each peer operator), and the
# machine's load at every round.
#
# The peer runs its OpenMP threads with a passive wait policy (OMP_WAIT_POLICY=
# passive: a thread with no work sleeps at once). Its default lets idle threads spin,
# which on a shared machine takes cores from whatever else runs; our own pool spins
# briefly, then sleeps. Set PEER_WAIT_POLICY=active to measure the other way.
# Not part of CI; needs scripts/install-bench-deps.sh.
#
#   bench/tonemap_vs_luminance.sh [rounds] [build folder]      (defaults: 5, build)
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-5}
BUILD=${2:-build}
PEER_WAIT_POLICY=${PEER_WAIT_POLICY:-passive}
RUN="$BUILD/bench/tonemap/tonemap_run"
[ -x "$RUN" ] || { echo "missing $RUN: build the benchmarks first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
convert .photos/dune.jpg -resize '6000x4000!' -depth 16 -compress none "$WORK/in.tif"

OURS=(TMmeandiff TMmeanlog TMmeanlin TMmeanexp TMfattal TMgradlum TMconstgradlum TMsigmoid TMlummeangrad)
PEERS=(drago reinhard02)

run_ours() { "$RUN" "$WORK/in.tif" "$WORK/ours.tiff" "MP_calcPixel$1" 2>/dev/null | grep '^TONEMAP' >> "$WORK/phases.$1"; }
run_peer() {
  OMP_WAIT_POLICY="$PEER_WAIT_POLICY" luminance-hdr-cli -l "$WORK/in.tif" --tmo "$1" -o "$WORK/peer_$1.tif" \
    --ldrTiff 16b --ldrTiffDeflate false > /dev/null 2>&1
}
timed() { local s e; s=$(date +%s%N); "$@"; e=$(date +%s%N); echo $(( (e - s) / 1000000 )); }
load() { cut -d' ' -f1-3 /proc/loadavg; }
run_all_ours() { for m in "${OURS[@]}"; do t=$(timed run_ours "$m"); echo "$t" >> "$WORK/ours.$m.$1"; done; }
run_all_peers() { for p in "${PEERS[@]}"; do t=$(timed run_peer "$p"); echo "$t" >> "$WORK/peer.$p.$1"; done; }

for round in $(seq 0 "$ROUNDS"); do
  echo "$round $(load)" >> "$WORK/load"
  if [ $((round % 2)) -eq 1 ]; then run_all_ours "$round"; run_all_peers "$round"
  else run_all_peers "$round"; run_all_ours "$round"; fi
  echo "round $round of $ROUNDS done, load $(load) (0 is the warm-up)" >&2
done

python3 - "$WORK" "$ROUNDS" "${OURS[*]}" "${PEERS[*]}" "$PEER_WAIT_POLICY" <<'PY'
import re, statistics, sys
work, rounds, ours, peers, policy = sys.argv[1], int(sys.argv[2]), sys.argv[3].split(), sys.argv[4].split(), sys.argv[5]
counted = range(1, rounds + 1)
def t(side, name, r):
    return int(open(f"{work}/{side}.{name}.{r}").read().split()[0])
def phases(m):
    rows = [dict(re.findall(r"(\w+)_ms=(\d+)", l)) for l in open(f"{work}/phases.{m}")][1:]
    return {k: statistics.median(int(r[k]) for r in rows) for k in ("start", "load", "map", "save")}
print(f"peer: luminance-hdr-cli with OMP_WAIT_POLICY={policy}; rounds alternate which side runs first "
      "(odd: ours first, even: the peer first)")
print("load (1, 5, 15 min) at each round's start: " +
      "; ".join(" ".join(l.split()[1:]) + f" (round {l.split()[0]})" for l in open(f"{work}/load")))
print(f"{'command':34} {'median ms':>9}  {'min':>6} {'max':>6}   phases (median ms)")
medians = []
for m in ours:
    v = [t("ours", m, r) for r in counted]; medians.append(statistics.median(v))
    p = phases(m)
    print(f"ours {m:29} {statistics.median(v):9.0f}  {min(v):6} {max(v):6}   start {p['start']:.0f}, load {p['load']:.0f}, map {p['map']:.0f}, save {p['save']:.0f}")
for p in peers:
    v = [t("peer", p, r) for r in counted]
    print(f"luminance-hdr-cli {p:16} {statistics.median(v):9.0f}  {min(v):6} {max(v):6}")
print(f"ours: median of the mappers' medians {statistics.median(medians):.0f} ms, fastest {min(medians):.0f} ms")
print()
print("ratio ours / peer, median and per round:")
for p in peers:
    for m in ours:
        ratios = [t("ours", m, r) / t("peer", p, r) for r in counted]
        print(f"  {m:16} / {p:11} {statistics.median(ratios):5.2f}   " + " ".join(f"{x:.2f}" for x in ratios))
PY
