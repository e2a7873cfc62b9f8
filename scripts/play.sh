#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game, e.g. --fullscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target hightrack
exec build/release/hightrack "$@"
