#!/usr/bin/env bash
# CPU of the idle menu while the hub's big bonus counts down (its clock text changes once a second), while the
# ready button pulses (five swells, 2.5 s apart) and after that: the release build on two cores of the software
# renderer at 1280x720, under a virtual X display of its own, adverts off, a fresh profile.
#
#   cmake --preset release && cmake --build --preset release   # this script builds nothing
#   bench/menu_hub_idle.sh [--seconds N] [--binary PATH] [--cores LIST]
#
# It takes about three minutes: the bonus is ready 120 s after the start.
set -euo pipefail
seconds=20
binary=build/release/hightrack
cores=0,1
inner=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --binary) binary=$2; shift 2 ;;
    --cores) cores=$2; shift 2 ;;
    --inner) inner=1; shift ;;
    *) echo "usage: $0 [--seconds N] [--binary PATH] [--cores LIST]" >&2; exit 2 ;;
  esac
done
binary=$(realpath "$binary")
[ -x "$binary" ] || { echo "no binary at $binary: cmake --preset release && cmake --build --preset release" >&2; exit 2; }
if [ "$inner" -eq 0 ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 2; }
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" --inner --seconds "$seconds" --binary "$binary" --cores "$cores"
fi

tmp=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid"; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
# llvmpipe counts the cores of the affinity, as on a machine of two cores (the game may ask for more).
export SDL_AUDIODRIVER=dummy
clk=$(getconf CLK_TCK)
cpu_ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{print $12 + $13}'; }
cores_used() {
  local a b
  a=$(cpu_ticks)
  sleep "$seconds"
  b=$(cpu_ticks)
  awk -v a="$a" -v b="$b" -v s="$seconds" -v t="$clk" 'BEGIN {printf "%.3f", (b - a) / t / s}'
}

# The calendar and the welcome are behind this player: the menu opens on its main panel and rests.
mkdir -p "$tmp/profile"
"$binary" --headless --profile "$tmp/profile" --script /dev/stdin >/dev/null 2>&1 <<'SCRIPT'
pref set firsttimepolicy 1
pref set FirstTime 1
pref set count_login 8
SCRIPT
XDG_CONFIG_HOME="$tmp/config" taskset -c "$cores" "$binary" --profile "$tmp/profile" --ads off >"$tmp/menu.log" 2>&1 &
pid=$!
sleep 25
counting=$(cores_used)
sleep $((122 - 25 - seconds))
pulsing=$(cores_used)
sleep $((145 - 122 - seconds))
rest=$(cores_used)
echo "menu, big bonus counting down (25-$((25 + seconds)) s): $counting cores"
echo "menu, big bonus ready and pulsing (122-$((122 + seconds)) s): $pulsing cores"
echo "menu, big bonus ready, pulses over (145-$((145 + seconds)) s): $rest cores"
