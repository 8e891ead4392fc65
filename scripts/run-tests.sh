#!/usr/bin/env bash
# Builds and runs every test, in build folders of its own under build-tests/
# (a build/ of the demo or of the user is neither used nor disturbed):
#   release   gcc, a plain Release build with warnings as errors: the tests,
#             then the Debian package, checked by lintian and unpacked into
#             a scratch root, and a moved install prefix, each run from a
#             folder of its own;
#   sanitize  clang with AddressSanitizer and UndefinedBehaviorSanitizer and
#             warnings as errors: the tests again, and the fuzz targets (built
#             in the same tree) for a fixed number of runs each.
# Both run the workshop's log's tests on a PostgreSQL server that this
# script starts (scripts/postgres-test-server.sh) and removes at the end.
# The tests run with a temporary folder and a home folder of their own, which
# must be empty afterwards, and without the caller's XDG folders.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
out=build-tests

scratch=$(mktemp -d)
cleanup() {
  scripts/postgres-test-server.sh stop "$scratch/postgres" || true
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Like /tmp: tests that drop their privileges must reach their folders.
chmod 0755 "$scratch"
mkdir -m 1777 "$scratch/tmp"
mkdir "$scratch/home"

# The workshop's log is tested on a PostgreSQL server of the run's own too,
# stopped and removed with the scratch folder.
echo "== PostgreSQL server for the tests"
server=$(scripts/postgres-test-server.sh start "$scratch/postgres")
export VASKOR_TEST_POSTGRES PGPASSFILE
eval "$server"
echo "$VASKOR_TEST_POSTGRES"

# configure DIR CMAKE-OPTIONS...: every run passes the options again, so a
# changed script never builds with stale ones.
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DVASKOR_WERROR=ON "$@" >/dev/null
}

# run_tests DIR [ENV...]: CTest in DIR; nothing may stay behind in the
# temporary or the home folder.
run_tests() {
  local dir=$1
  shift
  local tmp="$scratch/tmp" home="$scratch/home"
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME TMPDIR="$tmp" HOME="$home" "$@" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  local left
  left=$(find "$tmp" "$home" -mindepth 1 | head -n 20)
  if [ -n "$left" ]; then
    echo "the tests left files behind:" >&2
    echo "$left" >&2
    return 1
  fi
  # Parameterised cases carry names, never the bytes of their parameter.
  if ctest --test-dir "$dir" -N | grep -E 'GetParam|-byte object'; then
    echo "tests named by their parameter's bytes (give the suite a name generator)" >&2
    return 1
  fi
}

# check_tree BIN: the installed programs in BIN, run from an empty folder.
check_tree() {
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME TMPDIR="$scratch/tmp" HOME="$scratch/home" \
    VASKOR_INSTALLED_BIN="$1" \
    "$out/release/tests/e2e/installed_tree_tests" --gtest_brief=1
}

echo "== layers"
scripts/check-layers.sh

echo "== release build (gcc) and its tests"
configure "$out/release" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++
cmake --build "$out/release" -j "$jobs"
run_tests "$out/release"

echo "== Debian package and install prefix, run from a scratch root"
rm -rf "$out/package"
(cd "$out/release" && cpack -G DEB -B "$PWD/../package" >/dev/null)
deb=$(ls "$out"/package/vaskor_*.deb)
dpkg-deb -f "$deb" Package Version Depends Suggests
# Errors and warnings fail, and so do the notes on binaries built without the
# hardening flags or stripped less than Debian strips.
lint=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || {
  echo "lintian:" >&2
  echo "$lint" >&2
  exit 1
}
if grep -E '^I: [^ ]+ (hardening-|binary-has-unneeded-section)' <<<"$lint" >&2; then
  echo "lintian: the programs lack the hardening flags or a full strip" >&2
  exit 1
fi
mkdir "$scratch/root"
dpkg-deb -x "$deb" "$scratch/root"
check_tree "$scratch/root/usr/bin"
# An install prefix works wherever it is moved.
cmake --install "$out/release" --prefix "$scratch/prefix" >/dev/null
mv "$scratch/prefix" "$scratch/moved"
check_tree "$scratch/moved/bin"

echo "== sanitizer build (clang) with the fuzz targets, and its tests"
# Line tables only (-g1): enough for the sanitizers' stack traces, and much
# quicker to build than full debug information.
configure "$out/sanitize" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-O0 -g1" \
  -DVASKOR_SANITIZE=ON -DVASKOR_FUZZ=ON -DVASKOR_BENCH=OFF
cmake --build "$out/sanitize" -j "$jobs"
run_tests "$out/sanitize" ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1

echo "== fuzz targets, a fixed number of runs each"
TMPDIR="$scratch/tmp" HOME="$scratch/home" fuzz/run-all.sh "$out/sanitize"
if [ -n "$(find "$scratch/tmp" "$scratch/home" -mindepth 1 | head -n 1)" ]; then
  echo "files left behind:" >&2
  find "$scratch/tmp" "$scratch/home" -mindepth 1 | head -n 20 >&2
  exit 1
fi
