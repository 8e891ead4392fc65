#!/usr/bin/env bash
# vsk_fleet.sh BUILD_DIR [RADIOS]: the time of one `vsk fleet` of RADIOS
# radios (1000 by default), first into an empty folder, then again replacing
# the fleet. TMPDIR chooses the folder; /dev/shm, where there is one, keeps
# the disk out of it. Target: under 1 s.
set -euo pipefail
build=${1:?build dir}; count=${2:-1000}
vsk=$(cd "$build" && pwd)/apps/vsk
src=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$vsk" ] || { echo "no $vsk"; exit 1; }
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

for run in "into an empty folder" "replacing the fleet"; do
  start=$EPOCHREALTIME
  "$vsk" fleet "$work/base.json" "$work/fleet.csv" -o "$work/out" --templates "$src/data" >/dev/null
  end=$EPOCHREALTIME
  awk -v n="$count" -v run="$run" -v s="$start" -v e="$end" 'BEGIN { printf "vsk fleet of %d radios %s: %.3f s\n", n, run, e - s }'
done
