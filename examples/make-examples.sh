#!/usr/bin/env bash
# examples/make-examples.sh [VSK]: makes the two binary example files from the
# parameter sets below with vsk (default: the one on PATH): radio.bin, an
# EPROM image as read from a radio, and old.dat, the job file a radio was
# last burnt from (new.json is the same job changed). Every date is given,
# so that the files come out the same on any day.
set -euo pipefail
cd "$(dirname "$0")"
vsk=${1:-vsk}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat > "$scratch/radio.json" <<'SET'
{
  "band": "2m-146-162",
  "tx_time_limit": 30,
  "id_code": "20417",
  "identification": {"prom_number": 4711, "prom_date": "14.03.26"},
  "admin": {"admin_date": "14.03.26"},
  "channels": [
    {"number": 1, "tx_frequency": "155.00000", "rx_frequency": "155.00000"},
    {"number": 2, "tx_frequency": "155.02500", "rx_frequency": "159.62500"}
  ]
}
SET
cat > "$scratch/old.json" <<'SET'
{
  "band": "2m-146-162",
  "tx_time_limit": 30,
  "id_code": "20418",
  "identification": {"prom_number": 102, "prom_date": "02.02.26"},
  "admin": {"customer": "Feuerwehr Nord", "admin_date": "02.02.26", "remarks": ["Wagen 2"]},
  "channels": [
    {"number": 1, "tx_frequency": "155.00000", "rx_frequency": "155.00000"},
    {"number": 2, "tx_frequency": "155.02500", "rx_frequency": "159.62500"}
  ]
}
SET
"$vsk" build "$scratch/radio.json" --bin radio.bin
"$vsk" build "$scratch/old.json" --dat old.dat
