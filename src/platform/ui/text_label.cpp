#include "platform/ui/text_label.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/ui/ui_fields.h"

namespace ps {

void TextLabel::Draw(UiPainter& p, const UiFrame& frame) {
  if (text.empty() || fontSize <= 0) return;
  // Rasterise at the canvas's size, not the animated one, so pulsing and paging labels reuse
  // the backend's cached text images; the quad carries the rest of the scale.
  float canvas = Canvas::ScaleFactor(engine().ScreenSize()) * p.OutputScale();
  int raster = std::clamp(static_cast<int>(std::lround(fontSize * canvas)), 4, 512);
  p.Text(text, frame.rect, fontSize * frame.scale, raster, bold, color, align, valign, shrinkToFit);
}

void TextLabel::DescribeFields(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  ColorField(v, "color", color);
  v.Field("bold", bold);
  EnumField(v, "align", align,
            {{HAlign::kLeft, "left"}, {HAlign::kCenter, "center"}, {HAlign::kRight, "right"}});
  EnumField(v, "valign", valign,
            {{VAlign::kTop, "top"}, {VAlign::kMiddle, "middle"}, {VAlign::kBottom, "bottom"}});
  v.Field("shrinkToFit", shrinkToFit);
}

}  // namespace ps
