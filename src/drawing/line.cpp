/*
 * Grows a stroke one point at a time and copies each accepted point into the line strip, the edge
 * collider and a circle collider of its own. Each component reference is resolved at every use and
 * skipped when empty. SetLineWidth has to run before the first AddPoint, because a circle takes
 * its radius when it is added and is not resized later. Trigger contacts feed a counter that
 * decides when the line stops being blocked.
 */
#include "drawing/line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/object.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"

namespace ps {

bool Line::IsCountedTag(const std::string& tag) {
  static constexpr std::array<std::string_view, 10> kCounted = {
      "Wall", "Line", "Barrier", "Wheel", "Box", "Wood", "Car", "BapBenh", "ConLac", "GaiXoay"};
  return std::find(kCounted.begin(), kCounted.end(), tag) != kCounted.end();
}

void Line::AddPoint(Vec2 point) {
  // The first two points skip the distance test. After that, with a minimum of 0.1, a point 0.05
  // from the last is dropped and one 0.2 away is kept.
  if (pointsCount >= 2 && Distance(point, GetLastPoint()) < pointsMinDistance) return;
  points.push_back(point);
  ++pointsCount;
  if (LineRenderer* strip = lineStrip.Get()) {
    strip->SetPositionCount(pointsCount);
    strip->SetPosition(pointsCount - 1, Vec3(point, 0.0f));
  }
  // An edge needs two ends, so a line of one point has only its circle.
  if (pointsCount >= 2)
    if (EdgeCollider* edge = edgeCollider.Get()) edge->SetPoints(points);
  // The edge covering already gives the physical shape; the circles keep one per point.
  auto* circle = object().AddComponent<CircleCollider>();
  circle->SetOffset(point);
  circle->SetRadius(circleColliderRadius_);
  circle->SetCoveredByEdge(true);
}

Vec2 Line::GetLastPoint() const {
  const LineRenderer* strip = lineStrip.Get();
  if (strip && pointsCount > 0) return strip->GetPosition(pointsCount - 1).xy();
  return points.empty() ? Vec2{} : points.back();
}

void Line::SetLineWidth(float width) {
  if (LineRenderer* strip = lineStrip.Get()) {
    strip->startWidth = width;
    strip->endWidth = width;
  }
  if (EdgeCollider* edge = edgeCollider.Get()) edge->SetEdgeRadius(width * 0.5f);
  circleColliderRadius_ = width * 0.5f;
}

void Line::SetLineColor(const ColorGradient& color) {
  if (LineRenderer* strip = lineStrip.Get()) strip->colorGradient = color;
}

void Line::UsePhysics(bool simulated) {
  if (Rigidbody2D* body = rb.Get()) body->SetSimulated(simulated);
}

void Line::OnTriggerEnter(const Contact& contact) {
  if (!IsCountedTag(contact.otherTag)) return;
  blocked = true;
  ++countCollision;
}

void Line::OnTriggerExit(const Contact& contact) {
  if (!IsCountedTag(contact.otherTag)) return;
  --countCollision;
  // Contacts can overlap: touching a wall and a box counts 2, and leaving the wall leaves 1, so
  // the line stays blocked until the box is left too.
  if (countCollision == 0) blocked = false;
}

void Line::DescribeFields(FieldVisitor& v) {
  v.Field("lineStrip", lineStrip);
  v.Field("rb", rb);
  v.Field("edgeCollider", edgeCollider);
  v.Field("pointsCount", pointsCount);
  v.Field("pointsMinDistance", pointsMinDistance);
  v.Field("blocked", blocked);
  v.Field("countCollision", countCollision);
}

}  // namespace ps
