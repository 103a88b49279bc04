#!/usr/bin/env bash
# Pictures of the window program's main windows at three screen sizes, under a
# virtual display: 1600x1000, 1024x768, and 1600x1000 at twice the scale
# (QT_SCALE_FACTOR=2 on a 3200x2000 screen).
#   scripts/screenshots.sh [build folder] [picture folder]   (defaults: build, build/screens)
# Needs xvfb and xauth; builds the tour program (target tour_screenshots) first.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build}")
pictures=$(realpath -m "${2:-$build/screens}")
"$here/scripts/packages.sh" xvfb xauth
cmake --build "$build" --target tour_screenshots mlptrain netapply mapgroup centroids importdata >/dev/null
tour="$build/tests/tour_screenshots"
status=0
for size in 1600x1000 1024x768 scale2; do
    screen=$size scale=1
    [[ $size == scale2 ]] && screen=3200x2000 scale=2
    mkdir -p "$pictures/$size"
    echo "== $size"
    QT_SCALE_FACTOR=$scale xvfb-run -a -s "-screen 0 ${screen}x24" "$tour" "$pictures/$size" ||
        status=1
done
exit $status
