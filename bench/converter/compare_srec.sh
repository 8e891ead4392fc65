#!/usr/bin/env bash
# compare_srec.sh BUILD_DIR [FILES]: per-file time of `vsk convert` (one
# process per .dat, writing .bin, .int and .txt, first into an empty folder,
# then again replacing them) beside srec_cat turning the same images into
# Intel HEX (one process per file, replacing its output the second time).
# TMPDIR chooses the folder (tmpfs leaves the disk's flush time out).
set -euo pipefail
build=${1:?build dir}; count=${2:-500}
vsk=$(cd "$build" && pwd)/apps/vsk
src=$(cd "$(dirname "$0")/../.." && pwd)
command -v srec_cat >/dev/null || { echo "srec_cat is not installed"; exit 1; }
[ -x "$vsk" ] || { echo "no $vsk"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
run_both() {  # prints the total microseconds of srec_cat, then of vsk convert
  local srec=0 vskt=0 t0 t1 t2
  for ((i = 0; i < count; i++)); do
    t0=${EPOCHREALTIME/./}
    srec_cat "$work/srec/job$i.bin" -Binary -o "$work/srec/job$i.int" -Intel
    t1=${EPOCHREALTIME/./}
    "$vsk" convert "$work/vsk/job$i.dat" >/dev/null
    t2=${EPOCHREALTIME/./}
    srec=$((srec + 10#$t1 - 10#$t0))
    vskt=$((vskt + 10#$t2 - 10#$t1))
  done
  echo "$srec $vskt"
}
read -r srec_ns vsk_ns <<<"$(run_both)"
read -r srec_again_ns vsk_again_ns <<<"$(run_both)"
for ((i = 0; i < count; i += count / 10 + 1)); do
  cmp -s "$work/vsk/job$i.bin" "$work/srec/job$i.bin" || { echo "job$i.bin differs"; exit 1; }
done
awk -v n="$count" -v s="$srec_ns" -v v="$vsk_ns" -v s2="$srec_again_ns" -v v2="$vsk_again_ns" 'BEGIN {
  printf "files: %d\n", n
  printf "new outputs:      srec_cat %.3f ms, vsk convert %.3f ms per file, vsk / srec_cat %.2f\n", s / n / 1e3, v / n / 1e3, v / s
  printf "replaced outputs: srec_cat %.3f ms, vsk convert %.3f ms per file, vsk / srec_cat %.2f\n", s2 / n / 1e3, v2 / n / 1e3, v2 / s2
}'
