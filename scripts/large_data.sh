#!/usr/bin/env bash
# Every training tool on a large generated pattern file (default 5,000,000
# patterns, about 480 MB, made in a temporary folder and removed at the end):
# peak memory against a 100,000-pattern run (within 10 %), results checked, and
# the durations. CPU-heavy and several minutes long, so it runs at the lowest
# priority and is not part of the test command.
#
#   scripts/large_data.sh [P]     P a multiple of 100,000
#
# TARNOVA_BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNOVA_BUILD_DIR:-$here/build}
if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target largedata_bench -j2 >/dev/null
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
start=$(date +%s)
status=0
nice -n 19 "$build/bin/largedata_bench" "$@" || status=$?
echo "whole run: $(( $(date +%s) - start )) s; load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
exit $status
