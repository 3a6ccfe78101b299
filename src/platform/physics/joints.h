// Joints between the body of the joint's own object (or nearest ancestor) and a connected body
// (or the world). The Box2D joint exists while the component is enabled on an active object and
// both bodies exist; it is created lazily before the next step and destroyed before its bodies.
// Anchors and axes are in the own body's coordinates; speeds in rad/s (negative = clockwise).
#pragma once

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics/rigidbody.h"

class b2Body;
class b2Joint;
class b2World;

namespace ps {

class PhysicsSystem;

struct JointMotor {
  float motorSpeed = 0.0f;          // rad/s, negative turns clockwise
  float maxMotorTorque = 10000.0f;  // N·m
};

class Joint2D : public Component {
 public:
  ~Joint2D() override;
  // True while the Box2D joint exists.
  bool Active() const { return joint_ != nullptr; }

  // ---- Component ----
  void Awake() override;
  void OnDestroy() override;
  void OnEnabledChanged() override;

  // ---- for the physics system and bodies ----
  // Creates or destroys the Box2D joint to match the component; false while it waits for a body.
  bool Sync();
  void DestroyJoint();
  void ForgetJoint();  // Box2D already destroyed it (with a body or the world)
  b2Joint* Joint() const { return joint_; }
  bool queued = false;

 protected:
  virtual b2Joint* Create(b2World& world, b2Body* own, b2Body* other) = 0;
  // The connected body; null means the world. Joints without one return null.
  virtual Ref<Rigidbody2D>* Connected() { return nullptr; }
  // Brings an existing joint up to date; false keeps it queued (a frozen body waits).
  virtual bool Refresh() { return true; }
  bool EitherFrozen() const;
  void MarkDirty();
  Rigidbody2D* OwnBody() const;
  PhysicsSystem* system_ = nullptr;
  b2Joint* joint_ = nullptr;

 private:
  Rigidbody2D* ownRb_ = nullptr;
  Rigidbody2D* otherRb_ = nullptr;
  bool connectedWasSet_ = false;
  bool gone_ = false;
};

// A wheel on a suspension: lives on the wheel's object; the connected body is the chassis.
class WheelJoint2D : public Joint2D {
  PS_COMPONENT(WheelJoint2D)

 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;            // on the wheel
  Vec2 axis{0.0f, 1.0f};  // suspension direction, in the wheel's coordinates at creation
  bool useMotor = false;
  float suspensionFrequency = 4.0f;  // Hz; 0 or less would drop the spring, so the default is used
  float suspensionDampingRatio = 0.7f;

  JointMotor Motor() const { return motor_; }
  // Applied at once, or when a frozen body next wakes.
  void SetMotor(JointMotor motor);
  void SetUseMotor(bool use);
  // The wheel's turning speed relative to the chassis (rad/s), 0 without a joint.
  float JointSpeed() const;
  void DescribeFields(FieldVisitor& v) override;
  void ApplyMotor();

 protected:
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;
  Ref<Rigidbody2D>* Connected() override { return &connectedBody; }
  bool Refresh() override;

 private:
  JointMotor motor_;
};

// The brake: while enabled, holds the body's centre (where it was when switched on) with a high
// force; switching it off releases the body.
class TargetJoint2D : public Joint2D {
  PS_COMPONENT(TargetJoint2D)

 public:
  float maxForce = 100000.0f;  // N
  // Where the body is held (world), meaningful while Active().
  Vec2 Target() const;
  void DescribeFields(FieldVisitor& v) override;

 protected:
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;
};

// A pin about a point (pendulums, see-saws), to the connected body or the world.
class HingeJoint2D : public Joint2D {
  PS_COMPONENT(HingeJoint2D)

 public:
  Ref<Rigidbody2D> connectedBody;
  Vec2 anchor;  // on the own body
  bool useLimits = false;
  float lowerAngle = 0.0f;  // degrees, relative to the pose at creation
  float upperAngle = 0.0f;
  bool useMotor = false;
  JointMotor motor;
  // Own body's angle relative to the connected one, degrees, measured from creation.
  float JointAngle() const;
  void DescribeFields(FieldVisitor& v) override;

 protected:
  b2Joint* Create(b2World& world, b2Body* own, b2Body* other) override;
  Ref<Rigidbody2D>* Connected() override { return &connectedBody; }
};

}  // namespace ps
