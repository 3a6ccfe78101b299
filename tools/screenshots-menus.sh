#!/bin/sh
# Screenshots of the menu screens and the rating prompt, each at 540x960 and 1080x1920, from
# headless runs of the game with a fresh store (seeded where a screen needs progress).
#
#   tools/screenshots-menus.sh [OUT_DIR] [PENSTROKE_BINARY]
#
# OUT_DIR defaults to ./screenshots, the binary to build/penstroke (make build).
set -eu
out=${1:-screenshots}
bin=${2:-build/penstroke}
[ -x "$bin" ] || { echo "no game binary at $bin (run make build)" >&2; exit 1; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# shot NAME SCENE FRAMES PREFS_JSON [EVENTS_JSON]
shot() {
  printf '{"scene": %s, "frames": %s, "prefs": %s, "events": %s}\n' "$2" "$3" "$4" "${5:-[]}" >"$work/$1.json"
  for size in 540x960 1080x1920; do
    rm -rf "$work/data"
    "$bin" --headless --data-dir "$work/data" --script "$work/$1.json" --size "$size" \
      --screenshot "$out/$1-$size.png"
    echo "$out/$1-$size.png"
  done
}

wins='"SceneUnlockedBM": 8, "M1StarLevel1": 3, "M1StarLevel2": 2, "M1StarLevel3": 3, "M1StarLevel4": 1,
      "M1StarLevel5": 3, "M1StarLevel6": 2, "M1StarLevel7": 3'
shot title 0 150 '{}'
shot home '"Home"' 60 '{}'
shot home-progress '"Home"' 60 "{\"Coin\": 4250, $wins}"
shot basic-select-first-run '"Basic Mode"' 60 '{"SceneUnlockedBM": 1}'
shot basic-select-wins '"Basic Mode"' 60 "{$wins}"
shot shop '"Shop"' 60 '{"Coin": 3500, "Pen0": 1}'
# Swiped (in world units, the same at every size) two cards on, to an owned pen not in use.
shot shop-owned '"Shop"' 90 '{"Coin": 3500, "Pen0": 1, "Pen2": 1}' \
  '[{"frame": 5, "pointer": "down", "world": [0, 0.6]}, {"frame": 6, "pointer": "move", "world": [-4, 0.6]},
    {"frame": 7, "pointer": "move", "world": [-9, 0.6]}, {"frame": 8, "pointer": "move", "world": [-14.6, 0.6]},
    {"frame": 9, "pointer": "up"}]'
shot rate-prompt 1 40 '{"ShowRate": 5, "SceneUnlockedBM": 1}'
