#!/usr/bin/env bash
# Checks that every tracked C++ source follows the committed .clang-format; lists the files that drift and
# fails if there is one. To mend a file: clang-format -i <file>.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t sources < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t sources < <(find src tests bench -name '*.cpp' -o -name '*.h' | sort)
fi
drifted=()
for source in "${sources[@]}"; do
    clang-format --dry-run --Werror "$source" >/dev/null 2>&1 || drifted+=("$source")
done
if [ ${#drifted[@]} -gt 0 ]; then
    echo "Not formatted as .clang-format asks (${#drifted[@]} of ${#sources[@]} files):"
    printf '  %s\n' "${drifted[@]}"
    exit 1
fi
echo "Format: all ${#sources[@]} sources follow .clang-format."
