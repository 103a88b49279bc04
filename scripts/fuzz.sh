#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while
# (TARNOVA_FUZZ_SECONDS, default 30) on a copy of its seed corpus.
# TARNOVA_FUZZ_SEED fixes libFuzzer's random seed (default 1, so that a failure
# in CI can be repeated here); 0 draws a new seed for every run, for exploring.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNOVA_FUZZ_BUILD_DIR:-$here/build-fuzz}
seconds=${TARNOVA_FUZZ_SECONDS:-30}
seed=${TARNOVA_FUZZ_SEED:-1}
"$here/scripts/packages.sh" clang libclang-rt-14-dev
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DTARNOVA_FUZZ=ON -DTARNOVA_TESTS=OFF -DTARNOVA_FRONTEND=OFF
fi
cmake --build "$build" --target fuzzers
status=0
for target in "$build"/fuzz/*_fuzz; do
    name=$(basename "$target" _fuzz)
    work="$build/fuzz-corpus/$name"
    mkdir -p "$work"
    seeds="$here/tests/fuzz/corpus/$name"
    [[ -d "$seeds" ]] && cp -n "$seeds"/* "$work"/ 2>/dev/null || true
    echo "fuzz: $name for ${seconds}s"
    if ! "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -seed="$seed" \
        -artifact_prefix="$build/fuzz-crash-$name-" "$work" > "$build/fuzz-$name.log" 2>&1; then
        echo "fuzz: $name FAILED; see $build/fuzz-$name.log"
        tail -n 30 "$build/fuzz-$name.log"
        status=1
    else
        grep -E '^Done|#[0-9]+.*DONE' "$build/fuzz-$name.log" | tail -n 1 || true
    fi
done
exit $status
