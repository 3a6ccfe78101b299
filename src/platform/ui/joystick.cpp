/*
 * Turns the pointer's place on the base into a direction and draws the knob to match. Pointer
 * events write the pointer's direction, while a scripted one is stored apart, so clearing the
 * script brings back whatever the finger is doing. Direction chooses between them, and Draw reads
 * it too, so the knob also shows scripted moves.
 */
#include "platform/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_painter.h"

namespace ps {
namespace {

Vec2 ClampComponents(Vec2 v) {
  return {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
}

float BaseRadius(const UiRect& r) {
  return std::min(r.size.x, r.size.y) * 0.5f;
}

}  // namespace

Vec2 Joystick::Direction() const {
  if (scripted_) return *scripted_;
  return held_ ? pointer_ : Vec2{};
}

void Joystick::SetScriptedDirection(std::optional<Vec2> direction) {
  scripted_ = direction ? std::optional<Vec2>(ClampComponents(*direction)) : std::nullopt;
}

void Joystick::PointerDown(const UiPointer& p) {
  held_ = true;
  Follow(p);
}

void Joystick::Follow(const UiPointer& p) {
  float reach = BaseRadius(p.frame.rect) * handleRange;
  if (reach <= 0) {
    pointer_ = {};
    return;
  }
  Vec2 d = (p.position - p.frame.rect.Centre()) / reach;
  float len = d.Length();
  if (len > 1.0f) d = d / len;
  // The zero test matters with a dead zone of 0: with snap on, a press exactly at the centre would
  // otherwise have angle 0 and snap to the right.
  if (len < deadZone || len == 0.0f) {
    pointer_ = {};
    return;
  }
  if (snap) {
    // Nearest of eight 45-degree sectors.
    float angle = std::atan2(d.y, d.x);
    int sector = static_cast<int>(std::lround(angle / (std::numbers::pi_v<float> / 4.0f)));
    static constexpr Vec2 kDirections[8] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                            {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    // atan2 yields sectors from -4 to 4. The wrap turns -1 into 7 (down-right) and maps both -4
    // and 4 to left.
    d = kDirections[(sector % 8 + 8) % 8];
  }
  pointer_ = ClampComponents(d);
}

void Joystick::PointerUp(const UiPointer&) {
  held_ = false;
  pointer_ = {};
}

void Joystick::OnEnabledChanged() {
  // Without this, a stick switched off while held would keep its last direction until a release
  // arrived.
  if (!IsActiveAndEnabled()) PointerUp({});
}

void Joystick::Draw(UiPainter& p, const UiFrame& frame) {
  const UiRect& r = frame.rect;
  float radius = BaseRadius(r);
  float outline = ui_style::kOutlineWidth * frame.scale;
  p.FillCircle(r.Centre(), radius, baseColor);
  p.StrokeCircle(r.Centre(), radius, outline, outlineColor);
  Vec2 d = Direction();
  float len = d.Length();
  if (len > 1.0f) d = d / len;  // a snapped diagonal keeps the knob on the base
  // At full reach the knob's centre is 0.6 of the radius out and its own radius is 0.4, so it just
  // touches the base's edge.
  Vec2 knob = r.Centre() + d * (radius * std::clamp(handleRange, 0.0f, 1.0f) * 0.6f);
  p.FillCircle(knob, radius * 0.4f, knobColor);
  p.StrokeCircle(knob, radius * 0.4f, outline, outlineColor);
}

void Joystick::DescribeFields(FieldVisitor& v) {
  v.Field("handleRange", handleRange);
  v.Field("deadZone", deadZone);
  v.Field("snap", snap);
}

Joystick* FirstActiveJoystick(Engine& engine) {
  return engine.FindComponent<Joystick>();
}

}  // namespace ps
