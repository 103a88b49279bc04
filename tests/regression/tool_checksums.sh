#!/usr/bin/env bash
# Runs every tool's jobs and compares their results with the committed checksums.
#   tests/regression/tool_checksums.sh [build folder]           compare
#   tests/regression/tool_checksums.sh --update [build folder]  rewrite the tables
# A difference names the scenario, the job (its number and tool) and the file.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
update=0
if [[ ${1:-} == --update ]]; then
    update=1
    shift
fi
build=${1:-$here/build}
nice cmake --build "$build" -j2 --target tool_checksums
TARNOVA_UPDATE_CHECKSUMS=$update ctest --test-dir "$build" -j2 --no-tests=error \
    --output-on-failure -R '^checksums/'
if [[ $update == 1 ]]; then
    git -C "$here" --no-pager diff --stat -- tests/regression/checksums
fi
