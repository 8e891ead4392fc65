#!/usr/bin/env bash
# man/check-pages.sh MAN_DIR COMPLETION VSK WINVSK VASKOR: every subcommand and
# option that the programs' --help lists is in their man page (and vsk's in
# the bash completion), and every page renders without a warning of man or
# of mandoc -Tlint.
set -euo pipefail
man_dir=$1 completion=$2 vsk=$3 winvsk=$4 vaskor=$5
status=0
fail() { echo "$*" >&2; status=1; }

# Long and short options of a --help text, one a line.
options_of() { grep -oE '(^|[ ,])--?[a-z][a-z0-9-]*' | sed 's/^[ ,]*//' | sort -u; }
# A roff page with its escapes undone, as one line of text.
page_text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1" | tr '\n' ' '; }
# Whether text $1 holds $2 as a whole word of an option or command line.
has_word() { [[ " $1 " =~ [^a-z0-9-]$2[^a-z0-9-] ]]; }

vsk_page=$(page_text "$man_dir/vsk.1")
# The subcommands a --help text lists, one a line.
subcommands_of() { sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && /^  [a-z]/ {print $1}'; }
# A command ("vsk channels export") in the page and the completion, with its options and subcommands.
check_command() {
  local c=$1 words=$2 o s
  has_word "$vsk_page" "vsk $words" || fail "vsk.1: no section for 'vsk $words'"
  has_word "$(cat "$completion")" "$c" || fail "completion: no subcommand '$c'"
  # shellcheck disable=SC2086
  for o in $("$vsk" $words --help | options_of); do
    has_word "$vsk_page" "$o" || fail "vsk.1: 'vsk $words $o' is not described"
    has_word "$(cat "$completion")" "$o" || fail "completion: 'vsk $words $o' is missing"
  done
  # shellcheck disable=SC2086
  for s in $("$vsk" $words --help | subcommands_of); do check_command "$s" "$words $s"; done
}
commands=$("$vsk" --help | subcommands_of)
[ -n "$commands" ] || fail "vsk --help lists no subcommands"
for c in $commands; do check_command "$c" "$c"; done

if [ -x "$winvsk" ]; then
  winvsk_page=$(page_text "$man_dir/winvsk.1")
  for o in $("$winvsk" --help | options_of); do
    has_word "$winvsk_page" "$o" || fail "winvsk.1: '$o' is not described"
  done
fi

vaskor_page=$(page_text "$man_dir/vaskor.1")
for o in /n /43 $("$vaskor" --help | options_of); do
  has_word "$vaskor_page" "$o" || fail "vaskor.1: '$o' is not described"
done

command -v mandoc >/dev/null || fail "mandoc is not installed (scripts/install-deps.sh)"
for page in "$man_dir"/*.1; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  # mandoc's checks, its style hints included.
  lint=$(mandoc -Tlint "$page" 2>&1 || true)
  [ -z "$lint" ] || fail "$lint"
done
exit $status
