#include "platform/ui/ui_image.h"

#include <algorithm>
#include <vector>

#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_painter.h"

namespace ps {

void PaintStar(UiPainter& p, const UiRect& rect, Color fill, Color outline, float outlineWidth) {
  Vec2 c = rect.Centre();
  float outer = std::min(rect.size.x, rect.size.y) * 0.5f;
  // 0.45 of the outer radius looks like a classic star; a lower centre sits it visually in the box.
  float inner = outer * 0.45f;
  c.y -= outer * 0.05f;
  std::vector<Vec2> ring, innerRing;
  for (int i = 0; i < 10; ++i) {
    float a = (90.0f + 36.0f * static_cast<float>(i)) * kDegToRad;
    float r = i % 2 == 0 ? outer : inner;
    ring.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  p.FillFan(c, ring, fill);
  if (outlineWidth > 0 && outer > outlineWidth) {
    float k = (outer - outlineWidth * 1.6f) / outer;
    for (Vec2 q : ring) innerRing.push_back(c + (q - c) * std::max(0.0f, k));
    p.FillBand(ring, innerRing, outline);
  }
}

void UiImage::Draw(UiPainter& p, const UiFrame& frame) {
  const UiRect& r = frame.rect;
  float outline = outlineWidth * frame.scale;
  switch (shape) {
    case Shape::kRect:
      p.FillRect(r, color);
      p.OutlineRoundedRect(r, 0, outline, outlineColor);
      break;
    case Shape::kRoundedRect:
      p.FillRoundedRect(r, cornerRadius * frame.scale, color);
      p.OutlineRoundedRect(r, cornerRadius * frame.scale, outline, outlineColor);
      break;
    case Shape::kCircle: {
      float radius = std::min(r.size.x, r.size.y) * 0.5f;
      p.FillCircle(r.Centre(), radius, color);
      p.OutlineCircle(r.Centre(), radius, outline, outlineColor);
      break;
    }
    case Shape::kStar:
      PaintStar(p, r, color, outlineColor, outline);
      break;
    case Shape::kCustom:
      if (painter) painter(p, r, color);
      break;
  }
}

void UiImage::DescribeFields(FieldVisitor& v) {
  ColorField(v, "color", color);
  EnumField(v, "shape", shape,
            {{Shape::kRect, "rect"}, {Shape::kRoundedRect, "rounded"}, {Shape::kCircle, "circle"},
             {Shape::kStar, "star"}, {Shape::kCustom, "custom"}});
  v.Field("cornerRadius", cornerRadius);
  ColorField(v, "outlineColor", outlineColor);
  v.Field("outlineWidth", outlineWidth);
  v.Field("blocksPointer", blocksPointer);
}

}  // namespace ps
