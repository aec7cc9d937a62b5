#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Orvilane need.
# Does nothing when every package is already present.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build pkg-config
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev clang-format
    # fuzzing: clang with its libFuzzer and sanitizer runtimes
    clang libclang-rt-14-dev
    # the platform layer: window, input, images and sound
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libx11-dev
    # the real window's tests: a private X server and the tools that drive its windows
    xvfb xdotool x11-utils
    # a real window manager, which those tests run the window under as well
    openbox
    # the fonts of the system's message boxes, which the private X server lacks without them
    xfonts-base
    # the tests' held folder: a FUSE file system whose calls can be held
    libfuse3-dev fuse3
    # build-time tools that make the fonts and sound effects
    libfreetype-dev fonts-dejavu-core libvorbis-dev libogg-dev
    libcairo2-dev libjpeg-dev fonts-crosextra-carlito fonts-lato
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
