// A flat picture drawn in code over the object's rect: a rectangle, a rounded rectangle, a
// circle, a five-pointed star (stars, by default gold), or a custom painter for icons.
// By default it stops the pointer, so a backdrop keeps taps off what lies behind it.
#pragma once

#include <functional>

#include "platform/ui/style.h"
#include "platform/ui/ui_element.h"

namespace ps {

class UiImage : public UiElement {
  PS_COMPONENT(UiImage)
 public:
  enum class Shape { kRect, kRoundedRect, kCircle, kStar, kCustom };
  // Draws into `rect` (screen px, origin bottom-left); `tint` is the image's colour.
  using PaintFn = std::function<void(UiPainter&, const UiRect& rect, Color tint)>;

  Color color = ui_style::kButton;
  Shape shape = Shape::kRoundedRect;
  float cornerRadius = ui_style::kCornerRadius;  // reference px
  Color outlineColor = ui_style::kInk;
  float outlineWidth = 0.0f;  // reference px; 0 draws no outline
  bool blocksPointer = true;
  PaintFn painter;  // used by Shape::kCustom

  void Draw(UiPainter& p, const UiFrame& frame) override;
  bool BlocksPointer() const override { return blocksPointer; }
  void DescribeFields(FieldVisitor& v) override;
};

// The five-pointed star the HUD, the win panel and level buttons show, filling `rect`.
void PaintStar(UiPainter& p, const UiRect& rect, Color fill, Color outline, float outlineWidth);

}  // namespace ps
