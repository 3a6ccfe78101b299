#!/bin/sh
# Renders the win panel of level 1, three stars won and the pen-claim bar filling (30% -> 50%),
# to a PNG: tools/screenshot-win.sh [OUT.png]   (default: win-panel.png)
# Uses build/penstroke (built with `make build` when missing); PENSTROKE=path picks another binary.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-win-panel.png}
bin=${PENSTROKE:-$root/build/penstroke}
[ -x "$bin" ] || make -C "$root" build
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} \
  "$bin" --headless --data-dir "$data" --scene 1 \
  --level-file "$root/tools/win-panel/level.json" --script "$root/tools/win-panel/script.json" \
  --screenshot "$out"
echo "wrote $out"
