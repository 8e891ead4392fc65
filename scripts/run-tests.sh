#!/usr/bin/env bash
# Builds and runs every test: the normal build, the sanitizer build, and short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== build and test"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-san -DVASKOR_SANITIZE=ON -DVASKOR_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs"

echo "== fuzz targets, a fixed number of runs each"
[ -f build-fuzz/CMakeCache.txt ] || CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVASKOR_FUZZ=ON -DVASKOR_QT=OFF -DVASKOR_TESTS=OFF -DVASKOR_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_all
fuzz/run-all.sh build-fuzz
