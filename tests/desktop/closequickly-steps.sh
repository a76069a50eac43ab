#!/usr/bin/env bash
# The steps of closequickly.sh, run on the virtual desktop: twice the program
# is started and its window closed with Alt+F4, once while the version check
# waits for the server, once while the catalogue is coming.
set -euo pipefail
work=$1
shots=$2
requests=$3
log=$4
source "$(dirname "$0")/desktop.sh"
fail() { fail_shot closequickly "$@"; }
now() { date +%s%N; }
# Waits up to 20 s until the server has been asked for the path.
asked() {
  for _ in $(seq 200); do
    [ "$(grep -c "$1" "$requests")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# Closes the window with Alt+F4, the window manager's close, and measures: the window must go within
# $1 ms, and the program must end within 300 ms of that, by itself and
# without an error.
close_and_measure() {
  local limit=$1 main asked_at gone ended
  main=$(window '^https://mopik') || fail "the main window is not there"
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  asked_at=$(now)
  xdotool key alt+F4
  while xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    [ $(( ($(now) - asked_at) / 1000000 )) -lt 10000 ] || fail "the window did not close"
    sleep 0.01
  done
  gone=$(now)
  wait "$pid" || fail "the program ended with an error: $(cat "$log")"
  ended=$(now)
  echo "window gone after $(( (gone - asked_at) / 1000000 )) ms, program ended $(( (ended - gone) / 1000000 )) ms later"
  [ $(( (gone - asked_at) / 1000000 )) -le "$limit" ] || fail "the window took too long to close"
  [ $(( (ended - gone) / 1000000 )) -le 300 ] || fail "the program lived on after its window closed"
  grep -q '^\[setup\]' "$work/mopik.ini" || fail "the settings were not written at the close"
}

cd "$work"

# The version check waits for its answer.
./mopik 2>"$log" &
pid=$!
window '^https://mopik' >/dev/null || fail "the main window did not show"
asked 'mopik.php' 1 || fail "the version check did not ask the server"
close_and_measure 2000

# The catalogue is coming, slowly, into the download folder.
sed -i '/^\[setup\]/,$d' "$work/mopik.ini"
./mopik 2>"$log" &
pid=$!
window '^https://mopik' >/dev/null || fail "the main window did not show"
asked 'mopik.php' 2 || fail "the version check did not ask the server"
key ctrl+Tab
key ctrl+Tab
asked 'onlinetests.txt' 1 || fail "the online tab did not ask for the catalogue"
sleep 1
import -window root "$shots/desktop-closequickly.png" 2>/dev/null || true
close_and_measure 2000
left=$(find "$XDG_CACHE_HOME/mopik/temp" -type f 2>/dev/null)
[ -z "$left" ] || fail "the abandoned download left files behind: $left"
echo "PASS: the program ended at once when its window closed, also during a request"
