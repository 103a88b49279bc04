#!/usr/bin/env bash
# Builds and runs every benchmark and prints one table: each hot path's figure
# next to the plain reference loop measured in the same run, whether both gave
# the same bits, and the peak memory of the streaming tools at P and 10 P.
# Figures come from CPU time (getrusage), which other work on a shared machine
# disturbs far less than the wall clock. The whole suite takes a few minutes.
#
#   scripts/bench.sh              all benchmarks
#   scripts/bench.sh mlp colbins  only these (names as in bench/<name>_bench.cpp;
#                                 python: the tarnova package against mlptrain)
#
# TARNOVA_BUILD_DIR chooses the build folder (default: build).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNOVA_BUILD_DIR:-$here/build}

names=("$@")
[[ ${#names[@]} -eq 0 ]] && names=(parse mlp pln polynet eigen mapgroup colbins memory python)
targets=()
for name in "${names[@]}"; do
    if [[ $name == python ]]; then targets+=(tarnova_python mlptrain); else targets+=("${name}_bench"); fi
done

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if ! log=$(cmake --build "$build" --target "${targets[@]}" -j2 2>&1); then
    echo "$log" >&2
    exit 1
fi

printf '%-58s %12s %12s %-8s %s\n' "work" "plain loop" "toolkit" "unit" "check"
failed=()
for name in "${names[@]}"; do
    if [[ $name == python ]]; then
        PYTHONPATH="$build/python" TARNOVA_BIN="$build/bin" /usr/bin/python3 \
            "$here/bench/python_bench.py" || failed+=(python_bench.py)
    else
        "$build/bin/${name}_bench" || failed+=("${name}_bench")
    fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
    echo "failed or gave different results: ${failed[*]}" >&2
    exit 1
fi
