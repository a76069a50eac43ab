#!/usr/bin/env bash
# The learner's steps of typing.sh, run on the virtual desktop.
set -euo pipefail
work=$1
shots=$2
log=$3
source "$(dirname "$0")/desktop.sh"
fail() { fail_shot typing "$@"; }

cd "$work"
start_program "$log"
sleep 1

for delay in 20 150; do
  # From the answer field back to the start button, and Enter presses it.
  key shift+Tab
  key Return
  sleep 0.5
  # Three right answers in one go, then a wrong fourth one.
  xdotool key --delay "$delay" b Return d Return f Return
  sleep 0.5
  import -window root "$shots/desktop-typing-$delay.png" 2>/dev/null || true
  xdotool key --delay "$delay" x Return
  # The test ends with an error: the offer to save it, then the save dialog.
  save_errors "chyby$delay.txt"
  active "$main" || fail "the main window did not get the activation back"
done

close_program "$pid" "$log"
