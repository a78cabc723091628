#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format; with --fix, formats them in place.
# Left out: the generated font tables.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=check
[[ ${1:-} == --fix ]] && mode=fix
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.cc' |
  grep -v -e '^toolkit/font8x8\.cpp$' -e '^toolkit/stroke_font\.cpp$')
if [[ $mode == fix ]]; then
  clang-format -i "${files[@]}"
  exit 0
fi
bad=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" 2>/dev/null; then
    echo "not formatted: $f (scripts/check-format.sh --fix)" >&2
    bad=1
  fi
done
exit "$bad"
