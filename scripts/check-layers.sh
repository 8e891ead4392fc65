#!/usr/bin/env bash
# scripts/check-layers.sh: every folder includes only folders of a lower layer.
# Layers from the bottom up; folders on one line form one layer and do not
# include each other.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(
  "model"
  "image"
  "platform"
  "formats"
  "converter eprom data"
  "kit"
  "screens"
  "shell"
  "apps"
)
declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done
status=0
for folder in "${!rank[@]}"; do
  [ -d "$folder" ] || continue
  while IFS=: read -r file _ line; do
    used=${line#*\"}
    used=${used%%/*}
    [ "$used" = "$folder" ] && continue
    [ -n "${rank[$used]+set}" ] || continue
    if [ "${rank[$used]}" -ge "${rank[$folder]}" ]; then
      echo "$file includes $used/, which is not below $folder/" >&2
      status=1
    fi
  done < <(grep -rn --include='*.h' --include='*.cpp' '^#include "[a-z_]*/' "$folder" || true)
done
exit $status
