#!/usr/bin/env bash
# vsk_paced.sh BUILD_DIR [PAIRS]: `vsk burn` and `vsk read` on the simulated
# serial programmer paced at 9600 baud (sim:paced), each against its floor,
# which bench_paced_floor computes: the wire time of the bytes the same
# sequences send and the set-up's two 60 ms pauses. Burn and read take turns
# PAIRS times (5 by default; about 22 s a pair); each run's ratio to its
# floor is taken and the medians printed. Pin it to cores of its own:
# taskset -c 2,3 bench/eprom/vsk_paced.sh build-rel.
# VSK=path times another vsk binary (an older build).
set -euo pipefail
build=${1:?build dir}; pairs=${2:-5}
vsk=$(readlink -f "${VSK:-$build/apps/vsk}")
floor=$(cd "$build" && pwd)/bench/eprom/bench_paced_floor
src=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$vsk" ] || { echo "no $vsk"; exit 1; }
[ -x "$floor" ] || { echo "no $floor"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The user's own settings and workshop log play no part.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
cd "$work"

"$vsk" show --json "$src/data/hdata2u.nvr" > set.json
"$vsk" build set.json --bin job.bin --templates "$src/data"
read -r _ burn_floor burn_n _ read_floor read_n <<<"$("$floor" job.bin | tr '\n' ' ')"
port=sim:paced,eprom=chip.bin

# The microseconds one run takes; $EPOCHREALTIME costs no process of its own.
timed() {
  local t0=${EPOCHREALTIME/./}
  "$@" >/dev/null
  local t1=${EPOCHREALTIME/./}
  echo $((10#$t1 - 10#$t0))
}

for ((p = 0; p < pairs; p++)); do
  "$vsk" erase --port "$port" >/dev/null
  b=$(timed "$vsk" burn job.bin --programmer serial --port "$port")
  r=$(timed "$vsk" read -o back.bin --programmer serial --port "$port")
  cmp -s back.bin job.bin || { echo "the EPROM read back differs"; exit 1; }
  echo "$b $r"
done | awk -v bf="$burn_floor" -v rf="$read_floor" -v bn="$burn_n" -v rn="$read_n" '
  { b[NR] = $1 / 1e6; r[NR] = $2 / 1e6; bq[NR] = b[NR] / bf; rq[NR] = r[NR] / rf }
  function median(a, k,   i, j, t, c) {
    for (i = 1; i <= k; i++) c[i] = a[i]
    for (i = 2; i <= k; i++) for (j = i; j > 1 && c[j - 1] > c[j]; j--) { t = c[j]; c[j] = c[j - 1]; c[j - 1] = t }
    return k % 2 ? c[(k + 1) / 2] : (c[k / 2] + c[k / 2 + 1]) / 2
  }
  END {
    printf "vsk burn, paced: median of %d runs %.3f s, floor %.3f s, burn / floor %.4f\n", NR, median(b, NR), bf, median(bq, NR)
    printf "vsk read, paced: median of %d runs %.3f s, floor %.3f s, read / floor %.4f\n", NR, median(r, NR), rf, median(rq, NR)
    printf "over the floor per exchange: burn %.1f us of %d, read %.1f us of %d\n",
           (median(b, NR) - bf) / bn * 1e6, bn, (median(r, NR) - rf) / rn * 1e6, rn
  }'
