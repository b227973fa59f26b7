#!/usr/bin/env bash
# Formats every C++ file of the project with .clang-format.
# Usage: scripts/format.sh          rewrite the files in place
#        scripts/format.sh --check  list the files that differ and fail
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' '*.hpp' '*.c' 2>/dev/null \
                     || find src tests bench fuzz tools -name '*.cpp' -o -name '*.h')
if [[ ${1:-} == --check ]]; then
  bad=0
  for f in "${files[@]}"; do
    [[ -f $f ]] || continue
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
      echo "not formatted: $f (run scripts/format.sh)" >&2
      bad=1
    fi
  done
  exit $bad
fi
clang-format -i --style=file "${files[@]}"
