#!/usr/bin/env bash
# The headless figures of a Release build without the front end, on one core:
#   1. the whole game loop driving a stunt level on the autopilot, one car and six (bench_game: sim_x is
#      simulated seconds per wall second);
#   2. launch to the first simulated step of a level (the script loads level 5 with car 17 and steps one
#      frame), best of 10 runs, and the peak resident memory (VmHWM) of a minute of driving.
#
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_FRONTEND=OFF -DHT_TESTS=OFF
#   cmake --build build-rel -j5
#   bench/headless.sh [BUILD_DIR]        (default build-rel; HT_BENCH_CORE picks the core, default 3)
set -euo pipefail
build=${1:-build-rel}
core=${HT_BENCH_CORE:-3}
here=$(cd "$(dirname "$0")" && pwd)
pin=(taskset -c "$core")

"${pin[@]}" "$build/bench/bench_game" --benchmark_min_time=3 --benchmark_counters_tabular=true

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/first_step.htscript" <<'SCRIPT'
pref set CurrentLevel 5
pref set SelectedVehicle 17
load Game
frames 1
SCRIPT
best=""
for _ in $(seq 10); do
  start=$(date +%s%N)
  "${pin[@]}" "$build/hightrack" --headless --memory-profile --script "$tmp/first_step.htscript" >/dev/null 2>&1
  ms=$((($(date +%s%N) - start) / 1000000))
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "launch to the first simulated step of level 5: ${best} ms (best of 10)"

sed 's/^wait .*/wait 60/' "$here/stunt_autopilot_drive.htscript" >"$tmp/drive.htscript"
/usr/bin/time -v "${pin[@]}" "$build/hightrack" --headless --memory-profile --script "$tmp/drive.htscript" \
  >/dev/null 2>"$tmp/time.txt"
kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$tmp/time.txt")
echo "peak resident memory, a minute of level 5 on the autopilot: $((kb / 1024)) MB (VmHWM ${kb} kB)"
