#!/usr/bin/env bash
# Installs what is needed, builds everything, starts the bundled demo server in
# the background on loopback and starts the trainer against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}
port=${MOPIK_PORT:-8642}

server_pid=
if [ -x "$build/bin/mopik-server" ]; then
  "$build/bin/mopik-server" --port "$port" --content "$build/server-content" \
    --log "$build/server-content/log.txt" &
  server_pid=$!
  trap 'kill $server_pid 2>/dev/null || true' EXIT
fi
"$build/bin/mopik"
