#!/bin/sh
# Screenshots of the level props at work, from the recorded solutions and two small scripts:
# a wood level with the truck loaded, a water level with a floating stroke, basic level 1's
# tutorial hand mid-path (when that level has a tutorial), and the pen cursor over a stroke
# being drawn with pen 0 and with pen 3.
#
#   tools/screenshots-props.sh [PENSTROKE_BINARY] [OUTPUT_DIR]
#
# Defaults: build/penstroke and out/screenshots. Every run starts from a fresh store.
set -eu
cd "$(dirname "$0")/.."
bin=${1:-build/penstroke}
outdir=${2:-out/screenshots}
mkdir -p "$outdir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

shot() {  # name, frames, script
  rm -rf "$work/data"
  "$bin" --headless --data-dir "$work/data" --script "$3" --frames "$2" --screenshot "$outdir/$1.png"
  echo "$outdir/$1.png"
}

# Collect-wood level 1 just after the third piece landed: the countdown runs on a full bed.
shot wood-truck-loaded 540 assets/solutions/wood_01.json
# Water level 1 half way up the tube: the drawn float carries the ball.
shot water-floating-stroke 300 assets/solutions/water_01.json

# Basic level 1's demonstration hand, on a fresh store (its tutorial not yet completed).
if grep -q '"TutorialDraw"' assets/levels/basic_01.json; then
  printf '{"scene": 1, "prefs": {"SceneUnlockedBM": 1, "ClaimPen": 1, "Pen0": 1}, "events": []}\n' >"$work/tutorial.json"
  shot tutorial-hand 45 "$work/tutorial.json"
else
  echo "skipped tutorial-hand: assets/levels/basic_01.json has no tutorial" >&2
fi

# The pen cursor follows a finger that is still drawing, with pen 0 and with pen 3.
for pen in 0 3; do
  cat >"$work/pen$pen.json" <<JSON
{"scene": 1, "prefs": {"SceneUnlockedBM": 1, "ClaimPen": 1, "Pen0": 1, "Pen$pen": 1, "Pen": $pen},
 "events": [
  {"frame": 5, "pointer": "down", "world": [-3.5, 5.0]},
  {"frame": 6, "pointer": "move", "world": [-2.5, 5.3]},
  {"frame": 7, "pointer": "move", "world": [-1.5, 5.5]},
  {"frame": 8, "pointer": "move", "world": [-0.5, 5.5]},
  {"frame": 9, "pointer": "move", "world": [0.5, 5.3]},
  {"frame": 10, "pointer": "move", "world": [1.5, 5.0]}
 ]}
JSON
  shot "pen-cursor-pen$pen" 30 "$work/pen$pen.json"
done
