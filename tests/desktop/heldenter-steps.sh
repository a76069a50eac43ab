#!/usr/bin/env bash
# The learner's steps of heldenter.sh, run on the virtual desktop.
set -euo pipefail
work=$1
shots=$2
log=$3
source "$(dirname "$0")/desktop.sh"
fail() { fail_shot heldenter "$@"; }
# Whether a visible window whose title matches shows within the given seconds.
shows() {
  for _ in $(seq $(($2 * 10))); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
# Holds a key down for the given time: the X server repeats it meanwhile.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.5; }
# The actions the window manager offers for a window.
actions() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }

# The X server's own key repeat, as on a learner's desktop (the server's
# default when xset is missing: on, after 660 ms, 25 a second).
if command -v xset >/dev/null; then
  xset r on
  xset r rate 250 30
fi

wait_wm || fail "the window manager did not start"
cd "$work"
./mopik 2>"$log" &
pid=$!
main=$(window '^https://mopik') || fail "the main window did not show"
sleep 1
allowed=$(actions "$main")
case "$allowed" in *MAXIMIZE*) fail "the main window offers maximise: $allowed";; esac

# Back to the start button, and Enter presses it.
key shift+Tab
key Return
sleep 0.5

# A wrong answer, Enter held for a second: one answer, so the three-line
# test goes on and asks nothing.
xdotool type --delay 30 x
hold Return 1
shows '^otázka$' 2 && fail "one held Enter answered the whole test"
# The second answer, by a short press: still no end.
xdotool type --delay 30 y
key Return
shows '^otázka$' 2 && fail "the test ended after two answers"
# The third answer, Enter held again: the test ends once the key comes up,
# and the held key does not answer the question that follows.
xdotool type --delay 30 z
hold Return 1.5
question=$(window '^otázka$') || fail "the third answer did not end the test"
sleep 1
xdotool search --onlyvisible --name '^otázka$' >/dev/null 2>&1 || fail "the held Enter answered the question"
import -window root "$shots/desktop-heldenter.png" 2>/dev/null || true
# No: nothing is saved.
key Tab
key space
sleep 0.5
xdotool search --onlyvisible --name '^otázka$' >/dev/null 2>&1 && fail "the question did not close"

close_program "$pid" "$log"
grep -q 'removeTranslator' "$log" && fail "the program's close complained: $(cat "$log")"
echo "PASS: a held Enter gave one answer and left the question alone"
