#!/usr/bin/env bash
# Rebuilds every generated data asset under content/resources/: opponent names, flags, car pictures, sound
# effects and music. The output is the same on every run (fixed seeds), so a rebuild with unchanged
# generators leaves git with nothing to commit.
#
#   tools/assets/build.sh            build everything
#   tools/assets/build.sh sounds     only one group: names | flags | cars | sounds | music
#   tools/assets/build.sh check      only check what is there (also run after every build)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
out="$root/content/resources"
bin="$(mktemp -d)"
trap 'rm -rf "$bin"' EXIT

for pc in stb vorbisenc vorbisfile vorbis ogg; do
  if ! pkg-config --exists "$pc"; then
    echo "missing pkg-config module '$pc'; install with:" >&2
    echo "  apt-get install -y g++ pkg-config libstb-dev libvorbis-dev libogg-dev" >&2
    exit 1
  fi
done

cxx="${CXX:-g++}"
flags=(-std=c++20 -O2 -Wall -Wextra -Wpedantic)

build() {  # name, extra link flags...
  local name="$1"; shift
  "$cxx" "${flags[@]}" "$here/$name.cpp" -o "$bin/$name" "$@"
}

want="${1:-all}"
case "$want" in
  all|names|flags|cars|sounds|music|check) ;;
  *) echo "usage: $0 [names|flags|cars|sounds|music|check]" >&2; exit 2 ;;
esac
run() { [[ "$want" == all || "$want" == "$1" ]]; }

mkdir -p "$out"
if run names; then
  build gen_names
  "$bin/gen_names" "$out/NameCar.txt"
fi
if run flags; then
  build gen_flags $(pkg-config --libs stb)
  "$bin/gen_flags" "$out/Flags"
fi
if run cars; then
  build gen_car_images $(pkg-config --libs stb)
  "$bin/gen_car_images" "$out/ImageCar"
fi
if run sounds; then
  build gen_sounds
  "$bin/gen_sounds" "$out/Sounds"
fi
if run music; then
  build gen_music $(pkg-config --libs vorbisenc vorbis ogg)
  "$bin/gen_music" "$out/Sounds"
fi

build check_assets $(pkg-config --libs stb vorbisfile vorbis ogg)
"$bin/check_assets" "$out"
