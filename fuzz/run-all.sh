#!/usr/bin/env bash
# fuzz/run-all.sh BUILD_DIR [RUNS]
# fuzz/run-all.sh BUILD_DIR --minutes N [--jobs J]
#
# Runs every fuzz target of BUILD_DIR (a build with -DVASKOR_FUZZ=ON, see the
# README), seeded from fuzz/<folder>/corpus-<target>/. The first form runs
# each for a fixed number of runs (20000 unless given), one after the other,
# as the test command does. The second runs each for N minutes, J at a time
# (1 unless given), as before a release. Each target works in a scratch
# folder of its own, removed afterwards; what it found (a crash input and
# its log) is kept in BUILD_DIR/fuzz-findings/<target>/. The status is 1
# when any target found something. In the first form a target also stops
# after 10 seconds, so that the slow ones (those that write files) keep the
# test command short.
set -euo pipefail
build=${1:?usage: fuzz/run-all.sh BUILD_DIR [RUNS | --minutes N [--jobs J]]}
shift
runs=20000 minutes="" jobs=1
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) minutes=${2:?--minutes needs a number}; shift 2 ;;
    --jobs) jobs=${2:?--jobs needs a number}; shift 2 ;;
    *) runs=$1; shift ;;
  esac
done
src=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$build" && pwd)
findings="$build/fuzz-findings"

# run_one TARGET: one target in its own scratch folder; status 1 on a finding.
run_one() {
  local bin=$1 name folder work seeds=() limit
  name=$(basename "$bin"); folder=$(basename "$(dirname "$bin")")
  [ -d "$src/$folder/corpus-$name" ] && seeds=("$src/$folder/corpus-$name")
  if [ -n "$minutes" ]; then limit=(-max_total_time=$((minutes * 60))); else limit=(-runs="$runs" -max_total_time=10); fi
  work=$(mktemp -d)
  mkdir "$work/corpus" "$work/cwd"
  if (cd "$work/cwd" && "$bin" "${limit[@]}" -max_len=8192 -rss_limit_mb=2048 -artifact_prefix="$work/" \
        "$work/corpus" "${seeds[@]}" >"$work/log" 2>&1); then
    echo "fuzz: $name: nothing found ($(grep -Eo '#[0-9]+' "$work/log" | tail -n 1 | tr -d '#') runs)"
    rm -rf "$work"
    return 0
  fi
  echo "fuzz: $name: FOUND SOMETHING"
  tail -n 40 "$work/log"
  mkdir -p "$findings/$name"
  cp "$work/log" "$findings/$name/"
  find "$work" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) \
    -exec cp {} "$findings/$name/" \;
  rm -rf "$work"
  return 1
}
export -f run_one
export src runs minutes findings

targets=$(find "$build/fuzz" -type f -executable -name 'fuzz_*' | sort)
count=$(echo "$targets" | grep -c .)
if [ -n "$minutes" ]; then
  echo "fuzz: $count targets, $minutes min each, $jobs at a time"
else
  echo "fuzz: $count targets, $runs runs each"
fi
status=0
echo "$targets" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} || status=1
echo "fuzz: $count targets run"
exit $status
