#!/usr/bin/env bash
# Pictures of the MLP dialogs and MSE plots under a virtual display.
#   tests/frontend_mlp/screenshots.sh <build folder> [picture folder]
# Needs xvfb and xauth; the program is built by the target mlp_screenshots.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
pictures=$(realpath -m "${2:-$build/mlp-screenshots}")
program="$build/tests/mlp_screenshots"
[[ -x "$program" ]] || { echo "$program is not built (target mlp_screenshots)" >&2; exit 1; }
mkdir -p "$pictures"
xvfb-run -a -s "-screen 0 1600x1000x24" "$program" "$pictures"
