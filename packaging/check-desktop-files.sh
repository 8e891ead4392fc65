#!/usr/bin/env bash
# packaging/check-desktop-files.sh DESKTOP MIME METAINFO: the desktop entry,
# the shared-mime-info file and the AppStream metainfo pass their validators,
# every type the entry and the metainfo name is one the mime file defines, and
# the types are told by their names (and a data file by its first bytes).
set -uo pipefail
desktop=$1 mime=$2 metainfo=$3
status=0
fail() { echo "$*" >&2; status=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $out"

mkdir -p "$scratch/mime/packages"
cp "$mime" "$scratch/mime/packages/vaskor.xml"
out=$(XDG_DATA_DIRS="$scratch" update-mime-database "$scratch/mime" 2>&1) || fail "update-mime-database: $out"
[ -z "$out" ] || fail "update-mime-database: $out"

defined=$(grep -o '<mime-type type="[^"]*"' "$mime" | cut -d'"' -f2 | sort)
entry=$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort)
[ -n "$entry" ] || fail "$desktop: no MimeType="
[ "$entry" = "$defined" ] || fail "$desktop: MimeType= [$(echo $entry)] is not what the mime file defines [$(echo $defined)]"
media=$(grep -o '<mediatype>[^<]*' "$metainfo" | cut -d'>' -f2 | sort)
[ "$media" = "$defined" ] || fail "$metainfo: mediatypes [$(echo $media)] are not what the mime file defines"

# The globs and the magic as the database holds them.
for pair in "application/x-novra-data:*.dat" "application/x-novra-eprom-image:*.bin" "text/x-novra-intel-hex:*.int"; do
  awk -F: -v t="${pair%%:*}" -v g="${pair#*:}" '$2 == t && $3 == g {found = 1} END {exit !found}' \
    "$scratch/mime/globs2" || fail "no glob ${pair#*:} for ${pair%%:*}"
done
grep -aq 'VASKOR-1.2' "$scratch/mime/magic" || fail "no magic for the data file's first bytes"
exit $status
