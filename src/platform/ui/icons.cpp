/*
 * Draws each icon from a few filled and stroked shapes, laid out in a unit square that is mapped
 * onto the target rect. PaintIcon builds that mapping once, then picks the shapes by icon. Later
 * shapes cover earlier ones, so the order of calls within a case is part of the picture. Line
 * widths and corner radii are fractions of the square's side, which keeps the proportions at any
 * size.
 */
#include "platform/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/style.h"
#include "platform/ui/ui_painter.h"

namespace ps {
namespace {

// The icon's unit square: `c` its centre, `s` its side; points are given in -0.5..0.5.
struct Box {
  Vec2 c;
  float s;
  // Positive y points up, as in UiRect. With a side of 100, At(0.5, 0) lies 50 px right of the
  // centre.
  Vec2 At(float x, float y) const { return c + Vec2{x, y} * s; }
  // Takes the lower-left corner, then the upper-right, and returns a corner plus a size. Swapped
  // corners would give a negative size.
  UiRect Rect(float x0, float y0, float x1, float y1) const {
    return {At(x0, y0), Vec2{x1 - x0, y1 - y0} * s};
  }
};

// Each product is cut down to a whole number, so 41 becomes 24. Alpha is kept, so a translucent
// tint stays equally translucent.
Color Darker(Color c) {
  return {static_cast<uint8_t>(c.r * 0.6f), static_cast<uint8_t>(c.g * 0.6f),
          static_cast<uint8_t>(c.b * 0.6f), c.a};
}

// Approximates the arc with straight pieces, about one per 12 degrees and at least four, so a
// short arc still looks curved: 0 to 180 gives 15 pieces, -50 to 50 gives 8. Angles run
// counter-clockwise from the right.
void Arc(UiPainter& p, Vec2 centre, float radius, float fromDeg, float toDeg, float width, Color c) {
  int segments = std::max(4, static_cast<int>(std::abs(toDeg - fromDeg) / 12.0f));
  Vec2 prev = centre + Vec2{std::cos(fromDeg * kDegToRad), std::sin(fromDeg * kDegToRad)} * radius;
  for (int i = 1; i <= segments; ++i) {
    float a =
        (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments)) * kDegToRad;
    Vec2 next = centre + Vec2{std::cos(a), std::sin(a)} * radius;
    p.Line(prev, next, width, c);
    prev = next;
  }
}

// The outline ends at x = 0.02, which leaves the right side of the square free for the waves or
// the cross that the two sound icons add.
void Speaker(UiPainter& p, const Box& b, Color tint, float line) {
  const Vec2 body[6] = {b.At(-0.40f, -0.12f), b.At(-0.22f, -0.12f), b.At(0.02f, -0.32f),
                        b.At(0.02f, 0.32f),   b.At(-0.22f, 0.12f),  b.At(-0.40f, 0.12f)};
  p.FillPolygon(body, tint);
  p.StrokePolygon(body, line, ui_style::kInk);
}

}  // namespace

void PaintIcon(UiPainter& p, Icon icon, const UiRect& rect, Color tint) {
  Box b{rect.Centre(), std::min(rect.size.x, rect.size.y)};
  const float line = b.s * 0.06f;
  const Color ink = ui_style::kInk;
  switch (icon) {
    case Icon::kCoin:
      p.FillCircle(b.c, b.s * 0.5f, Darker(tint));
      // The smaller disc leaves a darker rim, 0.5 - 0.38 = 0.12 of the side wide.
      p.FillCircle(b.c, b.s * 0.38f, tint);
      p.StrokeCircle(b.c, b.s * 0.5f, line, ink);
      p.FillRoundedRect(b.Rect(-0.06f, -0.2f, 0.06f, 0.2f), b.s * 0.06f, Darker(tint));
      break;
    case Icon::kLock:
      // The shackle comes first because its legs run down to -0.05, below the body's top edge at
      // 0.08; the body then hides their ends.
      Arc(p, b.At(0, 0.08f), b.s * 0.22f, 0, 180, b.s * 0.1f, ink);
      p.Line(b.At(-0.22f, 0.08f), b.At(-0.22f, -0.05f), b.s * 0.1f, ink);
      p.Line(b.At(0.22f, 0.08f), b.At(0.22f, -0.05f), b.s * 0.1f, ink);
      p.FillRoundedRect(b.Rect(-0.36f, -0.45f, 0.36f, 0.08f), b.s * 0.08f, tint);
      p.StrokeRoundedRect(b.Rect(-0.36f, -0.45f, 0.36f, 0.08f), b.s * 0.08f, line, ink);
      p.FillCircle(b.At(0, -0.16f), b.s * 0.07f, ink);
      p.Line(b.At(0, -0.16f), b.At(0, -0.32f), b.s * 0.06f, ink);
      break;
    case Icon::kArrowLeft:
    case Icon::kArrowRight:
    case Icon::kArrowUp:
    case Icon::kArrowDown: {
      // Mirrors the outline along its axis. For the down arrow d is -1 and the axes are swapped,
      // so the tip lands at (0, -0.40).
      float d = icon == Icon::kArrowRight || icon == Icon::kArrowUp ? 1.0f : -1.0f;
      bool vertical = icon == Icon::kArrowUp || icon == Icon::kArrowDown;
      // One arrow along x; the vertical ones are the same outline with x and y swapped.
      auto at = [&b, vertical](float along, float across) {
        return vertical ? b.At(across, along) : b.At(along, across);
      };
      std::vector<Vec2> arrow = {at(-0.38f * d, 0.12f), at(0.02f * d, 0.12f),  at(0.02f * d, 0.34f),
                                 at(0.40f * d, 0.0f),   at(0.02f * d, -0.34f), at(0.02f * d, -0.12f),
                                 at(-0.38f * d, -0.12f)};
      p.FillPolygon(arrow, tint);
      p.StrokePolygon(arrow, line, ink);
      break;
    }
    case Icon::kHome: {
      std::vector<Vec2> house = {b.At(-0.30f, -0.40f), b.At(0.30f, -0.40f), b.At(0.30f, 0.05f),
                                 b.At(0.42f, 0.05f),   b.At(0.0f, 0.42f),   b.At(-0.42f, 0.05f),
                                 b.At(-0.30f, 0.05f)};
      p.FillPolygon(house, tint);
      p.StrokePolygon(house, line, ink);
      p.FillRoundedRect(b.Rect(-0.09f, -0.40f, 0.09f, -0.10f), b.s * 0.03f, ink);
      break;
    }
    case Icon::kRetry: {
      // The arc leaves a quarter turn open, from 330 degrees round to 60. The head below sits over
      // the 60-degree end, near (0.15, 0.26).
      Arc(p, b.c, b.s * 0.3f, 60, 330, b.s * 0.12f, tint);
      const Vec2 head[3] = {b.At(0.08f, 0.42f), b.At(0.30f, 0.20f), b.At(0.02f, 0.12f)};
      p.FillPolygon(head, tint);
      break;
    }
    case Icon::kPause:
      p.FillRoundedRect(b.Rect(-0.28f, -0.34f, -0.06f, 0.34f), b.s * 0.05f, tint);
      p.FillRoundedRect(b.Rect(0.06f, -0.34f, 0.28f, 0.34f), b.s * 0.05f, tint);
      break;
    case Icon::kSoundOn:
      Speaker(p, b, tint, line);
      // Both waves are centred on the speaker's mouth; the larger reaches x = 0.34, still inside
      // the square.
      Arc(p, b.At(0.02f, 0), b.s * 0.18f, -50, 50, line * 1.4f, ink);
      Arc(p, b.At(0.02f, 0), b.s * 0.32f, -50, 50, line * 1.4f, ink);
      break;
    case Icon::kSoundOff:
      Speaker(p, b, tint, line);
      p.Line(b.At(0.14f, -0.16f), b.At(0.42f, 0.16f), line * 1.6f, ink);
      p.Line(b.At(0.14f, 0.16f), b.At(0.42f, -0.16f), line * 1.6f, ink);
      break;
    case Icon::kStar:
      PaintStar(p, rect, tint, ui_style::kGoldDark, line);
      break;
  }
}

UiImage::PaintFn IconPainter(Icon icon) {
  // The icon is captured by value, so the painter stays valid after this call returns.
  return [icon](UiPainter& p, const UiRect& rect, Color tint) { PaintIcon(p, icon, rect, tint); };
}

}  // namespace ps
