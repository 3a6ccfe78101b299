// One drawn line: a stroke of the player's or a ghost segment. It keeps its points, draws them
// as a line strip, gives them physical shape (an edge collider along them and a circle at
// every point), and counts its trigger contacts with the tags that block drawing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace ps {

class LineRenderer;
class Rigidbody2D;
class EdgeCollider;

class Line : public Component {
  PS_COMPONENT(Line)
 public:
  // Tags whose contacts count, in the order they are tested.
  static bool IsCountedTag(const std::string& tag);

  Ref<LineRenderer> lineStrip;
  Ref<Rigidbody2D> rb;
  Ref<EdgeCollider> edgeCollider;
  int pointsCount = 0;
  std::vector<Vec2> points;  // in the line object's own coordinates
  float pointsMinDistance = 0.0f;
  bool blocked = false;
  int countCollision = 0;

  // Takes the point unless the line has two or more points and it lies closer than
  // pointsMinDistance to the last one.
  void AddPoint(Vec2 point);
  // Requires at least one point.
  Vec2 GetLastPoint() const;
  void SetLineWidth(float width);
  void SetLineColor(const ColorGradient& color);
  void UsePhysics(bool simulated);
  void SetPointMinDistance(float distance) { pointsMinDistance = distance; }
  float CircleColliderRadius() const { return circleColliderRadius_; }

  void OnTriggerEnter(const Contact& contact) override;
  void OnTriggerExit(const Contact& contact) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  float circleColliderRadius_ = 0.0f;
};

}  // namespace ps
