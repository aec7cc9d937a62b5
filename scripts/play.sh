#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
# Arguments are passed to the game (for example --screen 240x320).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORV_BUILD_TESTS=OFF
cmake --build "$build"

exec "$build/bin/orvilane" "$@"
