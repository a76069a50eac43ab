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
# A field of a window's Motif hints (2: functions, 3: decorations) as a number.
motif() { printf '%d' "$(xprop -id "$1" _MOTIF_WM_HINTS | sed 's/^[^=]*= *//' | cut -d, -f"$2")"; }
# Fails unless the Motif hints of a window ask for neither maximise nor, when
# the second argument says so, minimise: what a window manager that honours
# them offers. Openbox honours them only for moving and resizing, and offers
# minimise to every dialog.
hints_without() {
  local functions decorations
  functions=$(motif "$1" 2)
  decorations=$(motif "$1" 3)
  (( (functions & 0x10) == 0 && (decorations & 0x40) == 0 )) || fail "$3 asks for maximise"
  if [ "$2" = minimise ]; then
    (( (functions & 0x08) == 0 && (decorations & 0x20) == 0 )) || fail "$3 asks for minimise"
  fi
}
# Whether a window is mapped (neither minimised nor closed).
mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# The X server's own key repeat, as on a learner's desktop (the server's
# default when xset is missing: on, after 660 ms, 25 a second).
if command -v xset >/dev/null; then
  xset r on
  xset r rate 250 30
fi

cd "$work"
./mopik 2>"$log" &
pid=$!
main=$(window '^https://mopik') || fail "the main window did not show"
sleep 1
# The fixed-size main window can be minimised, nothing else: openbox keeps
# a disabled maximise button beside the minimise one.
allowed=$(actions "$main")
case "$allowed" in *MAXIMIZE* | *RESIZE*) fail "the main window offers more than minimise: $allowed";; esac
case "$allowed" in *MINIMIZE*) ;; *) fail "the main window cannot be minimised: $allowed";; esac
hints_without "$main" maximise "the main window"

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
# The third answer, Enter held again: the test ends at the key's press, and
# the held key does not answer the question that opens meanwhile.
xdotool type --delay 30 z
hold Return 1.5
question=$(window '^otázka$') || fail "the third answer did not end the test"
sleep 1
xdotool search --onlyvisible --name '^otázka$' >/dev/null 2>&1 || fail "the held Enter answered the question"
import -window root "$shots/desktop-heldenter.png" 2>/dev/null || true
# The box can be moved and answered: it is never maximised or resized.
allowed=$(actions "$question")
case "$allowed" in *MAXIMIZE* | *RESIZE*) fail "the question offers $allowed";; esac
hints_without "$question" minimise "the question"
# Openbox's minimise on the box takes the whole program down, and activating
# the main window brings both back, the question still waiting.
xdotool windowminimize "$question"
for _ in $(seq 50); do mapped "$main" || break; sleep 0.1; done
mapped "$main" && fail "minimising the question left the main window"
xdotool windowactivate "$main" 2>/dev/null || true
for _ in $(seq 50); do mapped "$question" && break; sleep 0.1; done
mapped "$question" || fail "the question did not come back with the main window"
xdotool windowactivate "$question" 2>/dev/null || true
for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$question" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$question" ] || fail "the question is not active after coming back"
# No: nothing is saved.
key Tab
key space
sleep 0.5
xdotool search --onlyvisible --name '^otázka$' >/dev/null 2>&1 && fail "the question did not close"

# A double click on the title bar, openbox's maximise, leaves the main
# window as it is.
# (xwininfo gives the client's place on the screen; the frame's top lies
# above it.)
place() { xwininfo -id "$main" | grep -E 'Absolute|Width|Height' | tr -s ' '; }
before=$(place)
x=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left Y: *//p')
top=$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/^[^=]*= *//' | cut -d, -f3)
xdotool mousemove $((x + 100)) $((y - top / 2)) click --repeat 2 --delay 80 1
sleep 0.5
after=$(place)
[ "$after" = "$before" ] || fail "the title bar's double click changed the main window: $after"

close_program "$pid" "$log"
grep -q 'removeTranslator' "$log" && fail "the program's close complained: $(cat "$log")"
echo "PASS: a held Enter gave one answer and left the question alone"
