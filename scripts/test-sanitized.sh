#!/usr/bin/env bash
# Builds the libraries, kalmeno-calc and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the tests; any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/sanitize
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALMENO_SANITIZE=ON \
    -DKALMENO_BUILD_APP=OFF -DKALMENO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build"

source scripts/sanitizers.env
sanitizers_check_leaks "$build/cli/kalmeno-calc" --help
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
