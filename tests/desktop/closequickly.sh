#!/usr/bin/env bash
# The real program ends at once when its window closes, also while a request
# is still under way: on a virtual desktop with a window manager, against a
# server of the check's own on loopback that never answers the version check
# and sends the catalogue slowly, without end. The program folder holds the
# program alone.
#
#   closequickly.sh MOPIK
#
# Exit 77 (skipped) when the X tools are missing.
set -euo pipefail
mopik=$1
source "$(dirname "$0")/desktop.sh"
need_desktop xdotool xprop python3

temp=$(mktemp -d)
server=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$temp"' EXIT
work=$temp/program
program_folder "$mopik" "$work"
port=$(free_port)
printf '[server]\nurl=http://127.0.0.1:%s\n' "$port" >"$work/mopik.ini"

# Logs the path of each request; the version check waits for ever, the
# catalogue comes a line every 100 ms, framed by the end of the connection,
# which never comes.
python3 -u - "$port" >"$temp/requests.txt" 2>/dev/null <<'PYTHON' &
import socket, sys, threading, time
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", int(sys.argv[1])))
listener.listen(16)
def answer(connection):
    try:
        head = b""
        while b"\r\n\r\n" not in head:
            part = connection.recv(4096)
            if not part:
                return
            head += part
        path = head.split(b" ")[1].decode()
        print(path)
        if path.endswith("onlinetests.txt"):
            connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n")
            for line in range(6000):
                connection.sendall(b"Skupina%d\n" % line)
                time.sleep(0.1)
        else:
            time.sleep(600)
    except OSError:
        pass
while True:
    connection, _ = listener.accept()
    threading.Thread(target=answer, args=(connection,), daemon=True).start()
PYTHON
server=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done

export XDG_CACHE_HOME=$temp/cache
shots=${DESKTOP_SCREENSHOTS:-$PWD}
on_desktop --size 1600x1000 -- bash "$(dirname "$0")/closequickly-steps.sh" "$work" "$shots" \
  "$temp/requests.txt" "$temp/stderr.txt"
