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

key() { xdotool key --delay 50 "$@"; sleep 0.3; }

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
