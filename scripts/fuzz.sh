#!/usr/bin/env bash
# Builds the libFuzzer targets (the LZ expansion, the archive reader, the puzzle-file reader
# and the saved game state's reader) with clang in build/fuzz and runs each for a bounded
# time, starting from its seed corpus in tests/fuzz.
# Fails on the first crash, leaving the input that caused it in build/fuzz/artifacts.
#
# Usage: scripts/fuzz.sh [seconds per target]   (default 60, or ORV_FUZZ_SECONDS)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

seconds=${1:-${ORV_FUZZ_SECONDS:-60}}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "fuzz: seconds must be a whole number" >&2; exit 2; }

scripts/install-deps.sh

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_CXX_COMPILER=clang++ -DORV_BUILD_TESTS=OFF -DORV_BUILD_BENCH=OFF \
    -DORV_BUILD_FUZZ=ON -DORV_SANITIZE=fuzzer-no-link,address,undefined >/dev/null
cmake --build "$build" --target lz_fuzz vfs_fuzz puzzle_fuzz state_fuzz

mkdir -p "$build/artifacts"
for target in lz vfs puzzle state; do
    # New inputs go to the build's own corpus; the seeds in the repository stay as they are.
    corpus="$build/corpus/$target"
    log="$build/$target.log"
    mkdir -p "$corpus"
    if ! "$build/tests/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$corpus" "tests/fuzz/$target/corpus" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz: $target failed; see $log and $build/artifacts" >&2
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz: $target ran ${seconds} s, ${runs:-?} inputs, no crash"
done
