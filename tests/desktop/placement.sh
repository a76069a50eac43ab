#!/usr/bin/env bash
# Windows that do not fit a small screen at a scale of 150 % on the real
# program, on a virtual desktop with a window manager: the main window at
# 1024 x 600 starts with its frame inside the screen's available area, and
# the image editor opened from the quiz picture's menu at 1366 x 768 lies
# wholly on the screen.
#
#   placement.sh MOPIK
#
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
mopik=$1
source "$(dirname "$0")/desktop.sh"
need_desktop xdotool xwininfo xprop python3

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
work=$temp/program
plain_test_folder "$mopik" "$work" 'auto=car
'
printf 'pes=dog=pes.png\n' >"$work/zvirata.txt"
mkdir "$work/zvirata"
python3 - "$work/zvirata/pes.png" <<'PY'
import struct, sys, zlib
w, h = 400, 300
raw = b''.join(b'\0' + bytes((200, 40, 40)) * w for _ in range(h))
chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
with open(sys.argv[1], 'wb') as f:
    f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
PY

shots=${DESKTOP_SCREENSHOTS:-$PWD}
export QT_SCALE_FACTOR=1.5
on_desktop --size 1024x600 -- bash "$(dirname "$0")/placement-steps.sh" main "$work" "$shots" "$temp/stderr.txt"
sed -i 's/^cfile=.*/cfile=zvirata.txt/; s/^poznavackachb=.*/poznavackachb=1/' "$work/mopik.ini"
on_desktop --size 1366x768 -- bash "$(dirname "$0")/placement-steps.sh" editor "$work" "$shots" "$temp/stderr.txt"
echo "PASS: the main window and the image editor start on the screen"
