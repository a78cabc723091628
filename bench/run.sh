#!/usr/bin/env bash
# Benchmarks of the window backend and of starting the game; prints a table of figures.
#   1. CPU used by `trivia` idling 10 s at its main menu, in a real window (X server in memory)
#   2. time from process start to the first drawn frame on screen (TRIVIA_READY_FILE), against
#      its floor: bin/bare_window, a bare SDL2 window making the backend's choices, launched
#      alternately with trivia in the same X server
#   3. a scripted run from start to "3  Quit" (TRIVIA_KEYS), wall time
#   4. tone lengths as the window backend renders them (bin/tone_timing, disk audio driver)
# Usage: bench/run.sh [build-dir]   Without a build dir the "bench" preset is configured, built
# and used. Needs xvfb-run and xauth: scripts/install-deps.sh --with-tools.
set -euo pipefail

screen_spec="-screen 0 1280x1024x24"
idle_seconds=10
start_runs=5
scripted_runs=10

# Wall clock in ms from bash itself (no process started for it).
now_ms() { local t=${EPOCHREALTIME/./}; echo $((t / 1000)); }
median() { sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

# Starts a window program (trivia or bin/bare_window, named by $1) in the current X display;
# sets $pid once its first drawn frame is on screen and $frame_ms to the milliseconds from
# launch to that frame.
start_window() {
  local name=$1 ready=$work/ready
  rm -f "$ready"
  local t0=$EPOCHREALTIME
  (cd "$work/disk" && exec env TRIVIA_READY_FILE="$ready" SDL_AUDIODRIVER=dummy "$bin/$name" \
    2>>"$work/stderr.txt") &
  pid=$!
  for _ in $(seq 1 200); do
    [ -s "$ready" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "$name ended before its first frame" >&2; cat "$work/stderr.txt" >&2; exit 1; }
    sleep 0.02
  done
  [ -s "$ready" ] || { echo "no frame of $name within 4 s" >&2; exit 1; }
  frame_ms=$(awk -v a="$t0" -v b="$(cat "$ready")" 'BEGIN {printf "%.0f", (b - a) * 1000}')
}
start_trivia() { start_window trivia; }

# Ends it as closing the window does (SIGINT is ignored by background jobs of a script; SDL
# turns SIGTERM into the same quit request) and checks the exit code.
stop_window() {
  kill -TERM "$pid"
  local rc=0
  wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || { echo "$1 ended with $rc after SIGTERM" >&2; exit 1; }
}
stop_trivia() { stop_window trivia; }

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The window benchmarks, run inside xvfb-run; they write their figures to $work/window.txt.
inside_x() {
  # trivia and its floor by turns, so both meet the same load of the machine and X server.
  local frames=() floors=()
  for _ in $(seq 1 "$start_runs"); do
    start_trivia
    frames+=("$frame_ms")
    stop_trivia
    start_window bare_window
    floors+=("$frame_ms")
    stop_window bare_window
  done
  printf '%s\n' "${frames[@]}" | median > "$work/frame_median"
  printf '%s\n' "${frames[@]}" | sort -n | sed -n '1p;$p' | paste -sd/ > "$work/frame_range"
  printf '%s\n' "${floors[@]}" | median > "$work/floor_median"
  printf '%s\n' "${floors[@]}" | sort -n | sed -n '1p;$p' | paste -sd/ > "$work/floor_range"

  start_trivia
  sleep 1  # let start-up settle
  local hz before after
  hz=$(getconf CLK_TCK)
  before=$(cpu_ticks "$pid")
  sleep "$idle_seconds"
  after=$(cpu_ticks "$pid")
  stop_trivia
  awk -v t=$((after - before)) -v hz="$hz" -v s="$idle_seconds" \
    'BEGIN {printf "%.2f", 100 * t / hz / s}' > "$work/idle_cpu"
  echo $((after - before)) > "$work/idle_ticks"
}

if [ "${1:-}" = "--inside-x" ]; then
  work=$2 bin=$3
  inside_x
  exit 0
fi

root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
else
  (cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench -j "$(nproc)" >/dev/null)
  build=$root/build/bench
fi
bin=$build/bin
for f in "$bin/trivia" "$bin/bare_window" "$bin/tone_timing" "$build/disk/gamepics.img"; do
  [ -e "$f" ] || { echo "missing $f: build with the bench preset first" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "xvfb-run missing: scripts/install-deps.sh --with-tools" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/disk" "$work/disk"
printf 'A\r\n' > "$work/disk/datadisk"
# Keep the user's own data disks and settings out of it.
export XDG_DATA_HOME=$work/xdg XDG_CONFIG_HOME=$work/config
for l in A B C D; do export "TRIVIA_DRIVE_$l=$work/drive-$l"; done
unset TRIVIA_KEYS

echo "Window benchmarks under xvfb-run (about $((idle_seconds + 2 + 2 * start_runs)) s)..."
xvfb-run -a -s "$screen_spec" "$0" --inside-x "$work" "$bin"

echo "Scripted runs..."
printf '3' > "$work/keys"
times=()
for _ in $(seq 1 "$scripted_runs"); do
  t0=$(now_ms)
  rc=0
  (cd "$work/disk" && TRIVIA_KEYS="$work/keys" "$bin/trivia") || rc=$?
  t1=$(now_ms)
  [ "$rc" -eq 0 ] || { echo "scripted run ended with $rc, expected 0" >&2; exit 1; }
  times+=($((t1 - t0)))
done
scripted_median=$(printf '%s\n' "${times[@]}" | median)
scripted_range=$(printf '%s\n' "${times[@]}" | sort -n | sed -n '1p;$p' | paste -sd/)

echo "Tone timing..."
tone_rc=0
(cd "$work" && "$bin/tone_timing" 5 2>/dev/null) > "$work/tones.txt" || tone_rc=$?
tone_worst=$(sed -n 's/^worst error: \([0-9.]*\) ms.*/\1/p' "$work/tones.txt")

frame_median=$(cat "$work/frame_median")
floor_median=$(cat "$work/floor_median")
frame_ratio=$(awk -v t="$frame_median" -v f="$floor_median" 'BEGIN {if (f > 0) printf "%.2fx", t / f; else print "?"}')

echo
printf '%-44s %-10s %-22s\n' "benchmark" "goal" "measured"
printf '%-44s %-10s %-22s\n' "--------------------------------------------" "----------" "----------------------"
printf '%-44s %-10s %-22s\n' "idle CPU at the main menu, ${idle_seconds} s, real window" "< 1 %" \
  "$(cat "$work/idle_cpu") % ($(cat "$work/idle_ticks") ticks)"
printf '%-44s %-10s %-22s\n' "start to first drawn frame (median of $start_runs)" "< 150 ms" \
  "$frame_median ms (min/max $(cat "$work/frame_range"))"
printf '%-44s %-10s %-22s\n' "first frame: trivia and its floor, alternately" "" \
  "trivia $frame_median ms, bare SDL2 window $floor_median ms (ratio $frame_ratio; bare min/max $(cat "$work/floor_range"))"
printf '%-44s %-10s %-22s\n' "scripted run to \"3  Quit\" (median of $scripted_runs)" "< 50 ms" \
  "$scripted_median ms (min/max $scripted_range)"
printf '%-44s %-10s %-22s\n' "tone lengths, worst error of 5 trials" "< 1 ms" "${tone_worst:-?} ms"
echo
echo "Tone details:"
cat "$work/tones.txt"
exit "$tone_rc"
