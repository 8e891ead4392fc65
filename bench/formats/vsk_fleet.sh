#!/usr/bin/env bash
# vsk_fleet.sh BUILD_DIR [RADIOS] [PAIRS]: `vsk fleet` of RADIOS radios (1000
# by default) beside its floor, bench_fleet_floor, which writes the same
# files and manifest with the same temporary-and-rename pattern and does
# nothing else. The two take turns PAIRS times (21 by default), each
# replacing its own fleet of the run before, in alternating order; the ratio
# is taken pair by pair and its median printed. TMPDIR chooses the folder;
# /dev/shm, where there is one, keeps the disk out of it. Pin it to cores of
# its own: taskset -c 2,3 bench/formats/vsk_fleet.sh build-rel.
# VSK=path compares another vsk binary (an older build) on the same table.
set -euo pipefail
build=${1:?build dir}; count=${2:-1000}; pairs=${3:-21}
vsk=${VSK:-$(cd "$build" && pwd)/apps/vsk}
floor=$(cd "$build" && pwd)/bench/formats/bench_fleet_floor
src=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$vsk" ] || { echo "no $vsk"; exit 1; }
[ -x "$floor" ] || { echo "no $floor"; exit 1; }
[ -d /dev/shm ] && : "${TMPDIR:=/dev/shm}"
work=$(mktemp -d "${TMPDIR:-/tmp}/vsk-fleet-XXXXXX")
trap 'rm -rf "$work"' EXIT

"$vsk" show --json "$src/data/hdata2u.nvr" > "$work/base.json"
{
  echo "name;identification.prom_number;id_code;admin.customer;admin.remarks[0]"
  for ((i = 0; i < count; i++)); do
    printf 'R%04d;%d;%05d;"Feuerwehr; Wache %d";Wagen %d\r\n' "$i" $((1000 + i)) $((i * 7919 % 100000)) $((i % 17)) "$i"
  done
} > "$work/fleet.csv"

run_vsk() { "$vsk" fleet "$work/base.json" "$work/fleet.csv" -o "$work/vsk" --templates "$src/data" >/dev/null; }
run_floor() { "$floor" "$work/floor" "$count"; }
# The microseconds one run takes; $EPOCHREALTIME costs no process of its own.
timed() {
  local t0=${EPOCHREALTIME/./}
  "$@"
  local t1=${EPOCHREALTIME/./}
  echo $((10#$t1 - 10#$t0))
}

start=${EPOCHREALTIME/./}
run_vsk
first=$((10#${EPOCHREALTIME/./} - 10#$start))
run_floor
[ "$(ls "$work/vsk" | wc -l)" = "$(ls "$work/floor" | wc -l)" ] || { echo "the floor writes other files"; exit 1; }

for ((p = 0; p < pairs; p++)); do
  if ((p % 2)); then
    v=$(timed run_vsk); f=$(timed run_floor)
  else
    f=$(timed run_floor); v=$(timed run_vsk)
  fi
  echo "$v $f"
done | awk -v n="$count" -v first="$first" '
  { v[NR] = $1; f[NR] = $2; r[NR] = $1 / $2 }
  function median(a, k,   i, j, t, c) {
    for (i = 1; i <= k; i++) c[i] = a[i]
    for (i = 2; i <= k; i++) for (j = i; j > 1 && c[j - 1] > c[j]; j--) { t = c[j]; c[j] = c[j - 1]; c[j - 1] = t }
    return k % 2 ? c[(k + 1) / 2] : (c[k / 2] + c[k / 2 + 1]) / 2
  }
  END {
    printf "vsk fleet of %d radios into an empty folder: %.1f ms\n", n, first / 1e3
    printf "replacing the fleet, median of %d pairs: vsk fleet %.1f ms, floor %.1f ms, vsk / floor %.2f (pair by pair)\n",
           NR, median(v, NR) / 1e3, median(f, NR) / 1e3, median(r, NR)
  }'
