#!/usr/bin/env bash
# A console tour of the tools on the example data: each step writes a job file
# into the scratch directory, runs one tool there and prints its report.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/bin}
examples="$here/examples"

scratch=$("$bin/mkscratch" | sed -n 's/^Scratch directory ready: //p')
echo "Scratch directory: $scratch"

run() {  # run <program> <report file> <job lines...>
    local program=$1 report=$2
    shift 2
    printf '%s\n' "$@" > "$scratch/temp.txt"
    echo
    echo "== $program   job: $(tr '\n' ' ' < "$scratch/temp.txt")"
    if ! (cd "$scratch" && "$bin/$program" > /dev/null); then
        echo "$program failed"
        return 0
    fi
    cat "$scratch/$report"
    echo
    echo "(end value in flag.txt: $(cat "$scratch/flag.txt"))"
}

run count result.txt "$examples/regression.tra" 4 3
run mlptrain result.txt "$examples/regression.tra" 4 3 6 20
cp "$scratch/result.wts" "$scratch/walkthrough-mlp.wts"
run netscore result.txt "$examples/regression.tes" "$scratch/walkthrough-mlp.wts"
run pwlfit result.txt "$examples/regression.tra" 4 3 6 1
run polynet result.txt "$examples/regression.tra" 4 3 2
run eigvalues singular.txt "$examples/regression.tra" 7 1 4
run colstats result.txt "$examples/regression.tra" 4 3
echo
echo "Done. With a display, ./scripts/start.sh opens the window program, which runs every tool from its menus."
