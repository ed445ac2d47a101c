#!/usr/bin/env bash
# Installs what is missing, builds Tavelo with its tests and runs them twice: once plain
# (then builds the Debian package from that build and checks it), once built by clang with the
# address and undefined-behaviour sanitizers, whose build also holds the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure
"$root/scripts/check-package.sh" "$root/build"

# One clang build for the sanitizers and the fuzz targets: the tests run under address and
# undefined-behaviour sanitizers, then every reader of an installation file is fuzzed.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVELO_SANITIZE=ON \
  -DTAVELO_FUZZ=ON -DTAVELO_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++
cmake --build "$root/build-asan" -j "$jobs"
ctest --test-dir "$root/build-asan" -j "$jobs" --output-on-failure
"$root/scripts/fuzz.sh" "$root/build-asan" 20
