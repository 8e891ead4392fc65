#!/usr/bin/env bash
# Builds the toolset and starts it on the bundled demo data with the simulated programmer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh build >/dev/null
cd data/demo
exec ../../build/apps/vsk show hdata2u.nvr
