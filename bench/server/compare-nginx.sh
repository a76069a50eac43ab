#!/usr/bin/env bash
# Serves the same copy of the demo content folder from mopik-server and from
# nginx (one worker) on loopback and prints the requests per second of each
# for a 1 KB and a 5 MB file, over HTTP/1.1 keep-alive (wrk) and HTTP/1.0
# without keep-alive (ab), at 1, 4 and 32 concurrent clients, with the ratio
# to nginx. The goal is a ratio of at least 0.8 on every line. nginx serves
# mopik.php (FILES=mopik.php) as the static file of the same answer, as a
# maker's static mirror would.
#
# Meanwhile a client reading at 50 KB/s takes the 5 MB file from
# mopik-server, and the last line tells whether it got the whole file.
#
# Each line is measured in ROUNDS rounds that alternate between the two
# servers, and compares the medians, so a burst of load from elsewhere on
# the machine cannot favour either side; the last column shows the lowest
# and highest ratio of a single round.
#
# Installs wrk, nginx and apache2-utils (ab) from Debian's packages when they
# are missing. Settings: BUILD_DIR (default ./build), DURATION seconds of each
# measurement (default 2), ROUNDS per line (default 9), CONCURRENCY (default
# "1 4 32"), FILES and CLIENTS to measure only some lines (default
# "bench-1k.bin bench-5m.bin" and "wrk ab").
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build}
duration=${DURATION:-2}
rounds=${ROUNDS:-9}
files=${FILES:-bench-1k.bin bench-5m.bin}
clients=${CLIENTS:-wrk ab}
concurrency=${CONCURRENCY:-1 4 32}

bash "$root/scripts/install-deps.sh" wrk nginx apache2-utils
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

if [ ! -x "$build/bin/mopik-server" ] || [ ! -d "$build/server-content" ]; then
  echo "Build first: bash scripts/build.sh (mopik-server and the demo content)" >&2
  exit 1
fi

work=$(mktemp -d)
server_pid=
nginx_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The demo content plus the two measured files, readable by nginx's worker
# (which drops to an unprivileged user when started as root).
cp -r "$build/server-content" "$work/content"
head -c 1024 /dev/urandom >"$work/content/bench-1k.bin"
head -c $((5 * 1024 * 1024)) /dev/urandom >"$work/content/bench-5m.bin"
mkdir -p "$work/nginx/logs" "$work/nginx/tmp"
chmod -R a+rX "$work"

"$build/bin/mopik-server" --port 0 --content "$work/content" --log "$work/log.txt" \
  >"$work/server.out" 2>&1 &
server_pid=$!
for _ in $(seq 100); do
  [ -s "$work/server.out" ] && break
  sleep 0.05
done
mopik_port=$(head -n 1 "$work/server.out")
base="http://127.0.0.1:$mopik_port/data/mopik"

# nginx serves the answer of mopik.php as a static file.
curl_like() { python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1]).read())' "$1"; }
curl_like "$base/mopik.php" >"$work/mopik.xml"
chmod a+r "$work/mopik.xml"

nginx_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$work/nginx/nginx.conf" <<EOF
worker_processes 1;
daemon off;
error_log $work/nginx/logs/error.log;
pid $work/nginx/nginx.pid;
events { worker_connections 4096; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 1000000;
  client_body_temp_path $work/nginx/tmp/body;
  proxy_temp_path $work/nginx/tmp/proxy;
  fastcgi_temp_path $work/nginx/tmp/fastcgi;
  uwsgi_temp_path $work/nginx/tmp/uwsgi;
  scgi_temp_path $work/nginx/tmp/scgi;
  types { text/plain txt lng; application/zip zip; }
  default_type application/octet-stream;
  server {
    listen 127.0.0.1:$nginx_port;
    location /data/mopik/ { alias $work/content/; }
    location = /data/mopik/mopik.php {
      alias $work/mopik.xml;
      default_type "text/xml; charset=utf-8";
    }
  }
}
EOF
"$nginx_bin" -p "$work/nginx" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
for _ in $(seq 100); do
  python3 -c 'import socket, sys; socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1)' \
    "$nginx_port" 2>/dev/null && break
  sleep 0.05
done

# A client that reads the 5 MB file at 50 KB/s through a small receive
# buffer, for about 100 seconds, while the rounds run.
python3 - "$mopik_port" >"$work/slow.out" 2>&1 <<'EOF' &
import socket, sys, time
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 32 * 1024)
s.connect(("127.0.0.1", int(sys.argv[1])))
s.sendall(b"GET /data/mopik/bench-5m.bin HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n")
received = b""
while True:
    data = s.recv(5000)
    if not data:
        break
    received += data
    time.sleep(0.1)
print(len(received) - received.find(b"\r\n\r\n") - 4)
EOF
slow_pid=$!

# Requests per second of wrk (HTTP/1.1, keep-alive) or ab (HTTP/1.0).
measure() {
  local client=$1 url=$2 seconds=$3 connections=$4 output
  if [ "$client" = wrk ]; then
    output=$(wrk -t "$((connections < 2 ? 1 : 2))" -c "$connections" -d "${seconds}s" "$url")
    if grep -q 'Non-2xx\|Socket errors' <<<"$output"; then
      echo "  $url: $(grep 'Non-2xx\|Socket errors' <<<"$output" | tr -s ' ')" >&2
    fi
    awk '/^Requests\/sec:/ { print $2 }' <<<"$output"
  else
    output=$(ab -q -t "$seconds" -n 10000000 -c "$connections" "$url" 2>&1)
    local failed
    failed=$(awk '/^Failed requests:|^Non-2xx responses:/ { n += $3 } END { print n + 0 }' <<<"$output")
    if [ "$failed" != 0 ]; then
      echo "  $url: $failed failed or non-2xx requests" >&2
    fi
    awk '/^Requests per second:/ { print $4 }' <<<"$output"
  fi
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-8s %-16s %3s %13s %13s %6s %10s\n' "what" "client" "c" "mopik-server" "nginx" "ratio" "rounds"
for what in $files; do
  for client in $clients; do
   for connections in $concurrency; do
    ours_url=$base/$what
    theirs_url=http://127.0.0.1:$nginx_port/data/mopik/$what
    # A short warm-up of both, then the rounds, each server in turn.
    measure "$client" "$ours_url" 1 "$connections" >/dev/null 2>&1 || true
    measure "$client" "$theirs_url" 1 "$connections" >/dev/null 2>&1 || true
    ours_all=()
    theirs_all=()
    for round in $(seq "$rounds"); do
      if [ $((round % 2)) = 1 ]; then
        ours_all+=("$(measure "$client" "$ours_url" "$duration" "$connections")")
        theirs_all+=("$(measure "$client" "$theirs_url" "$duration" "$connections")")
      else
        theirs_all+=("$(measure "$client" "$theirs_url" "$duration" "$connections")")
        ours_all+=("$(measure "$client" "$ours_url" "$duration" "$connections")")
      fi
    done
    ours=$(printf '%s\n' "${ours_all[@]}" | median)
    theirs=$(printf '%s\n' "${theirs_all[@]}" | median)
    label=$([ "$client" = wrk ] && echo "wrk HTTP/1.1 ka" || echo "ab HTTP/1.0")
    ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }')
    # The lowest and highest ratio of a single round, to show the noise.
    spread=$(paste <(printf '%s\n' "${ours_all[@]}") <(printf '%s\n' "${theirs_all[@]}") \
      | awk '$2 > 0 { r = $1 / $2; if (n++ == 0 || r < lo) lo = r; if (n == 1 || r > hi) hi = r }
             END { if (n) printf "%.2f-%.2f", lo, hi; else print "-" }')
    printf '%-8s %-16s %3s %13s %13s %6s %10s\n' "${what#bench-}" "$label" "$connections" "$ours" "$theirs" "$ratio" "$spread"
   done
  done
done

wait "$slow_pid" || true
echo "reader at 50 KB/s: $(cat "$work/slow.out") of $((5 * 1024 * 1024)) bytes of bench-5m.bin"
