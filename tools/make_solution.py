#!/usr/bin/env python3
"""Writes a recorded solution (an automation script) from a short description.

Usage: tools/make_solution.py DESCRIPTION.py OUT.json

The description is a Python file that defines SCRIPT = {"scene": ..., "frames": ...,
"prefs": {...}, "actions": [...]}. Actions, each a tuple starting with its frame:
  (frame, "stroke", [[x, y], ...], step)  finger down at the first point, then one move a frame
                                           along the polyline (points `step` apart), up after the last
  (frame, "hold", [x, y])                   finger down and kept there (a stroke left unfinished)
  (frame, "press", "ButtonLeft") / (frame, "release", "ButtonLeft")
  (frame, "key", "Left", "down"|"up")
  (frame, "joystick", [x, y])
Any other event dict can be given as (frame, {...}).
"""
import json
import math
import sys


def along(points, step):
    out = [points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(1, math.ceil(math.hypot(x1 - x0, y1 - y0) / step))
        for i in range(1, n + 1):
            out.append([round(x0 + (x1 - x0) * i / n, 4), round(y0 + (y1 - y0) * i / n, 4)])
    return out


def expand(script):
    events = []
    for action in script["actions"]:
        frame, kind = action[0], action[1]
        if isinstance(kind, dict):
            events.append(dict(frame=frame, **kind))
        elif kind == "stroke":
            pts = along(action[2], action[3] if len(action) > 3 else 0.12)
            events.append({"frame": frame, "pointer": "down", "world": pts[0]})
            for i, p in enumerate(pts[1:], 1):
                events.append({"frame": frame + i, "pointer": "move", "world": p})
            events.append({"frame": frame + len(pts), "pointer": "up"})
        elif kind == "hold":
            events.append({"frame": frame, "pointer": "down", "world": action[2]})
        elif kind in ("press", "release"):
            events.append({"frame": frame, kind: action[2]})
        elif kind == "key":
            events.append({"frame": frame, "key": action[2], "state": action[3]})
        elif kind == "joystick":
            events.append({"frame": frame, "joystick": action[2]})
        else:
            raise SystemExit(f"unknown action {kind!r}")
    events.sort(key=lambda e: e["frame"])
    out = {k: script[k] for k in ("scene", "frames", "prefs") if k in script}
    out["events"] = events
    return out


def dump(script):
    # One event a line: small diffs when a solution is re-recorded.
    head = {k: v for k, v in script.items() if k != "events"}
    lines = [json.dumps(e) for e in script["events"]]
    text = json.dumps(head, indent=2)[:-2] + ',\n  "events": [\n    ' + ",\n    ".join(lines) + "\n  ]\n}\n"
    json.loads(text)
    return text


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    scope = {}
    exec(open(sys.argv[1]).read(), scope)
    with open(sys.argv[2], "w") as f:
        f.write(dump(expand(scope["SCRIPT"])))
