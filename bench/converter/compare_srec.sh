#!/usr/bin/env bash
# compare_srec.sh BUILD_DIR [FILES]: per-file time of `vsk convert` (one
# process per .dat, writing .bin, .int and .txt, first into an empty folder,
# then again replacing them) beside srec_cat turning the same images into
# Intel HEX (one process per file, replacing its output the second time).
# TMPDIR chooses the folder (tmpfs leaves the disk's flush time out). The
# ratio is given of the totals and, file by file, as the median of the pairs.
# Pin it to cores of its own: taskset -c 2,3 bench/converter/compare_srec.sh
# build-rel. VSK=path times another vsk binary (an older build).
set -euo pipefail
build=${1:?build dir}; count=${2:-500}
vsk=$(readlink -f "${VSK:-$build/apps/vsk}")
src=$(cd "$(dirname "$0")/../.." && pwd)
command -v srec_cat >/dev/null || { echo "srec_cat is not installed"; exit 1; }
[ -x "$vsk" ] || { echo "no $vsk"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The user's own settings play no part.
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state"
mkdir "$work/srec" "$work/vsk"

# Distinct images: the template with its own prom number (bytes 769-770).
for ((i = 0; i < count; i++)); do
  f="$work/srec/job$i.bin"
  cp "$src/data/hmobz1.nvr" "$f"
  printf "\\x$(printf %02x $((i >> 8 & 255)))\\x$(printf %02x $((i & 255)))" |
    dd of="$f" bs=1 seek=769 conv=notrunc status=none
  cp "$f" "$work/vsk/job$i.bin"
done
(cd "$work/vsk" && "$vsk" convert --no-int --no-txt job*.bin >/dev/null && rm job*.bin)

# The two tools take turns file by file, so that a busy machine slows both
# alike; $EPOCHREALTIME costs no process of its own.
run_both() {  # prints the microseconds of srec_cat and of vsk convert, a line per file
  local t0 t1 t2
  for ((i = 0; i < count; i++)); do
    t0=${EPOCHREALTIME/./}
    srec_cat "$work/srec/job$i.bin" -Binary -o "$work/srec/job$i.int" -Intel
    t1=${EPOCHREALTIME/./}
    "$vsk" convert "$work/vsk/job$i.dat" >/dev/null
    t2=${EPOCHREALTIME/./}
    echo "$((10#$t1 - 10#$t0)) $((10#$t2 - 10#$t1))"
  done
}
run_both > "$work/new.times"
run_both > "$work/replaced.times"
for ((i = 0; i < count; i += count / 10 + 1)); do
  cmp -s "$work/vsk/job$i.bin" "$work/srec/job$i.bin" || { echo "job$i.bin differs"; exit 1; }
done
report() {  # report WHAT TIMES-FILE
  awk -v what="$1" '
    { s[NR] = $1; v[NR] = $2; r[NR] = $2 / $1; st += $1; vt += $2 }
    function median(a, k,   i, j, t, m) {
      for (i = 1; i <= k; i++) m[i] = a[i]
      for (i = 2; i <= k; i++) for (j = i; j > 1 && m[j - 1] > m[j]; j--) { t = m[j]; m[j] = m[j - 1]; m[j - 1] = t }
      return k % 2 ? m[(k + 1) / 2] : (m[k / 2] + m[k / 2 + 1]) / 2
    }
    END { printf "%-17s srec_cat %.3f ms, vsk convert %.3f ms per file, vsk / srec_cat %.2f (totals), %.2f (median of %d pairs)\n",
                 what ":", st / NR / 1e3, vt / NR / 1e3, vt / st, median(r, NR), NR }' "$2"
}
echo "files: $count"
report "new outputs" "$work/new.times"
report "replaced outputs" "$work/replaced.times"
