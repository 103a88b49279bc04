#!/usr/bin/env bash
# Fails when a C or C++ source file of the tree is not formatted as .clang-format
# asks; prints the files to run clang-format -i on.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/packages.sh" clang-format
cd "$here"
unformatted=()
while IFS= read -r -d '' file; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.cpp' '*.h' '*.c')
if ((${#unformatted[@]})); then
    echo "Not formatted (run clang-format -i on them):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Formatting: every source file as .clang-format asks."
