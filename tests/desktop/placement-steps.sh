#!/usr/bin/env bash
# The steps of placement.sh, run on the virtual desktop: "main" starts the
# program and checks its main window; "editor" starts a picture quiz and
# opens the image editor from the picture's menu.
set -euo pipefail
what=$1
work=$2
shots=$3
log=$4
source "$(dirname "$0")/desktop.sh"
fail() { echo "the program wrote: $(cat "$log")"; fail_shot "placement-$what" "$@"; }
# The screen's available area: left top width height.
read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | cut -d' ' -f1-4)

cd "$work"
start_program "$log"
sleep 1

case $what in
main)
  import -window root "$shots/desktop-placement-main.png" 2>/dev/null || true
  read -r x y w h < <(outer "$main")
  echo "main window: $x $y $w $h in the area $ax $ay $aw $ah"
  [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] || fail "the main window's frame starts at $x,$y, outside the area"
  # Too high for the screen, but narrow enough to stay centred across it.
  [ "$h" -gt "$ah" ] || fail "the main window ($h high) fits the screen: the check shows nothing"
  centre=$((ax + (aw - w) / 2))
  [ $((x - centre)) -le 3 ] && [ $((centre - x)) -le 3 ] || fail "the main window's left edge is $x, not about $centre"
  ;;
editor)
  # The start button, from the answer field.
  key shift+Tab
  key space
  picture=$(window '^obrázek$') || fail "the picture window did not show"
  sleep 1
  read -r px py pw ph < <(outer "$picture")
  xdotool mousemove $((px + pw / 2)) $((py + ph / 2)) click 3
  sleep 1
  # Past the picture's information to the editor; the resizing is off
  # for a picture that may not change.
  key Down Down Return
  editor=$(window '^Úprava obrázku$') || fail "the image editor did not show"
  sleep 1
  import -window root "$shots/desktop-placement-editor.png" 2>/dev/null || true
  read -r x y w h < <(outer "$editor")
  echo "image editor: $x $y $w $h in the area $ax $ay $aw $ah"
  [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ] \
    || fail "the image editor lies at $x,$y, $w x $h, not wholly on the screen"
  # From top to bottom it fits, and stays centred on the picture window.
  read -r px py pw ph < <(outer "$picture")
  [ $((y + h / 2 - (py + ph / 2))) -le 3 ] && [ $((py + ph / 2 - y - h / 2)) -le 3 ] \
    || fail "the image editor is not centred on the picture window ($px $py $pw $ph) from top to bottom"
  key Escape
  ;;
esac
kill "$pid" 2>/dev/null || true
