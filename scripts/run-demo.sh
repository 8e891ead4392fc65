#!/usr/bin/env bash
# Builds vaskor and starts it on the bundled demo data: simulated programmer,
# disk stations as folders inside data/demo. Arguments go to vaskor (/n, /43).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja >/dev/null
[ -x build/apps/vaskor ] || echo "Building vaskor (the first build takes a few minutes)..." >&2
if ! log=$(cmake --build build --target vaskor 2>&1); then echo "$log" >&2; exit 1; fi
cd data/demo
exec ../../build/apps/vaskor "$@"
