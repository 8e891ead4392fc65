#!/usr/bin/env bash
# tests/readme/run-readme-examples.sh README EXAMPLES BIN: runs the command
# blocks (```sh) of the README's sections on parameter sets, converting and
# the workshop, one after the other as a reader would, in a copy of the
# examples folder, with the programs of BIN first on PATH and a home folder of
# its own; each command must end with status 0, or the status listed below. A
# csv block there must be the examples' own fleet.csv, and the binary example
# files what make-examples.sh makes.
set -uo pipefail
readme=$(realpath "$1") examples=$(realpath "$2") bin=$(realpath "$3")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
fail() { echo "$*" >&2; status=1; }

# Commands of the README that do not end with 0, and the status they end with.
expected_status() {
  case $1 in
    "vsk diff --json old.dat new.json"*) echo 1 ;;  # the sets differ
    *) echo 0 ;;
  esac
}

# The blocks of the three sections: "sh" lines, then "csv" lines, each line
# prefixed with its kind.
blocks=$(awk '
  /^### / { inside = ($0 ~ /^### (Parameter sets as JSON|Converting and burning|In the workshop)$/) }
  /^## / { inside = 0 }
  inside && /^```/ { kind = (kind == "" ? substr($0, 4) : ""); next }
  inside && kind != "" { print kind "\t" $0 }
' "$readme")
[ -n "$(grep -c '^sh' <<<"$blocks")" ] || fail "README: no sh blocks in the example sections"

mkdir "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
cp -r "$examples" "$scratch/work"
export PATH="$bin:$PATH" HOME="$scratch/home" XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_STATE_HOME= \
  XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen
commands=0
while IFS=$'\t' read -r kind line; do
  case $kind in
    sh)
      [ -n "$line" ] || continue
      if [[ $line == winvsk* && ! -x $bin/winvsk ]]; then
        echo "skipped (no winvsk built): $line"
        continue
      fi
      want=$(expected_status "$line")
      (cd "$scratch/work" && bash -c "$line") >"$scratch/out" 2>&1
      got=$?
      commands=$((commands + 1))
      [ "$got" = "$want" ] || fail "README: '$line' ended with $got, not $want: $(tail -n 5 "$scratch/out")"
      ;;
    csv) echo "$line" >>"$scratch/table.csv" ;;
  esac
done <<<"$blocks"
[ "$commands" -gt 0 ] || fail "README: no command ran"
if [ -f "$scratch/table.csv" ]; then
  cmp -s "$scratch/table.csv" "$examples/fleet.csv" || fail "README: the fleet table is not examples/fleet.csv"
fi

# The shipped images and data files are what their script makes.
cp -r "$examples" "$scratch/made"
rm "$scratch/made/radio.bin" "$scratch/made/old.dat"
"$scratch/made/make-examples.sh" "$bin/vsk" >/dev/null || fail "make-examples.sh failed"
for f in radio.bin old.dat; do
  cmp -s "$scratch/made/$f" "$examples/$f" || fail "examples/$f is not what make-examples.sh makes"
done
exit $status
