#!/usr/bin/env bash
# A fluent typist on the real program, on a virtual desktop with a window
# manager: three answers typed in one go, 20 ms and then 150 ms between the
# keys, each answer ended by Enter. Every answer must count with exactly its
# own letters, so a wrong fourth answer leaves the fourth line, and only it,
# in the saved error test.
#
#   typing.sh MOPIK
#
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
mopik=$1
source "$(dirname "$0")/desktop.sh"
need_desktop xdotool xprop

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
work=$temp/program
plain_test_folder "$mopik" "$work" $'a=b\nc=d\ne=f\ng=h\n'

shots=${DESKTOP_SCREENSHOTS:-$PWD}
on_desktop --size 1600x1000 -- bash "$(dirname "$0")/typing-steps.sh" "$work" "$shots" "$temp/stderr.txt"

fail() { echo "FAIL: $*"; exit 1; }
for delay in 20 150; do
  file=$work/chyby$delay.txt
  [ -f "$file" ] || fail "no error test was saved after typing $delay ms apart"
  saved=$(tr -d '\r' <"$file" | sed '1s/^\xEF\xBB\xBF//')
  [ "$saved" = "g=h" ] || fail "typed $delay ms apart, the errors were: $saved"
done
echo "PASS: three answers typed 20 and 150 ms apart counted, each with its own letters"
