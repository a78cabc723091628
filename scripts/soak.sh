#!/usr/bin/env bash
# A long random-key soak of the three programs under AddressSanitizer and
# UndefinedBehaviorSanitizer: thousands of scripted runs of trivia, catedit and disksetup, each on
# a fresh program disk and a data disk of sample categories, with a repeatable random key script
# (tests/soak/soak.cpp says what every run must satisfy). The test suite runs a short one.
# Half of catedit's runs have a data disk that fills up (a small tmpfs, where the soak may mount
# one) or fails at random steps, and must still leave a list and files that agree.
#
# Usage: scripts/soak.sh [--count-waits] [--only PROGRAM] [--disk KIND] [--minutes M]
#                        [runs per program] [seed] [build dir]
#   runs  default 3000; seed default: the time now (printed, so a failure can be replayed);
#   build dir default: the "test" preset's, configured and built here. --count-waits also counts
#   the waits for input the runs reach (about one per key typed), at about twice the time.
#   --only runs one program; --disk is catedit's data disk: normal, tiny, faulty or mixed (the
#   default: every other run on a tiny or faulty disk); --minutes starts no run of a program
#   after that many minutes of it, so the figures may count fewer runs.
# Prints a line of figures per program; failed runs are kept, with their script, stderr and
# disks, in a folder named at the end. Exit code 0 when every run passed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count_waits=0
programs="trivia catedit disksetup"
disk=mixed
stop_after=0
while [ $# -gt 0 ]; do
  case "$1" in
    --count-waits) count_waits=1; shift ;;
    --only) programs=$2; shift 2 ;;
    --disk) disk=$2; shift 2 ;;
    --minutes) stop_after=$(( $2 * 60 )); shift 2 ;;
    *) break ;;
  esac
done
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
for program in $programs; do
  disk_option=()
  [ "$program" = catedit ] && disk_option=(--disk "$disk")
  "$build/tests/soak" --program "$program" --runs "$runs" --seed "$seed" --jobs "$(nproc)" \
    "${disk_option[@]}" --stop-after "$stop_after" --keep "$keep" --count-waits "$count_waits" \
    2>>"$keep/failures.txt" || rc=1
done
if [ "$rc" -eq 0 ]; then
  rm -rf "$keep"
  echo "Every run passed."
else
  echo "Failed runs are described in $keep/failures.txt and kept in $keep." >&2
fi
exit "$rc"
