#!/usr/bin/env bash
# The learner's steps of typing.sh, run on the virtual desktop.
set -euo pipefail
work=$1
shots=$2
log=$3
source "$(dirname "$0")/desktop.sh"
fail() { fail_shot typing "$@"; }

cd "$work"
./mopik 2>"$log" &
pid=$!
main=$(window '^https://mopik') || fail "the main window did not show"
active "$main" || fail "the main window is not active"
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
  question=$(window '^otázka$') || fail "typed $delay ms apart, the test did not end after four answers"
  active "$question" || fail "the offer is not active"
  key Return
  for _ in $(seq 100); do
    now=$(xdotool getactivewindow 2>/dev/null || true)
    [ -n "$now" ] && [ "$now" != "$question" ] && [ "$now" != "$main" ] && break
    sleep 0.1
  done
  sleep 0.5
  xdotool type --delay 30 "chyby$delay.txt"
  key Return
  for _ in $(seq 100); do [ -f "chyby$delay.txt" ] && break; sleep 0.1; done
  [ -f "chyby$delay.txt" ] || fail "the error test typed $delay ms apart was not saved"
  active "$main" || fail "the main window did not get the activation back"
done

close_program "$pid" "$log"
