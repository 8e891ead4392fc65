#!/usr/bin/env bash
# Builds vaskor and vsk and starts vaskor on the bundled demo data: simulated programmer,
# printer as a file, disk stations as folders inside data/demo.
#   scripts/run-demo.sh [--ps852] [/n] [/43]
# --ps852 starts it in data/demo/ps852, whose setup.vsk names the PS 852 on the
# printer port; other arguments go to vaskor.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=data/demo
if [ "${1:-}" = "--ps852" ]; then
  folder=data/demo/ps852
  shift
fi
# The same configuration as the README's build of the programs, so that
# neither rebuilds the other's work; passed on every run, so that a build/
# configured otherwise before is brought in line.
[ -f build/CMakeCache.txt ] || echo "Configuring the build in build/ ..." >&2
if ! log=$(cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVASKOR_TESTS=OFF -DVASKOR_BENCH=OFF 2>&1); then
  echo "$log" >&2
  exit 1
fi
[ -x build/apps/vaskor ] || echo "Building vaskor and vsk (the first build takes a few minutes) ..." >&2
# The build's own progress line shows what it is doing. vsk comes too, to
# look at what the demo burnt.
cmake --build build --target vaskor vsk
vaskor=$PWD/build/apps/vaskor
cd "$folder"
exec "$vaskor" "$@"
