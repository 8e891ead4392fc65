#!/usr/bin/env bash
# scripts/check-layers.sh: every folder includes only folders of a lower layer,
# and no two files include each other, however long the way round.
# Layers from the bottom up; folders on one line form one layer and do not
# include each other. A file and its header count as one unit.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(
  "model"
  "image"
  "platform"
  "formats"
  "converter eprom data"
  "kit"
  "screens/base"
  "screens"
  "shell"
  "apps"
)
declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

# The layer folder of a path: the longest one that holds it.
folder_of() {
  local path=$1 best=""
  for folder in "${!rank[@]}"; do
    case "$path" in "$folder"/*) [ ${#folder} -gt ${#best} ] && best=$folder ;; esac
  done
  printf '%s' "$best"
}

status=0
sources=$(git ls-files '*.h' '*.cpp' 2>/dev/null || find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||')
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  [ -f "$file" ] || continue
  unit=${file%.*}
  own=$(folder_of "$file")
  while IFS= read -r used; do
    # A quoted include names a file from the top, or beside the including one.
    if [ ! -f "$used" ]; then
      [ -f "$(dirname "$file")/$used" ] || continue
      used=$(dirname "$file")/$used
    fi
    [ "${used%.*}" = "$unit" ] || printf '%s %s\n' "$unit" "${used%.*}" >>"$edges"
    [ -n "$own" ] || continue
    other=$(folder_of "$used")
    [ -n "$other" ] && [ "$other" != "$own" ] || continue
    if [ "${rank[$other]}" -ge "${rank[$own]}" ]; then
      echo "$file includes $other/, which is not below $own/" >&2
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done <<<"$sources"

# tsort names the files of each loop it meets.
if ! loops=$(tsort "$edges" 2>&1 >/dev/null); then
  echo "files that include each other:" >&2
  printf '%s\n' "$loops" | sed -n -e 's/^tsort: .*: input contains a loop:$/  a loop of/p' -e 's/^tsort: \([^:]*\)$/    \1/p' >&2
  status=1
fi
exit $status
