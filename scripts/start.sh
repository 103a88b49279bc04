#!/usr/bin/env bash
# Sets up (packages, build) and starts Tarnova. Without a display, or before the
# window program exists, runs a short console walkthrough on the example data.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${TARNOVA_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
bin="$build/bin"
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" && -x "$bin/Tarnova" ]]; then
    exec "$bin/Tarnova"
fi
exec "$here/scripts/walkthrough.sh" "$bin"
