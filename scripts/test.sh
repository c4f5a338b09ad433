#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, then the
# same tests under the sanitizers and every fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
build=build/test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The Release configuration with every target, compiled only: its -O3
# inlining raises warnings the build above never sees.
release=build/release
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$release"

# The Debian package, built and checked as users get it, then installed,
# used and purged in a clean Debian 12 root.
bash scripts/package-check.sh
bash scripts/package-clean-root.sh

bash scripts/test-sanitized.sh
bash scripts/fuzz.sh
