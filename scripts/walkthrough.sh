#!/usr/bin/env bash
# A console tour: prepares the scratch directory and runs the tools that are
# built on the example data, printing each report.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/bin}
examples="$here/examples"

scratch=$("$bin/mkscratch" | sed -n 's/^Scratch directory ready: //p')
echo "Scratch directory: $scratch"

run() {  # run <program> <job lines...>
    local program=$1; shift
    [[ -x "$bin/$program" ]] || return 0
    printf '%s\n' "$@" > "$scratch/temp.txt"
    echo
    echo "== $program  (job: $(tr '\n' ' ' < "$scratch/temp.txt"))"
    (cd "$scratch" && "$bin/$program") || { echo "$program failed"; return 0; }
    [[ -f "$scratch/result.txt" ]] && cat "$scratch/result.txt" && echo
}

run count "$examples/regression.tra" 4 3
run mlptrain "$examples/regression.tra" 4 3 6 20
run netscore "$examples/regression.tes" "$scratch/result.wts"
run pwlfit "$examples/regression.tra" 4 3 4 10
run polynet "$examples/regression.tra" 4 3 2
run eigvalues "$examples/clusters.tra" 2
echo
echo "Done. Start the window program with a display to use every tool from its menus."
