// A physics body on its object: type, simulated flag, velocity, gravity scale. It owns its
// b2Body and destroys it; colliders on its object and on child objects without a body of their
// own attach to it. The object's transform follows the body after every step, and code that
// sets the object's transform moves the body.
//
// Turning a dynamic body static and back (the drawing freeze) is cheap: while "static" the
// body reports static, ignores velocity writes and sleeps at rest (so do bodies joined to it);
// turning it dynamic again wakes it from rest with its contacts intact.
#pragma once

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object.h"

class b2Body;

namespace ps {

class Collider;
class Joint2D;
class PhysicsSystem;

enum class BodyType { kDynamic, kStatic, kKinematic };

const char* BodyTypeName(BodyType type);  // "dynamic", "static", "kinematic"
bool ParseBodyType(const std::string& name, BodyType& out);

class Rigidbody2D : public Component, public TransformListener {
  PS_COMPONENT(Rigidbody2D)

 public:
  ~Rigidbody2D() override;

  ps::BodyType BodyType() const { return type_; }
  const char* BodyTypeName() const { return ps::BodyTypeName(type_); }
  void SetBodyType(ps::BodyType type);

  // Not simulated: no falling, no contacts, and its shapes are built only once it is simulated.
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // Metres per second; reads zero and ignores writes while the body is static.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  // Radians per second, counter-clockwise positive.
  float AngularVelocity() const;
  void SetAngularVelocity(float radiansPerSecond);

  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  // Total mass in kg: the set mass, else what the colliders' densities give.
  float Mass() const;
  void SetMass(float kg);  // 0 = from density
  void SetLinearDrag(float drag);
  void SetAngularDrag(float drag);
  void SetFixedRotation(bool fixed);
  void SetBullet(bool bullet);
  void SetSleepingAllowed(bool allowed);
  bool IsAwake() const;

  // Body pose in the world (metres, degrees).
  Vec2 Position() const;
  float Rotation() const;

  // ---- Component ----
  void Awake() override;
  void OnDestroy() override;
  void OnEnabledChanged() override;
  void DescribeFields(FieldVisitor& v) override;
  void OnTransformSet() override;

  // ---- for colliders, joints and the physics system ----
  b2Body* Body() const { return body_; }
  b2Body* EnsureBody();
  bool Frozen() const { return frozen_; }
  bool Gone() const { return gone_; }
  int checkedLayer = 0;  // object layer the shapes were built for
  bool massQueued = false;
  void Attach(Collider* c);
  void Detach(Collider* c);
  void AttachJoint(Joint2D* j);
  void DetachJoint(Joint2D* j);
  const std::vector<Collider*>& AttachedColliders() const { return colliders_; }
  // Recomputes the mass once after the system rebuilt fixtures.
  void FinishMass();
  // The world is going away (scene change) while this body's object is kept.
  void ForgetWorld();
  void FrozenPose(Vec2& position, float& angle) const;

 private:
  bool ShouldBeEnabled() const;
  void ApplyEnabled();
  void WakeNeighbours();
  void Freeze();
  void Unfreeze();
  void SetRealType(ps::BodyType type);
  void SyncTypeName() { bodyType = ps::BodyTypeName(type_); }

  // Fields, as level files name them.
  std::string bodyType = "dynamic";
  bool simulated_ = true;
  float gravityScale_ = 1.0f;
  float mass_ = 0.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool fixedRotation_ = false;
  bool bullet_ = false;
  bool sleepingAllowed_ = true;

  ps::BodyType type_ = ps::BodyType::kDynamic;
  bool frozen_ = false;
  Vec2 frozenPosition_;
  float frozenAngle_ = 0.0f;
  bool gone_ = false;
  bool hasPendingVelocity_ = false;
  Vec2 pendingVelocity_;
  b2Body* body_ = nullptr;
  PhysicsSystem* system_ = nullptr;
  std::vector<Collider*> colliders_;
  std::vector<Joint2D*> joints_;
};

}  // namespace ps
