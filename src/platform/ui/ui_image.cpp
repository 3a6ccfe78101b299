/*
 * Draws a flat shape into the widget's frame and passes its settings to a field visitor. Draw
 * scales the corner radius and outline width by the frame's scale, then fills and strokes
 * according to the shape, with the outline on top. Stars go through PaintStar, which takes its
 * outline width already scaled.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_painter.h"

namespace ps {

void PaintStar(UiPainter& p, const UiRect& rect, Color fill, Color outline, float outlineWidth) {
  Vec2 c = rect.Centre();
  float outer = std::min(rect.size.x, rect.size.y) * 0.5f;
  // An inner radius of 0.45 gives the classic chubby star; lowering the centre a little sits it
  // visually in its box (the points stick up, the feet spread).
  float inner = outer * 0.45f;
  c.y -= outer * 0.05f;
  // The outline lies inside the edge: the star is traced half an outline smaller.
  float k = outer > 0 ? std::max(0.0f, outer - outlineWidth * 0.5f) / outer : 0.0f;
  std::vector<Vec2> ring, traced;
  // Ten corners, 36 degrees apart and starting straight up, alternate between tip and notch. In a
  // 100 x 100 rect the tips lie 50 from the centre and the notches 22.5.
  for (int i = 0; i < 10; ++i) {
    float a = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
    Vec2 q = c + Vec2{std::cos(a), std::sin(a)} * (i % 2 == 0 ? outer : inner);
    ring.push_back(q);
    // With outer 50 and an outline of 10, k is 0.9, so the traced tips sit at 45.
    traced.push_back(c + (q - c) * k);
  }
  p.FillPolygon(ring, fill);
  if (outlineWidth > 0) p.StrokePolygon(traced, outlineWidth, outline);
}

void UiImage::Draw(UiPainter& p, const UiFrame& frame) {
  const UiRect& r = frame.rect;
  float outline = outlineWidth * frame.scale;
  switch (shape) {
    case Shape::kRect:
      p.FillRect(r, color);
      p.StrokeRoundedRect(r, 0, outline, outlineColor);
      break;
    case Shape::kRoundedRect:
      p.FillRoundedRect(r, cornerRadius * frame.scale, color);
      p.StrokeRoundedRect(r, cornerRadius * frame.scale, outline, outlineColor);
      break;
    case Shape::kCircle: {
      float radius = std::min(r.size.x, r.size.y) * 0.5f;
      p.FillCircle(r.Centre(), radius, color);
      p.StrokeCircle(r.Centre(), radius, outline, outlineColor);
      break;
    }
    case Shape::kStar:
      PaintStar(p, r, color, outlineColor, outline);
      break;
    case Shape::kCustom:
      // Calling an empty std::function throws, so a custom image without a painter draws nothing.
      if (painter) painter(p, r, color);
      break;
  }
}

void UiImage::DescribeFields(FieldVisitor& v) {
  ColorField(v, "color", color);
  EnumField(v, "shape", shape,
            {{Shape::kRect, "rect"},
             {Shape::kRoundedRect, "rounded"},
             {Shape::kCircle, "circle"},
             {Shape::kStar, "star"},
             {Shape::kCustom, "custom"}});
  v.Field("cornerRadius", cornerRadius);
  ColorField(v, "outlineColor", outlineColor);
  v.Field("outlineWidth", outlineWidth);
  v.Field("blocksPointer", blocksPointer);
}

}  // namespace ps
