// A text label in DejaVu Sans over its object's rect. Switched off, it is hidden (its text
// stays readable by code and dumps). Font size is the line height in reference pixels; text
// wider than the rect shrinks to fit unless told otherwise. '\n' breaks lines.
#pragma once

#include <string>

#include "platform/ui/style.h"
#include "platform/ui/ui_element.h"
#include "platform/ui/ui_painter.h"

namespace ps {

class TextLabel : public UiElement {
  PS_COMPONENT(TextLabel)
 public:
  std::string text;
  float fontSize = ui_style::kFontSize;  // reference px
  Color color = ui_style::kInk;
  bool bold = true;
  HAlign align = HAlign::kCenter;
  VAlign valign = VAlign::kMiddle;
  bool shrinkToFit = true;

  void SetText(std::string t) { text = std::move(t); }
  const std::string& Text() const { return text; }

  void Draw(UiPainter& p, const UiFrame& frame) override;
  void DescribeFields(FieldVisitor& v) override;
};

}  // namespace ps
