// Colliders: the shapes of a body. A collider attaches to the Rigidbody2D on its own object or on
// the nearest ancestor; with no body anywhere above it, it gets a static body of its own.
// Shapes are built lazily by the physics system before the next step (and before a query), so
// changing a collider many times in a frame costs one rebuild; on a body that is not simulated
// the build waits until it is. Degenerate input (repeated points, zero sizes) never reaches Box2D:
// such pieces are skipped or replaced by the nearest sound shape.
//
// Offsets, points and sizes are in the collider object's own coordinates (metres, scaled by it).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

class b2Body;
class b2Fixture;

namespace ps {

class PhysicsSystem;
class Rigidbody2D;
class ShapeSink;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  float Density() const { return density_; }
  void SetDensity(float density);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // The body this collider is part of; null while it sits on an implicit static body.
  Rigidbody2D* AttachedRigidbody() const { return rb_; }
  // Box2D fixtures built for this collider right now (0 while waiting or covered).
  int FixtureCount() const { return static_cast<int>(fixtures_.size()); }
  // Creation order, unique for the process; a gone collider's serial resolves to none.
  uint64_t Serial() const { return serial_; }

  // ---- Component ----
  void Awake() override;
  void OnDestroy() override;
  void OnEnabledChanged() override;
  void DescribeFields(FieldVisitor& v) override;

  // ---- for the physics system and bodies ----
  void Rebuild();
  void DestroyFixtures();
  void ForgetFixtures();  // the fixtures are already gone (with the world)
  void DetachFromBody();  // the body is being destroyed and takes the fixtures with it
  void MarkDirty();
  bool queued = false;  // sits in the system's dirty list

 protected:
  // Emits the collider's pieces in its object's coordinates; the sink maps them onto the body.
  virtual void BuildShapes(ShapeSink& sink) = 0;
  PhysicsSystem* System() const { return system_; }

 private:
  friend class ShapeSink;
  Rigidbody2D* FindBody() const;
  void Rehost(Rigidbody2D* rb);

  bool isTrigger_ = false;
  Vec2 offset_;
  float density_ = 1.0f;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;

  uint64_t serial_;
  bool dirty_ = true;
  bool gone_ = false;
  PhysicsSystem* system_ = nullptr;
  Rigidbody2D* rb_ = nullptr;
  class ColliderObject* holder_ = nullptr;
  b2Body* hostBody_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
};

class CircleCollider : public Collider {
  PS_COMPONENT(CircleCollider)

 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // A stroke's per-point circles: no shape of their own while an edge collider on the same body
  // holds two or more points (its covering already contains them).
  bool CoveredByEdge() const { return coveredByEdge_; }
  void SetCoveredByEdge(bool covered);
  void DescribeFields(FieldVisitor& v) override;

 protected:
  void BuildShapes(ShapeSink& sink) override;

 private:
  float radius_ = 0.5f;
  bool coveredByEdge_ = false;
};

class BoxCollider : public Collider {
  PS_COMPONENT(BoxCollider)

 public:
  Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);
  float Angle() const { return angle_; }  // degrees, relative to the object
  void SetAngle(float degrees);
  void DescribeFields(FieldVisitor& v) override;

 protected:
  void BuildShapes(ShapeSink& sink) override;

 private:
  Vec2 size_{1.0f, 1.0f};
  float angle_ = 0.0f;
};

// Any simple polygon; concave ones are split into convex pieces.
class PolygonCollider : public Collider {
  PS_COMPONENT(PolygonCollider)

 public:
  const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  void DescribeFields(FieldVisitor& v) override;

 protected:
  void BuildShapes(ShapeSink& sink) override;

 private:
  std::vector<Vec2> points_;
};

// A polyline. Edge radius 0: thin two-sided segments (ground). Edge radius r > 0: the rounded thick
// line of that radius, built as the Douglas–Peucker-simplified covering (tolerance r/4) — a box per
// kept segment plus a disc at each kept vertex; one point (or all points on one spot) is a disc.
class EdgeCollider : public Collider {
  PS_COMPONENT(EdgeCollider)

 public:
  const std::vector<Vec2>& Points() const { return points_; }
  int PointCount() const { return static_cast<int>(points_.size()); }
  void SetPoints(std::vector<Vec2> points);
  float EdgeRadius() const { return edgeRadius_; }
  void SetEdgeRadius(float radius);
  void DescribeFields(FieldVisitor& v) override;

 protected:
  void BuildShapes(ShapeSink& sink) override;

 private:
  void CoverageMayHaveChanged(size_t oldCount);
  std::vector<Vec2> points_;
  float edgeRadius_ = 0.0f;
};

// Physics-side companion of an object that carries colliders but no Rigidbody2D: it holds the
// implicit static body when nothing above has a body, and re-shapes the colliders when code moves
// the object. Owned by the physics system, shared by the object's colliders.
class ColliderObject : public TransformListener {
 public:
  ColliderObject(PhysicsSystem& system, Object& object);
  ~ColliderObject() override;
  void OnTransformSet() override;
  b2Body* EnsureImplicitBody();
  void ForgetWorld() { body = nullptr; }

  PhysicsSystem& system;
  ObjectRef object;
  b2Body* body = nullptr;
  std::vector<Collider*> colliders;
  int checkedLayer = 0;
};

}  // namespace ps
