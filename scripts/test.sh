#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# fuzzes the readers of outside input for a short while and runs every test; then runs the
# generator's tests under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh

if command -v clang-format >/dev/null; then
    git ls-files '*.cpp' '*.h' | xargs -r clang-format --dry-run --Werror
fi

build=build/asan
# -O1 with line tables keeps the sanitizers' reports readable and the build quick; asserts stay on.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DORV_SANITIZE=address,undefined -DORV_BUILD_BENCH=OFF
cmake --build "$build"

# A short fuzzing run of the readers of outside input; before the tests, so that their
# summary stays the last thing printed.
scripts/fuzz.sh "${ORV_FUZZ_SECONDS:-20}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# The generator's worker thread under ThreadSanitizer: the engine's and the game's tests,
# filtered to the generator and its hand-over, in a build of their own.
tsan=build/tsan
cmake -S . -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DORV_SANITIZE=thread -DORV_BUILD_BENCH=OFF
cmake --build "$tsan" --target engine_tests game_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$tsan/tests/engine_tests" \
    --gtest_filter='GeneratorJob*:GeneratorOptions*:PuzzleGenerator*'
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$tsan/tests/game_tests" \
    --gtest_filter='GeneratorJob*'
