// The main camera: orthographic, portrait. It keeps the reference play area (kViewWidth x
// kViewHeight world units) in view at any window size and converts screen <-> world.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace ps {

class Camera : public Component {
  PS_COMPONENT(Camera)
 public:
  static constexpr float kViewHeight = 20.0f;  // world units, matches 1920 reference pixels
  static constexpr float kViewWidth = 11.25f;  // 1080 reference pixels

  Color background{245, 242, 232, 255};
  // What the render system paints behind the world: "paper" (notebook paper with a faint grid),
  // "space" (deep navy with stars) or "plain" (just `background`).
  std::string backdrop = "paper";

  // Screen pixels with the origin at the bottom-left, for a screen of `screen` pixels.
  Vec2 ScreenToWorld(Vec2 screenPx, Vec2 screen) const;
  Vec2 WorldToScreen(Vec2 world, Vec2 screen) const;
  // World units per screen pixel at that screen size.
  float UnitsPerPixel(Vec2 screen) const;
  void DescribeFields(FieldVisitor& v) override;
};

}  // namespace ps
