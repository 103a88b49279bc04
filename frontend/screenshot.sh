#!/usr/bin/env bash
# Starts the window program under a virtual display and saves a picture of the
# screen once start-up has asked for the working directory.
#   frontend/screenshot.sh [bin folder] [picture]   (defaults: build/bin, docs/tarnova.png)
# Needs xvfb, xauth and imagemagick. Uses a throw-away scratch directory.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$here/build/bin}" && pwd)
picture=$(realpath -m "${2:-$here/docs/tarnova.png}")
program=${TARNOVA_PROGRAM:-Tarnova}
[[ -x "$bin/$program" ]] || { echo "$bin/$program is not built" >&2; exit 1; }
mkdir -p "$(dirname "$picture")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export TARNOVA_SCRATCH="$scratch/temp"
cd "$scratch"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
    "$1" & started=$!
    sleep "${TARNOVA_SHOT_DELAY:-6}"
    import -window root "$2"
    kill "$started"
' shot "$bin/$program" "$picture"
echo "Saved $picture"
