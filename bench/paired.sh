#!/usr/bin/env bash
# Two release builds (or one build with two settings) compared side by side: both run a stunt level at the
# same time, each pinned to two cores of its own under a virtual X display of its own, and the core pairs
# are swapped every round. On a shared machine whose speed swings by a fifth within minutes, runs one after
# the other mostly measure the swing; runs side by side share it.
#
#   cmake --preset release && cmake --build --preset release   # this script builds nothing
#   bench/paired.sh --a BINARY --b BINARY [--settings-a JSON] [--settings-b JSON] [--rounds N]
#                   [--seconds N] [--level N] [--cores-a LIST] [--cores-b LIST] [--intro]
#
# The level is driven: the autopilot takes the car after a second of its intro, with the tutorial already
# seen. --intro leaves the car standing through the intro instead (for builds older than --autopilot).
#
# Settings are the front end's settings file (default: "low" without a frame cap, which shows the room
# left); --b defaults to --a, so two settings of one build can be compared. Each round prints the median
# fps, the frames drawn per second, the worst frame and the 99th percentile after the first second and the
# CPU per frame of both;
# the end, the mean of both and of their per-round ratio.
#
# llvmpipe takes its thread count from the cores pinned to, as on a machine of that many, unless
# LP_NUM_THREADS is set (then for both). Needs xvfb-run, xdotool and taskset.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
a="$here/../build/release/hightrack"
b=""
settings_a='{"quality": "low", "vsync": false, "frameCap": 0}'
settings_b=""
rounds=4
seconds=7
level=1
cores_a=11,12
cores_b=13,14
drive=1
usage="usage: $0 --a BINARY [--b BINARY] [--settings-a JSON] [--settings-b JSON] [--rounds N] [--seconds N]"
usage+=" [--level N] [--cores-a LIST] [--cores-b LIST] [--intro]"
while [ $# -gt 0 ]; do
  case "$1" in
    --a) a=$2; shift 2 ;;
    --b) b=$2; shift 2 ;;
    --settings-a) settings_a=$2; shift 2 ;;
    --settings-b) settings_b=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --level) level=$2; shift 2 ;;
    --cores-a) cores_a=$2; shift 2 ;;
    --cores-b) cores_b=$2; shift 2 ;;
    --intro) drive=0; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
b=${b:-$a}
settings_b=${settings_b:-$settings_a}
for bin in "$a" "$b"; do
  [ -x "$bin" ] || { echo "no binary at $bin: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
done
for tool in xvfb-run taskset xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ "$drive" -eq 1 ]; then
  "$a" --headless --profile "$tmp/seen" --script "$here/tutorial_seen.htscript" >"$tmp/seen.log" 2>&1 ||
    { cat "$tmp/seen.log" >&2; echo "could not make a profile that has seen the tutorial" >&2; exit 1; }
fi

# One run: binary, settings, cores, name; leaves "fps frames/s worst p99 cpu" in $tmp/name.
run() {
  local bin=$1 settings=$2 cores=$3 name=$4
  local config="$tmp/$name.config"
  rm -rf "$config"
  mkdir -p "$config/hightrack"
  echo "$settings" >"$config/hightrack/frontend.json"
  local how=(--memory-profile)
  if [ "$drive" -eq 1 ]; then
    rm -rf "$tmp/$name.profile"
    cp -r "$tmp/seen" "$tmp/$name.profile"
    how=(--profile "$tmp/$name.profile" --autopilot)
  fi
  # The game runs under xvfb-run's shell, so the timeout ends it there (TERM: it logs its report and quits); --seed keeps the start sky fixed.
  # A key pressed (one that drives nothing) makes it a keyboard player's screen: no on-screen controls.
  HT_FRAME_REPORT=1 SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$config" \
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
      timeout "$1" "${@:2}" & game=$!
      for _ in $(seq 50); do
        w=$(xdotool search --pid "$game" --onlyvisible 2>/dev/null | head -1) && [ -n "$w" ] && break
        sleep 0.1
      done
      [ -n "$w" ] && xdotool key --window "$w" shift 2>/dev/null
      wait "$game"' _ "$seconds" taskset -c "$cores" "$bin" "${how[@]}" --ads off --seed 7 \
    --scene Game --level "$level" --car 17 >"$tmp/$name.log" 2>&1 || true
  local report
  report=$(grep -E 'Frame report:|after the first second' "$tmp/$name.log" | tr '\n' ' ')
  echo "$report" | sed -n 's/.*CPU \([0-9.]*\) ms per frame.*median [0-9.]* ms (\([0-9.]*\) fps), worst \([0-9.]*\) ms; \([0-9.]*\) frames a second.*, 99th \([0-9.]*\) ms.*/\2 \4 \3 \5 \1/p' >"$tmp/$name"
}

printf "%-6s %-33s %-33s %s\n" round "A: fps f/s worst p99 cpu" "B: fps f/s worst p99 cpu" "B/A fps"
: >"$tmp/all"
for i in $(seq "$rounds"); do
  if [ $((i % 2)) -eq 1 ]; then ca=$cores_a cb=$cores_b; else ca=$cores_b cb=$cores_a; fi
  run "$a" "$settings_a" "$ca" a &
  run "$b" "$settings_b" "$cb" b &
  wait
  ra=$(cat "$tmp/a") rb=$(cat "$tmp/b")
  if [ -z "$ra" ] || [ -z "$rb" ]; then
    echo "round $i: no frame report (see a run's log: is the binary a release build that starts?)" >&2
    continue
  fi
  ratio=$(awk -v x="${ra%% *}" -v y="${rb%% *}" 'BEGIN {printf "%.3f", y / x}')
  printf "%-6s %-33s %-33s %s\n" "$i" "$ra @$ca" "$rb @$cb" "$ratio"
  echo "$ra $rb $ratio" >>"$tmp/all"
done
[ -s "$tmp/all" ] || exit 1
awk '{fa += $1; fb += $6; pa += $4; pb += $9; r += $11; n++} END {
  printf "mean   A %.1f fps (99th percentile %.1f ms), B %.1f fps (%.1f ms); B/A %.3f over %d rounds\n",
    fa / n, pa / n, fb / n, pb / n, r / n, n }' "$tmp/all"
