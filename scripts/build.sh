#!/usr/bin/env bash
# Configures and builds everything into ./build (or $BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} >/dev/null

# CMake's automoc does not notice a header that gains Q_OBJECT after the
# first build of a folder; start its generated files afresh when the set of
# such headers changes.
stamp="$build/.qobject-headers"
current=$(cd "$root" && grep -rl --include='*.h' 'Q_OBJECT' . 2>/dev/null | grep -v '^./build' | sort | md5sum)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" != "$current" ]; then
  find "$build" -type d -name '*_autogen' -prune -exec rm -rf {} +
fi
cmake --build "$build" --parallel "$(nproc)"
echo "$current" > "$stamp"
