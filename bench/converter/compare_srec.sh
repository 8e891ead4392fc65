#!/usr/bin/env bash
# compare_srec.sh BUILD_DIR [FILES]: per-file time of `vsk convert` (one
# process per .dat, writing .bin, .int and .txt) beside srec_cat turning the
# same images into Intel HEX (one process per file), in one run.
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

now() { date +%s%N; }
start=$(now)
for ((i = 0; i < count; i++)); do
  srec_cat "$work/srec/job$i.bin" -Binary -o "$work/srec/job$i.int" -Intel
done
srec_ns=$(($(now) - start))

start=$(now)
for ((i = 0; i < count; i++)); do
  "$vsk" convert "$work/vsk/job$i.dat" >/dev/null
done
vsk_ns=$(($(now) - start))

for ((i = 0; i < count; i += count / 10 + 1)); do
  cmp -s "$work/vsk/job$i.bin" "$work/srec/job$i.bin" || { echo "job$i.bin differs"; exit 1; }
done
awk -v n="$count" -v s="$srec_ns" -v v="$vsk_ns" 'BEGIN {
  printf "files: %d\n", n
  printf "srec_cat .bin -> .int:           %.3f ms per file\n", s / n / 1e6
  printf "vsk convert .dat -> .bin .int .txt: %.3f ms per file\n", v / n / 1e6
  printf "vsk / srec_cat: %.2f\n", v / s
}'
