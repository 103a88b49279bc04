#!/usr/bin/env bash
# The long soak of the window program: 2,000 tool runs (or N) through the launch
# machinery, offscreen, cycling the kinds of run with good and bad jobs; prints the
# open descriptors, child processes and resident memory after the first 100 runs
# and at the end, and fails when they have grown beyond the tolerance. The test
# command runs the same soak with 200 runs.
#
#   scripts/soak.sh [N]
#
# TARNOVA_BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNOVA_BUILD_DIR:-$here/build}
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target frontend_soak_test -j2 >/dev/null
start=$(date +%s)
QT_QPA_PLATFORM=offscreen TARNOVA_SOAK_RUNS=${1:-2000} nice "$build/tests/frontend_soak_test" -maxwarnings 0
echo "whole run: $(( $(date +%s) - start )) s"
