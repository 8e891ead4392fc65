#!/usr/bin/env bash
# vsk_sync.sh BUILD_DIR [FILES] [PAIRS]: what --sync costs. `vsk convert` of
# FILES data files (1000 by default) in one run, replacing their .bin, .int
# and .txt, and `vsk fleet` of FILES radios replacing its fleet, each with
# and without --sync; the two take turns PAIRS times (7 by default), in
# alternating order, and the median of the ratios pair by pair is printed.
# It means something on a disk only: TMPDIR chooses the folder (a tmpfs
# syncs nothing). Pin it to cores of its own:
# taskset -c 2,3 bench/converter/vsk_sync.sh build-rel.
set -euo pipefail
build=${1:?build dir}; count=${2:-1000}; pairs=${3:-7}
vsk=$(readlink -f "${VSK:-$build/apps/vsk}")
src=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$vsk" ] || { echo "no $vsk"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The user's own settings and workshop log play no part.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
[ "$(stat -f -c %T "$work")" = tmpfs ] && echo "note: $work is on a tmpfs, where a sync costs nothing"
mkdir "$work/convert"

# Distinct data files: the template with its own prom number (bytes 769-770).
for ((i = 0; i < count; i++)); do
  f="$work/convert/job$i.bin"
  cp "$src/data/hmobz1.nvr" "$f"
  printf "\\x$(printf %02x $((i >> 8 & 255)))\\x$(printf %02x $((i & 255)))" |
    dd of="$f" bs=1 seek=769 conv=notrunc status=none
done
(cd "$work/convert" && "$vsk" convert --no-int --no-txt job*.bin >/dev/null && rm job*.bin)
"$vsk" show --json "$src/data/hdata2u.nvr" > "$work/base.json"
{
  echo "name;identification.prom_number"
  for ((i = 0; i < count; i++)); do printf 'R%04d;%d\r\n' "$i" $((1000 + i)); done
} > "$work/fleet.csv"

convert() { (cd "$work/convert" && "$vsk" convert "$@" job*.dat >/dev/null); }
fleet() { "$vsk" fleet "$work/base.json" "$work/fleet.csv" -o "$work/fleet" --templates "$src/data" "$@" >/dev/null; }
# The microseconds one run takes; $EPOCHREALTIME costs no process of its own.
timed() {
  local t0=${EPOCHREALTIME/./}
  "$@"
  local t1=${EPOCHREALTIME/./}
  echo $((10#$t1 - 10#$t0))
}
convert
fleet
sync

for ((p = 0; p < pairs; p++)); do
  if ((p % 2)); then
    cs=$(timed convert --sync); c=$(timed convert); fs=$(timed fleet --sync); f=$(timed fleet)
  else
    c=$(timed convert); cs=$(timed convert --sync); f=$(timed fleet); fs=$(timed fleet --sync)
  fi
  echo "$c $cs $f $fs"
done | awk -v n="$count" '
  { c[NR] = $1; cs[NR] = $2; f[NR] = $3; fs[NR] = $4; rc[NR] = $2 / $1; rf[NR] = $4 / $3 }
  function median(a, k,   i, j, t, m) {
    for (i = 1; i <= k; i++) m[i] = a[i]
    for (i = 2; i <= k; i++) for (j = i; j > 1 && m[j - 1] > m[j]; j--) { t = m[j]; m[j] = m[j - 1]; m[j - 1] = t }
    return k % 2 ? m[(k + 1) / 2] : (m[k / 2] + m[k / 2 + 1]) / 2
  }
  END {
    printf "vsk convert of %d files: %.1f ms, with --sync %.1f ms, --sync / without %.2f (median of %d pairs)\n",
           n, median(c, NR) / 1e3, median(cs, NR) / 1e3, median(rc, NR), NR
    printf "vsk fleet of %d radios: %.1f ms, with --sync %.1f ms, --sync / without %.2f (median of %d pairs)\n",
           n, median(f, NR) / 1e3, median(fs, NR) / 1e3, median(rf, NR), NR
  }'
