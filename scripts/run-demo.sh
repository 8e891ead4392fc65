#!/usr/bin/env bash
# Builds vaskor and starts it on the bundled demo data: simulated programmer,
# disk stations as folders inside data/demo. Arguments go to vaskor (/n, /43).
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target vaskor >/dev/null
cd data/demo
exec ../../build/apps/vaskor "$@"
