#!/usr/bin/env bash
# Builds the fuzzers (clang, libFuzzer, AddressSanitizer, UndefinedBehavior-
# Sanitizer) and runs each from its seeds in fuzz/corpus/NAME for a bounded
# time (KALMENO_FUZZ_SECONDS, default 60). One line per fuzzer:
#   fuzz NAME: N runs in S s, coverage C
# A crash, leak, timeout, sanitizer report, out-of-memory or broken promise
# fails the run; the input is copied to fuzz/regressions/NAME/ (commit it: the
# ordinary tests replay that folder) and printed in base64.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${KALMENO_FUZZ_SECONDS:-60}
targets=(ini numbers calculate roundtrip)
build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++-14 -DKALMENO_FUZZ=ON \
    -DKALMENO_BUILD_APP=OFF -DKALMENO_BUILD_TESTS=OFF -DKALMENO_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/kalmeno-fuzz-}"

source scripts/sanitizers.env
sanitizers_check_leaks "$build/fuzz/kalmeno-fuzz-numbers" -runs=0

# The number after the last match of `pattern` in the log.
last_number() {
    grep -oE "$1" "$2" | tail -n 1 | grep -oE '[0-9]+' | tail -n 1 || true
}

keep_inputs() {
    local name=$1 artifacts=$2
    mkdir -p "fuzz/regressions/$name"
    for input in "$artifacts"/*; do
        [ -f "$input" ] || continue
        cp "$input" "fuzz/regressions/$name/"
        echo "kept as fuzz/regressions/$name/$(basename "$input") (base64):"
        base64 "$input"
    done
}

failed=0
for name in "${targets[@]}"; do
    work=$build/work/$name
    artifacts=$build/artifacts/$name
    log=$build/$name.log
    rm -rf "$work" "$artifacts"
    mkdir -p "$work" "$artifacts"
    seeds=("fuzz/corpus/$name")
    [ -d "fuzz/regressions/$name" ] && seeds+=("fuzz/regressions/$name")
    # New inputs go to the work folder; the seeds in the repository stay as they are.
    if "$build/fuzz/kalmeno-fuzz-$name" -max_total_time="$seconds" -timeout=60 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts/" "$work" "${seeds[@]}" >"$log" 2>&1; then
        runs=$(last_number 'Done [0-9]+ runs' "$log")
        took=$(last_number 'runs in [0-9]+ second' "$log")
        coverage=$(last_number 'cov: [0-9]+' "$log")
        echo "fuzz $name: ${runs:-0} runs in ${took:-0} s, coverage ${coverage:-0}"
    else
        failed=1
        echo "fuzz $name: FAILED after $(last_number '^#[0-9]+' "$log") runs; its output ends:"
        tail -n 40 "$log"
        keep_inputs "$name" "$artifacts"
    fi
done
exit $failed
