#!/usr/bin/env bash
# fuzz/run-all.sh BUILD_DIR [RUNS]: runs every fuzz target for a fixed number of runs,
# seeded from fuzz/<folder>/corpus-<target>/ when present.
set -euo pipefail
build=${1:?build dir}; runs=${2:-20000}
src=$(cd "$(dirname "$0")" && pwd)
status=0; count=0
while IFS= read -r bin; do
  name=$(basename "$bin"); folder=$(basename "$(dirname "$bin")")
  seeds=()
  [ -d "$src/$folder/corpus-$name" ] && seeds=("$src/$folder/corpus-$name")
  work=$(mktemp -d)
  echo "fuzz: $name ($runs runs)"
  if ! "$bin" -runs="$runs" -max_len=8192 -rss_limit_mb=2048 "$work" "${seeds[@]}" >"$work.log" 2>&1; then
    tail -n 40 "$work.log"; status=1
  fi
  rm -rf "$work" "$work.log"; count=$((count+1))
done < <(find "$build/fuzz" -type f -executable -name 'fuzz_*' | sort)
echo "fuzz: $count targets run"
exit $status
