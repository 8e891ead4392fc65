#!/usr/bin/env bash
# Builds and runs every test: the normal build, the sanitizer build, and short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== layers"
scripts/check-layers.sh

echo "== build and test"
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
# Line tables only (-g1): enough for the sanitizers' stack traces, and much
# quicker to build than full debug information.
scripts/build.sh build-san -DVASKOR_SANITIZE=ON -DVASKOR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs"

echo "== fuzz targets, a fixed number of runs each"
[ -f build-fuzz/CMakeCache.txt ] || CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DVASKOR_FUZZ=ON -DVASKOR_QT=OFF -DVASKOR_TESTS=OFF -DVASKOR_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_all
fuzz/run-all.sh build-fuzz
