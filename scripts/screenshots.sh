#!/usr/bin/env bash
# Builds the trainer and saves a picture of each tab of its real window,
# shown on a virtual X display, into ./screenshots (or the folder given).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
out=$(realpath -m "${1:-$root/screenshots}")
cd "$build/bin"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" ./mopik-screenshots "$out"
