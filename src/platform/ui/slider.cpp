#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_painter.h"

namespace ps {

void Slider::SetValue(float v) {
  value_ = std::clamp(v, minValue_, maxValue_);
}

void Slider::SetRange(float lo, float hi) {
  minValue_ = std::min(lo, hi);
  maxValue_ = std::max(lo, hi);
  SetValue(value_);
}

float Slider::NormalizedValue() const {
  return maxValue_ > minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0.0f;
}

void Slider::Draw(UiPainter& p, const UiFrame& frame) {
  const UiRect& r = frame.rect;
  float radius = r.size.y * 0.5f;
  float outline = outlineWidth * frame.scale;
  p.FillRoundedRect(r, radius, backgroundColor);
  float t = NormalizedValue();
  if (t > 0) {
    // The fill keeps its round ends: never narrower than the bar is high.
    UiRect inner{r.min + Vec2{outline, outline}, r.size - Vec2{2 * outline, 2 * outline}};
    float width = std::max(inner.size.y, inner.size.x * t);
    p.FillRoundedRect({inner.min, {width, inner.size.y}}, inner.size.y * 0.5f, fillColor);
  }
  p.StrokeRoundedRect(r, radius, outline, outlineColor);
}

void Slider::DescribeFields(FieldVisitor& v) {
  // Scene data may set the range and the value in any order: clamp after all three.
  v.Field("minValue", minValue_);
  v.Field("maxValue", maxValue_);
  v.Field("value", value_);
  SetRange(minValue_, maxValue_);
  ColorField(v, "fillColor", fillColor);
  ColorField(v, "backgroundColor", backgroundColor);
}

}  // namespace ps
