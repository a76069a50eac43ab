#!/usr/bin/env bash
# Enter held down on the real program, on a virtual desktop with a window
# manager: X11 repeats a held key as release/press pairs, and one press and
# release must still give one answer, and must not answer the question box
# that it opens. The window manager offers the fixed-size main window no
# maximising or resizing, and the question box no maximising, resizing or
# minimising of its own (openbox's minimise takes the program down with it).
#
#   heldenter.sh MOPIK
#
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
mopik=$1
source "$(dirname "$0")/desktop.sh"
need_desktop xdotool xprop xwininfo

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
work=$temp/program
plain_test_folder "$mopik" "$work" $'pes=dog\nkocka=cat\nkun=horse\n'

shots=${DESKTOP_SCREENSHOTS:-$PWD}
on_desktop --size 1600x1000 -- bash "$(dirname "$0")/heldenter-steps.sh" "$work" "$shots" "$temp/stderr.txt"
