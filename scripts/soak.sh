#!/usr/bin/env bash
# A long random-key soak of the three programs under AddressSanitizer and
# UndefinedBehaviorSanitizer: thousands of scripted runs of trivia, catedit and disksetup, each on
# a fresh program disk and a data disk of sample categories, with a repeatable random key script
# (tests/soak/soak.cpp says what every run must satisfy). The test suite runs a short one.
#
# Usage: scripts/soak.sh [--count-waits] [runs per program] [seed] [build dir]
#   runs  default 3000; seed default: the time now (printed, so a failure can be replayed);
#   build dir default: the "test" preset's, configured and built here. --count-waits also counts
#   the waits for input the runs reach (about one per key typed), at about twice the time.
# Prints a line of figures per program; failed runs are kept, with their script, stderr and
# disks, in a folder named at the end. Exit code 0 when every run passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count_waits=0
if [ "${1:-}" = "--count-waits" ]; then
  count_waits=1
  shift
fi
runs=${1:-3000}
seed=${2:-$(date +%s)}
if [ $# -ge 3 ]; then
  build=$(cd "$3" && pwd)
else
  (cd "$root" && cmake --preset test >/dev/null && cmake --build --preset test -j "$(nproc)" >/dev/null)
  build=$root/build/test
fi
[ -x "$build/tests/soak" ] || { echo "missing $build/tests/soak: build the test preset first" >&2; exit 1; }

export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
keep=$(mktemp -d "${TMPDIR:-/tmp}/trivia-soak-XXXXXX")
echo "Soak: $runs runs per program, seed $seed, $(nproc) at a time"
rc=0
for program in trivia catedit disksetup; do
  "$build/tests/soak" --program "$program" --runs "$runs" --seed "$seed" --jobs "$(nproc)" \
    --keep "$keep" --count-waits "$count_waits" 2>>"$keep/failures.txt" || rc=1
done
if [ "$rc" -eq 0 ]; then
  rm -rf "$keep"
  echo "Every run passed."
else
  echo "Failed runs are described in $keep/failures.txt and kept in $keep." >&2
fi
exit "$rc"
