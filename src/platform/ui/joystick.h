// An on-screen joystick fixed in place: a round base filling its rect and a knob that follows
// the finger. Direction() has components in [-1, 1]: the knob's offset over the base radius
// times handleRange, limited to length 1, zero inside the dead zone and whenever released.
// With `snap` the direction goes to the nearest of eight directions (components -1, 0 or 1).
// A scripted direction (automation, tutorials) overrides the pointer while set.
#pragma once

#include <optional>

#include "platform/ui/style.h"
#include "platform/ui/ui_element.h"

namespace ps {

class Engine;

class Joystick : public UiElement {
  PS_COMPONENT(Joystick)
 public:
  float handleRange = 1.0f;  // the knob's reach, as a fraction of the base radius
  float deadZone = 0.0f;     // directions shorter than this read as zero
  bool snap = false;
  Color baseColor{38, 42, 61, 110};
  Color knobColor = ui_style::kPaper;
  Color outlineColor = ui_style::kInk;

  Vec2 Direction() const;
  bool Held() const { return held_; }
  // Components are clamped to [-1, 1]; std::nullopt returns control to the pointer.
  void SetScriptedDirection(std::optional<Vec2> direction);

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void PointerDown(const UiPointer& p) override;
  void Drag(const UiPointer& p) override { Follow(p); }
  void PointerUp(const UiPointer&) override;
  void OnEnabledChanged() override;
  void Draw(UiPainter& p, const UiFrame& frame) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  void Follow(const UiPointer& p);
  Vec2 pointer_;
  bool held_ = false;
  std::optional<Vec2> scripted_;
};

// The first on-screen joystick on an active object, in creation order; null if there is none.
Joystick* FirstActiveJoystick(Engine& engine);

}  // namespace ps
