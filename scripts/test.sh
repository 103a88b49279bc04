#!/usr/bin/env bash
# Sets up (packages, build) and runs every test.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNOVA_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
cd "$build"
ctest --no-tests=error --output-on-failure -j"$(nproc)"
