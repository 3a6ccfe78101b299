#!/usr/bin/env python3
"""Turns a short description of strokes into an automation script.

A stroke is drawn the way a finger draws it: a press on the first point, then one move a
frame along the polyline at `step` world units a frame, and a release on the frame after the
last point (unless "hold" is set, which leaves the finger down at the end).

Input (JSON):
  {"scene": 3, "frames": 600, "prefs": {...}, "step": 0.2,
   "strokes": [{"frame": 10, "points": [[x, y], ...], "step": 0.15, "hold": false}],
   "events": [ ...extra automation events, copied as they are... ]}

Usage: tools/stroke_script.py INPUT.json > SCRIPT.json
"""
import json
import math
import sys


def resample(points, step):
    """Points along the polyline, `step` apart, always keeping the corners and the end."""
    out = [tuple(points[0])]
    for a, b in zip(points, points[1:]):
        length = math.dist(a, b)
        n = max(1, math.ceil(length / step))
        for i in range(1, n + 1):
            t = i / n
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def stroke_events(stroke, default_step):
    pts = resample(stroke["points"], stroke.get("step", default_step))
    frame = stroke["frame"]
    events = [{"frame": frame, "pointer": "down", "world": [round(pts[0][0], 3), round(pts[0][1], 3)]}]
    for i, p in enumerate(pts[1:], start=1):
        events.append({"frame": frame + i, "pointer": "move", "world": [round(p[0], 3), round(p[1], 3)]})
    end = frame + len(pts)
    if not stroke.get("hold", False):
        events.append({"frame": end, "pointer": "up"})
    return events, end


def main():
    with open(sys.argv[1]) as f:
        spec = json.load(f)
    events = []
    last = 0
    for stroke in spec.get("strokes", []):
        if stroke["frame"] <= last and events:
            sys.exit(f"stroke at frame {stroke['frame']} overlaps the previous one (ends at {last})")
        more, last = stroke_events(stroke, spec.get("step", 0.2))
        events.extend(more)
    events.extend(spec.get("events", []))
    events.sort(key=lambda e: e["frame"])
    script = {"scene": spec["scene"], "frames": spec["frames"], "prefs": spec["prefs"], "events": events}
    if "comment" in spec:
        script = {"comment": spec["comment"], **script}
    text = json.dumps(script, indent=1)
    # One event a line keeps recorded solutions readable and their diffs small.
    lines = ["{"]
    keys = list(script.keys())
    for k in keys:
        comma = "," if k != keys[-1] else ""
        if k == "events":
            lines.append(' "events": [')
            for i, e in enumerate(events):
                lines.append("  " + json.dumps(e) + ("," if i + 1 < len(events) else ""))
            lines.append(" ]" + comma)
        else:
            lines.append(f" {json.dumps(k)}: {json.dumps(script[k])}{comma}")
    lines.append("}")
    del text
    print("\n".join(lines))


if __name__ == "__main__":
    main()
