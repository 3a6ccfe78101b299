/*
 * Converts between screen pixels and world units around the camera object's position, with one
 * shared scale for both axes.
 */
#include "platform/camera.h"

#include <algorithm>

#include "platform/object.h"

namespace ps {

float Camera::UnitsPerPixel(Vec2 screen) const {
  if (screen.x <= 0 || screen.y <= 0) return kViewHeight / 1920.0f;
  // The larger ratio lets both view dimensions fit: a 1080x2400 screen uses 11.25/1080, so 25
  // world units show vertically.
  return std::max(kViewWidth / screen.x, kViewHeight / screen.y);
}

Vec2 Camera::ScreenToWorld(Vec2 px, Vec2 screen) const {
  float upp = UnitsPerPixel(screen);
  Vec2 centre = object().Position().xy();
  return {centre.x + (px.x - screen.x * 0.5f) * upp, centre.y + (px.y - screen.y * 0.5f) * upp};
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screen) const {
  float upp = UnitsPerPixel(screen);
  Vec2 centre = object().Position().xy();
  return {(world.x - centre.x) / upp + screen.x * 0.5f, (world.y - centre.y) / upp + screen.y * 0.5f};
}

void Camera::DescribeFields(FieldVisitor& v) {
  v.Field("backdrop", backdrop);
}

}  // namespace ps
