# Helpers shared by the desktop checks; sourced, not run.

# Exits 77 (skipped) with a message when the desktop tool or an X tool is missing.
#   need_desktop WITH-DESKTOP TOOL...
need_desktop() {
  local desktop=$1 tool
  shift
  if [ ! -x "$desktop" ]; then
    echo "SKIP: the virtual desktop tool $desktop is not there"
    exit 77
  fi
  for tool in Xvfb openbox "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
}

# Runs a command on a virtual desktop of its own, one desktop at a time on
# the machine. The desktop tool takes the first display number that is free
# when it starts, so two checks starting at the same moment took the same
# number: one of them then found no window manager, or lost its display when
# the other ended.
#   on_desktop WITH-DESKTOP ARGS...
on_desktop() {
  flock -w 600 "${TMPDIR:-/tmp}/mopik-desktop.lock" "$@"
}

# Makes a program folder: a copy of the program with the network module
# beside it, as an installation has them.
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
  echo "openbox on this display: $(openbox_alive && echo running || echo none)"
  [ -s "$wm_log" ] && echo "window manager started here: $(cat "$wm_log")"
  echo "active window: $(xdotool getactivewindow 2>&1)"
  local id
  for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    echo "window $id: $(xdotool getwindowname "$id" 2>&1)"
  done
  command -v import >/dev/null && import -window root "$shots/desktop-$name-failed.png" || true
  exit 1
}

# Whether a window manager has taken the screen.
wm_running() {
  case "$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)" in
    *"window id"*) return 0;;
  esac
  return 1
}

# Waits up to 2 minutes for the window manager to take the screen. On a fresh
# machine its first start can take seconds (font caches are built), and a
# window mapped before it runs is managed later but never activated.
# The desktop tool starts it once, after waiting a few seconds for the X
# server; on a loaded machine the server can come up later than that, and the
# window manager has then given up before the screen was there. So from 5 s
# on, whenever the server answers and no window manager runs on this display,
# one is started here, once a second at most (its messages go to $wm_log,
# shown when the check fails); it ends with the caller's shell, through an
# EXIT trap set here: the steps scripts that call this set none of their own.
wm_log=${TMPDIR:-/tmp}/mopik-desktop-wm.$$.log
own_wm=
wait_wm() {
  local tick
  for tick in $(seq 1200); do
    wm_running && return 0
    if [ "$tick" -ge 50 ] && [ $((tick % 10)) = 0 ] && xprop -root >/dev/null 2>&1 \
       && ! openbox_alive; then
      echo "no window manager after $((tick / 10)) s: starting one" >&2
      [ -n "$own_wm" ] || trap 'kill "$own_wm" 2>/dev/null; rm -f "$wm_log"' EXIT
      openbox --sm-disable >>"$wm_log" 2>&1 &
      own_wm=$!
    fi
    sleep 0.1
  done
  return 1
}

# Whether an openbox process runs for this shell's display (read from /proc:
# a machine without procps has no pgrep).
openbox_alive() {
  local process
  for process in /proc/[0-9]*; do
    [ "$(cat "$process/comm" 2>/dev/null)" = openbox ] || continue
    tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY" && return 0
  done
  return 1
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
