#!/usr/bin/env bash
# vsk_start.sh BUILD_DIR [PAIRS]: the short commands of vsk beside their
# floor, bench_hello_floor (a C++ program that prints a line, linked as vsk
# is): `vsk show --json` of a data file, `vsk diff` of two sets, `vsk
# channels export` of a set of 20 channels, and `vsk convert` of one data
# file beside srec_cat turning its image into Intel HEX (where srec_cat is
# installed; the outputs are replaced each time). Each command and its floor
# take turns PAIRS times (301 by default), in alternating order; the ratio is
# taken pair by pair and its median printed. TMPDIR chooses the folder (the
# converter's writes are on it). Pin it to cores of its own:
# taskset -c 2,3 bench/vsk/vsk_start.sh build-rel.
# VSK=path times another vsk binary (an older build).
set -euo pipefail
build=${1:?build dir}; pairs=${2:-301}
vsk=$(readlink -f "${VSK:-$build/apps/vsk}")
hello=$(cd "$build" && pwd)/bench/vsk/bench_hello_floor
src=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$vsk" ] || { echo "no $vsk"; exit 1; }
[ -x "$hello" ] || { echo "no $hello"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The user's own settings and workshop log play no part.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
cd "$work"

# A set of 20 channels, and a second set that differs in a few values.
"$vsk" show --json "$src/data/hdata2u.nvr" > base.json
python3 - <<'PY'
import json
s = json.load(open("base.json"))
s["channels"] = [{"number": n, "tx_frequency": "%.5f" % (146.0125 + 0.0125 * n),
                  "rx_frequency": "%.5f" % (146.6125 + 0.0125 * n)} for n in range(20)]
json.dump(s, open("set20.json", "w"))
s["admin"]["customer"] = "Other customer"
s["channels"][3]["tx_frequency"] = "146.20000"
json.dump(s, open("other.json", "w"))
PY
"$vsk" build set20.json --dat job.dat --bin job.bin --templates "$src/data"
"$vsk" build other.json --dat other.dat --templates "$src/data"
cp job.bin srec.bin

# Microseconds of one run of "$@"; $EPOCHREALTIME costs no process of its own.
timed() {
  local t0=${EPOCHREALTIME/./}
  "$@" >/dev/null || [ $? -eq 1 ]  # diff exits 1 when the sets differ
  local t1=${EPOCHREALTIME/./}
  echo $((10#$t1 - 10#$t0))
}
# pairs NAME FLOOR-COMMAND -- COMMAND: the median ratio of COMMAND to its floor.
pairs() {
  local name=$1; shift
  local floor=() cmd=()
  while [ "$1" != "--" ]; do floor+=("$1"); shift; done
  shift
  cmd=("$@")
  "${floor[@]}" >/dev/null; "${cmd[@]}" >/dev/null || true
  for ((p = 0; p < pairs; p++)); do
    if ((p % 2)); then
      c=$(timed "${cmd[@]}"); f=$(timed "${floor[@]}")
    else
      f=$(timed "${floor[@]}"); c=$(timed "${cmd[@]}")
    fi
    echo "$c $f"
  done | awk -v name="$name" '
    { c[NR] = $1; f[NR] = $2; r[NR] = $1 / $2 }
    function median(a, k,   i, j, t, m) {
      for (i = 1; i <= k; i++) m[i] = a[i]
      for (i = 2; i <= k; i++) for (j = i; j > 1 && m[j - 1] > m[j]; j--) { t = m[j]; m[j] = m[j - 1]; m[j - 1] = t }
      return k % 2 ? m[(k + 1) / 2] : (m[k / 2] + m[k / 2 + 1]) / 2
    }
    END { printf "%-24s %8.0f us, floor %6.0f us, ratio %.2f (median of %d pairs)\n",
                 name, median(c, NR), median(f, NR), median(r, NR), NR }'
}

pairs "vsk show --json" "$hello" -- "$vsk" show --json job.dat
pairs "vsk diff" "$hello" -- "$vsk" diff job.dat other.dat
pairs "vsk channels export" "$hello" -- "$vsk" channels export job.dat
if command -v srec_cat >/dev/null; then
  pairs "vsk convert / srec_cat" srec_cat srec.bin -Binary -o srec.int -Intel -- "$vsk" convert job.dat
fi
