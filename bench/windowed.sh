#!/usr/bin/env bash
# Windowed figures of the release build on two cores of the software renderer at 1280x720, under a virtual
# X display of its own: CPU of the idle menu (adverts off), of the menu with its window unmapped, the menu's
# resident memory, and a stunt level's frame rate at "low" quality while it is driven: the autopilot takes the
# car after a second of the level's intro, as a player who watched the start and pressed the throttle, with
# the tutorial already seen (its pages pause the level) and a key pressed first, as on a keyboard.
#
#   cmake --preset release && cmake --build --preset release   # this script builds nothing
#   bench/windowed.sh [--seconds N] [--binary PATH] [--cores LIST] [--levels LIST] [--qualities LIST]
#                     [--stunt-only]
#
# --cores (default 0,1) picks the two cores to pin to: on a shared machine, pick idle ones.
# --levels (default 1) and --qualities (default low), comma-separated, pick the stunt levels and quality
# levels whose frame rates are measured; --stunt-only leaves out the menu, advert and pause rows.
#
# Needs xvfb-run and xdotool. Every run gets fresh temporary config and profile folders, so the player's
# own settings neither change nor count.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
binary="$here/../build/release/hightrack"
seconds=10
cores=0,1
levels=1
qualities=low
stunt_only=0
inner=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --levels) levels=$2; shift 2 ;;
    --qualities) qualities=$2; shift 2 ;;
    --stunt-only) stunt_only=1; shift ;;
    --inner) inner=1; shift ;;
    *) echo "usage: $0 [--seconds N] [--binary PATH] [--cores LIST] [--levels LIST] [--qualities LIST] [--stunt-only]" >&2; exit 2 ;;
  esac
done
binary=$(realpath "$binary")
[ -x "$binary" ] || { echo "no binary at $binary: cmake --preset release && cmake --build --preset release" >&2; exit 2; }

if [ "$inner" -eq 0 ]; then
  for tool in xvfb-run xdotool taskset; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
  done
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" --inner --seconds "$seconds" --binary "$binary" --cores "$cores" \
    --levels "$levels" --qualities "$qualities" $([ "$stunt_only" -eq 1 ] && echo --stunt-only)
fi

tmp=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

# llvmpipe counts the cores of the process's affinity, as on a machine of two cores; the game may ask it for
# another number of threads (LP_NUM_THREADS, unless set here), and the stunt rows say how many it drew on.
export SDL_AUDIODRIVER=dummy
clk=$(getconf CLK_TCK)

# Starts the game pinned to the two cores, with fresh settings (adverts off unless $ads says otherwise);
# sets $pid and $log.
ads=off
start() {
  local name=$1; shift
  log="$tmp/$name.log"
  rm -rf "$tmp/config" "$tmp/profile"
  XDG_CONFIG_HOME="$tmp/config" taskset -c "$cores" "$binary" --memory-profile --ads "$ads" "$@" >"$log" 2>&1 &
  pid=$!
}

stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=""
}

# utime + stime of the whole process (all its threads), in clock ticks.
cpu_ticks() {
  # The name in parentheses may hold spaces: fields are counted after its closing parenthesis.
  sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'
}

# Cores used over $seconds.
cores() {
  local a b
  a=$(cpu_ticks)
  sleep "$seconds"
  b=$(cpu_ticks)
  awk -v a="$a" -v b="$b" -v s="$seconds" -v t="$clk" 'BEGIN {printf "%.3f", (b - a) / t / s}'
}

status_kb() { awk -v k="$1:" '$1 == k {print $2}' "/proc/$pid/status"; }

window_of() {
  local w=""
  for _ in $(seq 50); do
    w=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -1) || true
    [ -n "$w" ] && break
    sleep 0.1
  done
  echo "$w"
}

menu_drift="-" menu_idle="-" menu_hidden="-" menu_rss=0 menu_hwm=0 advert="-" paused="-"
if [ "$stunt_only" -eq 0 ]; then
  # Menu: idle, then with its window unmapped (what minimising does without a window manager), then mapped
  # again to see that it still draws.
  start menu
  sleep 3
  # Just opened, the menu's camera drifts round the car for a few seconds (OrbitCamera.idleDrift); then the
  # menu rests, as it does whenever nobody has touched it for a while: that is the idle figure.
  menu_drift=$(cores)
  sleep 2
  menu_idle=$(cores)
  menu_rss=$(status_kb VmRSS)
  menu_hwm=$(status_kb VmHWM)
  win=$(window_of)
  if [ -n "$win" ]; then
    xdotool windowunmap "$win"
    sleep 1
    menu_hidden=$(cores)
    xdotool windowmap "$win"
  else
    menu_hidden="n/a"
  fi
  stop

  # The menu with the opening advert card (simulated adverts), over the same time.
  ads=simulated
  start advert
  sleep 1
  advert=$(cores)
  stop
  ads=off

  # A stunt level paused: Enter skips the intro (which cannot be paused), P pauses.
  start paused --scene Game --level 1 --car 17
  sleep 3
  win=$(window_of)
  paused="n/a"
  if [ -n "$win" ]; then
    xdotool mousemove --window "$win" 640 360 key --window "$win" Return 2>/dev/null || true
    sleep 1.5
    xdotool key --window "$win" p 2>/dev/null || true
    sleep 1
    paused=$(cores)
  fi
  stop
fi

# A stunt level at a quality, driven: the front end's frame report (each frame waited for) gives the median
# interval (as fps), the frames drawn per second and the worst frame after the level's first second (its
# build and uploads, and the intro the autopilot watches). Under the 60 fps cap the median sits on the
# period and swings either side of it; frames/s says whether the cadence held. At "low" once with the
# default settings, once without a frame cap.
"$binary" --headless --profile "$tmp/seen" --script "$here/tutorial_seen.htscript" >"$tmp/seen.log" 2>&1 ||
  { cat "$tmp/seen.log" >&2; echo "could not make a profile that has seen the tutorial" >&2; exit 1; }
stunt() {
  local name=$1 settings=$2 level=$3
  rm -rf "$tmp/config" "$tmp/profile"
  mkdir -p "$tmp/config/hightrack"
  cp -r "$tmp/seen" "$tmp/profile"
  echo "$settings" >"$tmp/config/hightrack/frontend.json"
  log="$tmp/$name.log"
  HT_FRAME_REPORT=1 XDG_CONFIG_HOME="$tmp/config" taskset -c "$cores" "$binary" --profile "$tmp/profile" \
    --autopilot --ads off --scene Game --level "$level" --car 17 >"$log" 2>&1 &
  pid=$!
  # A key pressed (one that drives nothing) makes it a keyboard player's screen: no on-screen controls.
  local win
  win=$(window_of)
  [ -n "$win" ] && xdotool key --window "$win" shift 2>/dev/null || true
  sleep "$seconds"
  local rss threads
  rss=$(status_kb VmRSS)
  threads=$(cat /proc/"$pid"/task/*/comm 2>/dev/null | grep -c '^llvmpipe-' || true)
  stop
  local line
  line=$(grep -o 'after the first second: .*' "$log" || true)
  local cpu given
  cpu=$(grep -o 'CPU [0-9.]* ms per frame' "$log" | awk '{print $2}' || true)
  given=$(grep -o 'lateness given up [0-9]* times' "$log" | awk '{print $4}' || true)
  echo "$line|${cpu:-?}|$rss|$threads|${given:-?}"
}

row_stunt() {
  local label=$1 out=$2
  local line=${out%%|*} rest=${out#*|}
  local cpu=${rest%%|*}
  rest=${rest#*|}
  local rss=${rest%%|*}
  rest=${rest#*|}
  local threads=${rest%%|*} given=${rest#*|}
  local fps worst rate
  fps=$(echo "$line" | sed -n 's/.*(\([0-9.]*\) fps).*/\1/p')
  worst=$(echo "$line" | sed -n 's/.*worst \([0-9.]*\) ms.*/\1/p')
  rate=$(echo "$line" | sed -n 's/.*; \([0-9.]*\) frames a second.*/\1/p')
  local pacing=""
  case "$label" in *"default pacing"*) pacing=", lateness given up $given times" ;; esac
  printf "%-44s %6s fps median, %6s frames/s, worst %s ms, CPU %s ms/frame, RSS %s MB, %s llvmpipe threads%s\n" \
    "$label" "${fps:-?}" "${rate:-?}" "${worst:-?}" "$cpu" "$((rss / 1024))" "$threads" "$pacing"
}

# The machine's pace (a shared machine's cores slow down for minutes at a time, and every figure with
# them): the milliseconds a fixed count loop of the shell takes on the first of the cores, before the
# stunt rows and after them.
pace() {
  local first=${cores%%[,-]*} start end
  start=$(date +%s%N)
  taskset -c "$first" bash -c 'i=0; while [ $i -lt 200000 ]; do i=$((i + 1)); done'
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
pace_before=$(pace)
stunt_rows=()
for level in ${levels//,/ }; do
  for quality in ${qualities//,/ }; do
    stunt_rows+=("stunt level $level driven, $quality, default pacing|$(stunt stunt "{\"quality\": \"$quality\"}" "$level")")
    if [ "$quality" = low ]; then
      stunt_rows+=("stunt level $level driven, low, no cap, no vsync|$(stunt stunt-unlimited \
        '{"quality": "low", "vsync": false, "frameCap": 0}' "$level")")
    fi
  done
done

echo
pace_after=$(pace)
echo "Windowed, taskset -c $cores${LP_NUM_THREADS:+ LP_NUM_THREADS=$LP_NUM_THREADS}, 1280x720, $seconds s each ($(basename "$binary"))"
if [ "$stunt_only" -eq 0 ]; then
  printf "%-44s %10s\n" "menu just opened (camera drifting), ads off" "$menu_drift cores"
  printf "%-44s %10s\n" "menu idle, ads off" "$menu_idle cores"
  printf "%-44s %10s\n" "menu, window unmapped" "$menu_hidden cores"
  printf "%-44s %10s\n" "menu, opening advert card (ads simulated)" "$advert cores"
  printf "%-44s %10s\n" "stunt level 1 paused (P)" "$paused cores"
  printf "%-44s %10s\n" "menu resident (VmRSS / VmHWM)" "$((menu_rss / 1024)) / $((menu_hwm / 1024)) MB"
fi
for row in "${stunt_rows[@]}"; do
  row_stunt "${row%%|*}" "${row#*|}"
done
printf "%-44s %s\n" "machine pace (a fixed loop, before / after)" "$pace_before / $pace_after ms"
