/*
 * Turns a pen number into its ink style and into a picture built from simple shapes. Style is the
 * one lookup that the drawing goes through, PaintPen draws from the entry it returns, and PenIcon
 * wraps PaintPen in a callback that fits the pen to a UI rect. Nothing is kept between calls.
 */
#include "scenes/pens.h"

#include <algorithm>
#include <array>

#include "platform/ui/ui_painter.h"

namespace ps::pens {
namespace {

// The position in this table is the pen number, and Style repeats the count 6 in its range check,
// so both change together.
const std::array<PenStyle, 6> kPens = {{
    {"Graphite", {{46, 50, 66, 255}, {70, 76, 98, 255}}, 1.0f, {255, 214, 92, 255}, {236, 112, 112, 255}},
    {"Ocean", {{20, 92, 196, 255}, {40, 196, 226, 255}}, 1.0f, {40, 120, 220, 255}, {230, 240, 250, 255}},
    {"Ember", {{222, 58, 44, 255}, {255, 170, 40, 255}}, 1.1f, {200, 50, 40, 255}, {255, 200, 70, 255}},
    {"Meadow", {{32, 150, 72, 255}, {160, 210, 60, 255}}, 0.95f, {40, 160, 80, 255}, {240, 240, 200, 255}},
    {"Royal", {{110, 46, 180, 255}, {226, 80, 190, 255}}, 1.15f, {120, 60, 190, 255}, {255, 210, 90, 255}},
    {"Gold Leaf", {{190, 120, 10, 255}, {255, 214, 70, 255}}, 1.2f, {40, 40, 48, 255}, {255, 200, 40, 255}},
}};

}  // namespace

const PenStyle& Style(int pen) {
  return kPens[(pen >= 0 && pen < 6) ? pen : 0];
}

void PaintPen(const Painter& p, int pen, float length) {
  const PenStyle& s = Style(pen);
  // Tip at the origin, the barrel rising up and to the right at 35 degrees.
  Painter local = p.Local(Vec2{0, 0}, -35.0f);
  // Every measure is a fraction of length: at length 100 the barrel is 16 wide and runs from 22 to
  // 98, starting where the cone ends.
  float w = length * 0.16f;
  Color ink = s.ink.start;
  Color outline{38, 42, 61, 255};
  Vec2 cone[] = {{0, 0}, {-w * 0.5f, length * 0.22f}, {w * 0.5f, length * 0.22f}};
  local.FillConvexPolygon(cone, Color{240, 220, 190, 255});
  Vec2 tip[] = {{0, 0}, {-w * 0.18f, length * 0.08f}, {w * 0.18f, length * 0.08f}};
  local.FillConvexPolygon(tip, ink);
  local.StrokePolygon(cone, length * 0.02f, outline);
  local.FillRoundedBox({0, length * 0.6f}, {w, length * 0.76f}, w * 0.3f, s.body);
  local.FillBox({0, length * 0.3f}, {w, length * 0.06f}, s.trim);
  local.FillBox({0, length * 0.9f}, {w, length * 0.08f}, s.trim);
  // The ink swatch along the barrel shows the gradient the strokes take.
  Vec2 swatch[] = {{0, length * 0.4f}, {0, length * 0.82f}};
  local.StrokePolyline(swatch, w * 0.35f, w * 0.35f, s.ink);
  local.StrokeRoundedBox({0, length * 0.6f}, {w, length * 0.76f}, w * 0.3f, length * 0.02f, outline);
}

UiImage::PaintFn PenIcon(int pen) {
  return [pen](UiPainter& p, const UiRect& r, Color) {
    // The offsets are half the tilted pen's extent, about 0.28 across and 0.4 up, which centres
    // it. A 100 by 100 rect gives length 95 and a tip at (23.4, 12).
    float length = std::min(r.size.x, r.size.y) * 0.95f;
    Vec2 tip{r.min.x + r.size.x * 0.5f - length * 0.28f, r.min.y + r.size.y * 0.5f - length * 0.4f};
    PaintPen(p.painter().Local(tip), pen, length);
  };
}

}  // namespace ps::pens
