// A horizontal bar showing a value in [minValue, maxValue]: the value is always clamped to the
// range (setting the range clamps it again). Display only: the pointer does not move it.
#pragma once

#include "platform/ui/style.h"
#include "platform/ui/ui_element.h"

namespace ps {

class Slider : public UiElement {
  PS_COMPONENT(Slider)
 public:
  Color backgroundColor = ui_style::kTrack;
  Color fillColor = ui_style::kFill;
  Color outlineColor = ui_style::kInk;
  float outlineWidth = ui_style::kOutlineWidth;  // reference px

  float Value() const { return value_; }
  void SetValue(float v);
  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  // A reversed range is put in order.
  void SetRange(float minValue, float maxValue);
  // Where the value sits in the range, 0..1 (0 for an empty range).
  float NormalizedValue() const;

  void Awake() override { SetRange(minValue_, maxValue_); }
  void Draw(UiPainter& p, const UiFrame& frame) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace ps
