#!/usr/bin/env bash
# Installs the Debian 12 packages needed to build, run and test the toolset.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libvterm-dev
  qt6-base-dev nlohmann-json3-dev libcli11-dev
  libsqlite3-dev libpq-dev libssl-dev postgresql
  srecord xvfb xauth
  dpkg-dev file man-db
  lintian mandoc desktop-file-utils appstream shared-mime-info locales
  fonts-dejavu-core fonts-dejavu-extra
  # For the tests only, which load our channel plans with CHIRP's own CSV
  # code (for /usr/bin/python3); the programs never need it.
  chirp
  # For the tests only, which count the disk syncs a run makes.
  strace
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
