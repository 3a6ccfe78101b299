#!/bin/sh
# Renders basic level 1 with two finished strokes and a third stroke being drawn across the
# hill, its ghost following the finger:  tools/screenshot-level1.sh [OUT.png]
# PENSTROKE names the game binary (default: build/penstroke, as `make build` leaves it).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-level1-drawing.png}
bin=${PENSTROKE:-$here/../build/penstroke}
if [ ! -x "$bin" ]; then
  echo "no game binary at $bin: run 'make build' or set PENSTROKE" >&2
  exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$bin" --headless --data-dir "$data" --script "$here/screenshots/level1-drawing.json" --screenshot "$out"
echo "wrote $out"
