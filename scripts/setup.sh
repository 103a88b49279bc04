#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then
# configures and builds incrementally. Safe to run again: a second call only
# rebuilds what changed. Extra arguments are passed to CMake at configure time.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNOVA_BUILD_DIR:-$here/build}
"$here/scripts/packages.sh" g++ cmake ninja-build libgtest-dev qt6-base-dev fonts-liberation \
    pybind11-dev python3-dev python3-numpy python3-sklearn python3-distributed python3-pytest \
    python3-pandas
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
fi
cmake --build "$build"
