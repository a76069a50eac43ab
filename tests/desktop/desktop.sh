# Helpers shared by the desktop checks; sourced, not run.

# Exits 77 (skipped) with a message when an X tool is missing.
#   need_desktop TOOL...
need_desktop() {
  local tool
  for tool in Xvfb openbox xprop "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
}

# Runs a command on a virtual desktop of its own (with-desktop, beside this
# file), one desktop at a time on the machine, so that checks running at
# once do not slow each other past their time limits.
#   on_desktop ARGS...
on_desktop() {
  flock -w 600 "${TMPDIR:-/tmp}/mopik-desktop.lock" bash "$(dirname "${BASH_SOURCE[0]}")/with-desktop" "$@"
}

# Makes a program folder: a copy of the program, as an installation has it.
#   program_folder MOPIK FOLDER
program_folder() {
  mkdir "$2"
  cp "$1" "$2/mopik"
}

# A program folder whose chosen dictionary a.txt holds the given lines, with
# the test from errors on and the picture quiz off. No server listens at
# its address, so the version check fails at once.
#   plain_test_folder MOPIK FOLDER LINES
plain_test_folder() {
  program_folder "$1" "$2"
  printf '%s' "$3" >"$2/a.txt"
  printf '[server]\nurl=http://127.0.0.1:%s\n\n[setup]\ncfile=a.txt\ntestzchybchb=1\npoznavackachb=0\n' \
    "$(free_port)" >"$2/mopik.ini"
}

# A loopback port that nothing listens on now.
free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# On the desktop: fails the check, with a screenshot named after it in $shots.
#   fail_shot NAME MESSAGE...
fail_shot() {
  local name=$1
  shift
  echo "FAIL: $*"
  # What the desktop looked like, for a failure seen only on another machine.
  echo "window manager: $(xprop -root _NET_SUPPORTING_WM_CHECK 2>&1)"
  echo "active window: $(xdotool getactivewindow 2>&1)"
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "window $id: $(xdotool getwindowname "$id" 2>&1)"
  done
  command -v import >/dev/null && import -window root "$shots/desktop-$name-failed.png" || true
  exit 1
}

# Waits up to 60 s for a visible window whose title matches; prints its id.
window() {
  local id
  for _ in $(seq 600); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits until the active window is the given one.
active() {
  for _ in $(seq 100); do
    [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Starts the program in the current folder, its errors going to LOG, and
# waits until its main window shows and is active; sets $pid and $main.
# Needs the caller's fail().
#   start_program LOG
start_program() {
  ./mopik 2>"$1" &
  pid=$!
  main=$(window '^https://mopik') || fail "the main window did not show"
  active "$main" || fail "the main window is not active"
}

# At the end of a test with errors: accepts the offer to save them and saves
# them under the given name in the save dialog, which must take the
# activation from the offer. Needs $main and the caller's fail().
#   save_errors FILE
save_errors() {
  local file=$1 question now
  question=$(window '^otázka$') || fail "no offer to save the errors for $file"
  active "$question" || fail "the offer is not active"
  key Return
  for _ in $(seq 100); do
    now=$(xdotool getactivewindow 2>/dev/null || true)
    [ -n "$now" ] && [ "$now" != "$question" ] && [ "$now" != "$main" ] && break
    sleep 0.1
  done
  sleep 0.5
  xdotool type --delay 30 "$file"
  key Return
  for _ in $(seq 100); do [ -f "$file" ] && break; sleep 0.1; done
  [ -f "$file" ] || fail "the error test $file was not saved"
}

key() { xdotool key --delay 50 "$@"; sleep 0.3; }

# The outer bounds of a window, frame included: left top width height.
outer() {
  local x y w h l r t b
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4}
                                    /Width:/{print "w="$2} /Height:/{print "h="$2}')"
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Closes the main window with Alt+F4; fails unless the program then ends by
# itself without an error. Needs the caller's fail().
#   close_program PID STDERR-LOG
close_program() {
  local pid=$1 log=$2
  key alt+F4
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "the program did not end when its window closed"
  fi
  wait "$pid" || fail "the program ended with an error: $(cat "$log")"
}
