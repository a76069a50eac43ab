#!/usr/bin/env bash
# The learner's steps of picturequiz.sh, run on the virtual desktop.
set -euo pipefail
work=$1
shots=$2
log=$3
requests=$4
# The maker's server's requests for a file so far.
asked() { grep -c "GET /data/mopik/$1 " "$requests" || true; }
source "$(dirname "$0")/desktop.sh"
fail() { fail_shot picturequiz "$@"; }
answer() { xdotool type --delay 30 "$1"; key Return; }

cd "$work"
start_program "$log"
sleep 0.5

# From the answer field back to the dictionary box, open its list, take the
# second dictionary, go on to the start button and press it.
key shift+Tab shift+Tab
key alt+Down
key Down Return
key Tab
key space
picture=$(window '^obrázek$') || fail "the picture window did not show"
sleep 0.5
import -window root "$shots/desktop-picturequiz.png" 2>/dev/null || true
[ "$(xdotool getactivewindow)" = "$main" ] || fail "the picture window took the activation"

read -r mx my mw mh < <(outer "$main")
read -r px py pw ph < <(outer "$picture")
screen_h=1000
[ "$mx" -eq 0 ] || fail "the main window's left edge is $mx"
[ "$px" -eq $((mw + 1)) ] || fail "the picture window's left edge is $px, not $((mw + 1))"
[ "$py" -eq 0 ] || fail "the picture window's top edge is $py"
[ "$pw" -eq $((1600 - mw - 1)) ] || fail "the picture window is $pw wide"
[ "$ph" -eq $((screen_h - 30)) ] || fail "the picture window is $ph high"

answer dog
answer mouse
answer horse
# The test ends with errors: the offer to save them, then the save dialog,
# which takes the activation from the offer.
save_errors chyby.txt

active "$main" || fail "the main window did not get the activation back"

# The online tab fetches the catalogue, the about tab checks the version;
# restoring the minimised window on either runs neither again.
# Ctrl+Tab goes to the next tab: past the settings tab to the online tab,
# then to the about tab.
key ctrl+Tab
for tab in onlinetests.txt mopik.php; do
  before=$(asked "$tab")
  key ctrl+Tab
  for _ in $(seq 100); do [ "$(asked "$tab")" -gt "$before" ] && break; sleep 0.1; done
  [ "$(asked "$tab")" -eq $((before + 1)) ] || fail "the tab asked for $tab $(($(asked "$tab") - before)) times"
  sleep 1
  catalogues=$(asked onlinetests.txt)
  checks=$(asked mopik.php)
  xdotool windowminimize --sync "$main"
  sleep 0.5
  xdotool windowactivate --sync "$main"
  active "$main" || fail "the restored window is not active"
  sleep 1.5
  [ "$(asked onlinetests.txt)" -eq "$catalogues" ] || fail "restoring the window fetched the catalogue again"
  [ "$(asked mopik.php)" -eq "$checks" ] || fail "restoring the window checked the version again"
done
import -window root "$shots/desktop-abouttab.png" 2>/dev/null || true

# Closing the main window stores the settings.
close_program "$pid" "$log"
