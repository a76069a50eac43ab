#!/usr/bin/env bash
# A picture quiz on the real program, on a virtual desktop with a window
# manager: the learner chooses the second dictionary in the drop-down list,
# starts, answers every picture by keyboard alone and saves the wrong lines;
# then switches to the online and about tabs and minimises and restores the
# window on each, which must ask the maker's server nothing more.
# The saved file and the stored settings show what the program did.
#
#   picturequiz.sh MOPIK
#
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
mopik=$1
source "$(dirname "$0")/desktop.sh"
need_desktop xdotool xwininfo xprop

temp=$(mktemp -d)
trap 'rm -rf "$temp"' EXIT
work=$temp/program
# The program folder is the executable's folder: a copy of its own, with the
# dictionaries, their pictures and the settings.
program_folder "$mopik" "$work"
printf 'auto=car\n' >"$work/a.txt"
printf 'pes=dog=pes.png\nkocka=cat=kocka.png\nkun=horse=kun.png\n' >"$work/zvirata.txt"
mkdir "$work/zvirata"
python3 - "$work/zvirata" <<'PY'
import struct, sys, zlib
def png(path, w, h, rgb):
    raw = b''.join(b'\0' + bytes(rgb) * w for _ in range(h))
    chunk = lambda t, d: struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
for name, size, rgb in (('pes', (400, 300), (200, 40, 40)), ('kocka', (300, 300), (40, 40, 200)),
                        ('kun', (300, 400), (40, 160, 40))):
    png(f'{sys.argv[1]}/{name}.png', *size, rgb)
PY
# The maker's server: an empty folder served on loopback, so every request is
# answered "not found" and written to the server's log, where the steps count
# them.
mkdir "$temp/server"
port=$(free_port)
python3 -u -m http.server --bind 127.0.0.1 --directory "$temp/server" "$port" \
  >/dev/null 2>"$temp/requests.txt" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$temp"' EXIT
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 1)" 2>/dev/null && break
  sleep 0.1
done
printf '[server]\nurl=http://127.0.0.1:%s\n\n[setup]\ncfile=a.txt\ntestzchybchb=1\npoznavackachb=1\n' \
  "$port" >"$work/mopik.ini"

shots=${DESKTOP_SCREENSHOTS:-$PWD}
on_desktop --size 1600x1000 -- bash "$(dirname "$0")/picturequiz-steps.sh" "$work" "$shots" "$temp/stderr.txt" \
  "$temp/requests.txt"

fail() { echo "FAIL: $*"; exit 1; }
[ -f "$work/chyby.txt" ] || fail "no error test was saved"
saved=$(tr -d '\r' <"$work/chyby.txt" | sed '1s/^\xEF\xBB\xBF//')
[ "$saved" = "kocka=cat=kocka.png" ] || fail "the saved error test holds: $saved"
grep -q '^cfile=zvirata.txt' "$work/mopik.ini" || fail "the chosen dictionary was not stored: $(cat "$work/mopik.ini")"
echo "PASS: the second dictionary ran, answered by keyboard alone"
