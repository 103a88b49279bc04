#!/usr/bin/env bash
# Sets up and runs every test: the formatting check, the test suite on the
# normal build (C++, front end and the Python package), the same suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of every fuzz
# target. TARNOVA_QUICK=1 runs the formatting check and the normal suite only.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNOVA_BUILD_DIR:-$here/build}
jobs=$(nproc)

"$here/scripts/check_format.sh"
"$here/scripts/setup.sh"
ctest --test-dir "$build" --no-tests=error --output-on-failure -j"$jobs"
[[ "${TARNOVA_QUICK:-0}" == 1 ]] && exit 0

echo "== sanitizer build"
TARNOVA_BUILD_DIR=$here/build-sanitize "$here/scripts/setup.sh" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNOVA_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions=$here/tests/lsan.supp \
    ctest --test-dir "$here/build-sanitize" --no-tests=error --output-on-failure -j"$jobs"

echo "== fuzzing"
TARNOVA_FUZZ_SECONDS=${TARNOVA_FUZZ_SECONDS:-30} "$here/scripts/fuzz.sh"
