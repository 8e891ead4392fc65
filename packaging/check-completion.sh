#!/usr/bin/env bash
# packaging/check-completion.sh COMPLETION: what the bash completion of vsk
# offers in a folder of sample files.
set -o pipefail
# shellcheck source=/dev/null
source "$1"
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
touch job.dat RADIO.BIN set.json image.int notes.txt
mkdir jobs
status=0
expect() {
  local want=$1; shift
  COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
  _vsk
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "vsk completion of [$*]: got [$got], want [$want]" >&2
    status=1
  fi
}
expect "build burn " vsk b
expect "--help --version -h build burn convert read show verify " vsk ""
expect "RADIO.BIN image.int job.dat jobs set.json " vsk show ""
expect "jobs set.json " vsk build ""
expect "RADIO.BIN image.int job.dat jobs " vsk convert --no-txt ""
expect "--force --help --no-bin --no-int --no-txt --raw --version -h " vsk convert -
expect "2732 2732A 2764 " vsk burn --type ""
expect "ps852 serial " vsk read --programmer ""
expect "jobs " vsk build --templates ""
expect "job.dat jobs " vsk show j
expect "job.dat " vsk show job.
exit $status
