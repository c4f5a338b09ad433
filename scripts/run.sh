#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts Kalmeno.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALMENO_BUILD_TESTS=OFF -DKALMENO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$build/app/kalmeno" "$@"
fi
echo "No display found: running the command-line calculator on examples/demo.ini instead."
exec "$build/cli/kalmeno-calc" examples/demo.ini
