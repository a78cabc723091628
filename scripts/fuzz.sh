#!/usr/bin/env bash
# Fuzzes every reader of outside data with libFuzzer, under AddressSanitizer and
# UndefinedBehaviorSanitizer (clang), all targets side by side.
#   scripts/fuzz.sh                      each target for 60 seconds
#   scripts/fuzz.sh 300                  each target for 5 minutes: the long run
#   scripts/fuzz.sh 300 datadisk key_script   only these targets
# The build lives in build/fuzz-clang (FUZZ_BUILD_DIR to change it). Inputs that reach new code are
# kept in <build>/tests/fuzz/found/<target>; a crash is saved as <build>/tests/fuzz/<target>-crash-*
# and the script ends with 1. Each target's log is <build>/tests/fuzz/<target>.log.
# Needs clang and its runtime: scripts/install-deps.sh --with-fuzz.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(category_list category_file disk_name datadisk picture_bundle title_picture key_script)
fi
build=${FUZZ_BUILD_DIR:-$root/build/fuzz-clang}
case $build in /*) ;; *) build=$PWD/$build ;; esac

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  echo "$0: clang++ with libFuzzer is needed: run scripts/install-deps.sh --with-fuzz" >&2
  exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRIVIA_SANITIZE=ON -DTRIVIA_TESTS=ON -DTRIVIA_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

out=$build/tests/fuzz
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/found/$t"
  rm -f "$out/$t"-*  # the crashes of an earlier run
  # The seed corpus is read, never written: new inputs go to found/.
  "$out/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/$t-" "$out/found/$t" "$root/tests/fuzz/corpus/$t" >"$out/$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  wait "${pids[$i]}" || failed=1
done

printf '%-16s %12s %9s %8s %8s %8s %8s\n' target executions exec/s cov ft corpus crashes
for t in "${targets[@]}"; do
  log=$out/$t.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  crashes=$(find "$out" -maxdepth 1 -name "$t-*" -type f | wc -l)
  printf '%-16s %12s %9s %8s %8s %8s %8s\n' "$t" "${runs:-?}" "${rate:-?}" "${cov:-?}" "${ft:-?}" "${corp:-?}" "$crashes"
  [ "$crashes" -eq 0 ] || failed=1
done
exit $failed
