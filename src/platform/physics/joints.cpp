/*
 * Keeps a joint component matched to at most one Box2D joint. Waking up, toggling or changing the
 * component only queues it; the physics system later calls Sync, which finds the bodies, lets the
 * subclass's Create build the joint and attaches the component to its bodies. If the joint already
 * exists, Sync hands over to Refresh instead. Ends of every kind pass through ForgetJoint, which
 * clears the pointers on both sides and queues the component again.
 */
#include "platform/physics/joints.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace ps {

namespace {
constexpr float kDefaultSuspensionFrequency = 4.0f;
}

Joint2D::~Joint2D() = default;

void Joint2D::Awake() {
  system_ = FindPhysicsFor(*this);
  if (!system_) return;
  system_->Register(this);
  Ref<Rigidbody2D>* connected = Connected();
  // Remembered so that Sync can tell a body that has since gone (no joint) from one that was never
  // named (joint to the ground).
  connectedWasSet_ = connected && connected->GetObject() != nullptr;
  MarkDirty();
}

void Joint2D::MarkDirty() {
  if (system_ && !gone_) system_->MarkJointDirty(this);
}

void Joint2D::OnEnabledChanged() {
  if (!IsActiveAndEnabled()) DestroyJoint();  // at once: switching the brake off releases now
  MarkDirty();
}

void Joint2D::OnDestroy() {
  if (gone_) return;
  // This can queue the joint again through ForgetJoint, as gone_ is still false; Unregister below
  // then takes it out of the queue.
  DestroyJoint();
  gone_ = true;
  if (system_) system_->Unregister(this);
}

Rigidbody2D* Joint2D::OwnBody() const {
  for (Object* o = &object(); o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && !rb->Gone()) return rb;
  return nullptr;
}

bool Joint2D::EitherFrozen() const {
  return (ownRb_ && ownRb_->Frozen()) || (otherRb_ && otherRb_->Frozen());
}

bool Joint2D::Sync() {
  if (!system_ || gone_) return true;
  if (!IsActiveAndEnabled()) {
    DestroyJoint();
    return true;
  }
  if (joint_) return Refresh();
  Rigidbody2D* own = OwnBody();
  b2Body* ownBody = own ? own->EnsureBody() : nullptr;
  if (!ownBody) return false;
  Rigidbody2D* other = nullptr;
  b2Body* otherBody = system_->GroundBody();
  if (Ref<Rigidbody2D>* ref = Connected(); ref && connectedWasSet_) {
    other = ref->Get();
    if (!other || other->Gone()) return true;  // the connected body is gone: nothing to join
    // Box2D does not allow a joint from a body to itself, and waiting would not change that.
    if (other == own) return true;
    otherBody = other->EnsureBody();
    if (!otherBody) return false;
  }
  if (!system_->World() || !otherBody) return false;
  joint_ = Create(*system_->World(), ownBody, otherBody);
  if (!joint_) return true;
  // The destruction listener finds the component through this pointer when Box2D removes the joint
  // along with a body.
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  ownRb_ = own;
  otherRb_ = other;
  own->AttachJoint(this);
  if (other) other->AttachJoint(this);
  // Bodies joined to a frozen one are held still with it, so a new joint can change that set.
  system_->MarkFreezeChanged();
  return true;
}

void Joint2D::DestroyJoint() {
  // Box2D does not report explicitly destroyed joints to the destruction listener, hence the
  // direct ForgetJoint call that follows.
  if (joint_ && system_ && system_->World()) system_->World()->DestroyJoint(joint_);
  ForgetJoint();
}

void Joint2D::ForgetJoint() {
  // Read before the pointer is cleared, so a repeated call does not queue the component again.
  bool had = joint_ != nullptr;
  joint_ = nullptr;
  if (ownRb_) ownRb_->DetachJoint(this);
  if (otherRb_) otherRb_->DetachJoint(this);
  ownRb_ = otherRb_ = nullptr;
  if (had && system_) {
    system_->MarkFreezeChanged();
    MarkDirty();  // comes back when its bodies do (a kept object in a new world)
  }
}

// ---------------------------------------------------------------- wheel

void WheelJoint2D::DescribeFields(FieldVisitor& v) {
  v.Field("connectedBody", connectedBody);
  v.Field("anchor", anchor);
  v.Field("axis", axis);
  v.Field("useMotor", useMotor);
  v.Field("motorSpeed", motor_.motorSpeed);
  v.Field("maxMotorTorque", motor_.maxMotorTorque);
  v.Field("suspensionFrequency", suspensionFrequency);
  v.Field("suspensionDampingRatio", suspensionDampingRatio);
}

b2Joint* WheelJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  b2WheelJointDef d;
  d.bodyA = other;
  d.bodyB = own;
  d.localAnchorB.Set(anchor.x, anchor.y);
  // Maps the wheel's anchor through world space onto the chassis, so the joint starts without any
  // offset to correct.
  d.localAnchorA = other->GetLocalPoint(own->GetWorldPoint(d.localAnchorB));
  b2Vec2 a(axis.x, axis.y);
  if (a.Normalize() < b2_epsilon) a.Set(0.0f, 1.0f);
  d.localAxisA = other->GetLocalVector(own->GetWorldVector(a));
  d.enableMotor = useMotor;
  d.motorSpeed = motor_.motorSpeed;
  d.maxMotorTorque = motor_.maxMotorTorque;
  float frequency = suspensionFrequency > 0.0f ? suspensionFrequency : kDefaultSuspensionFrequency;
  // Turns frequency and damping ratio into spring constants using the masses of both bodies:
  // masses 4 and 1 act as 4*1/(4+1) = 0.8, so 4 Hz gives a stiffness of 0.8*(2*pi*4)^2, about 505.
  b2LinearStiffness(d.stiffness, d.damping, frequency, std::max(0.0f, suspensionDampingRatio), other, own);
  return world.CreateJoint(&d);
}

void WheelJoint2D::SetMotor(JointMotor motor) {
  motor_ = motor;
  if (joint_ && !EitherFrozen())
    ApplyMotor();
  else
    MarkDirty();
}

void WheelJoint2D::SetUseMotor(bool use) {
  useMotor = use;
  if (joint_ && !EitherFrozen())
    ApplyMotor();
  else
    MarkDirty();
}

// Box2D wakes both bodies when a motor setting changes: a frozen truck waits for its thaw.
bool WheelJoint2D::Refresh() {
  // False puts the joint back in the queue, so the motor settings are tried again at each Prepare
  // until the thaw.
  if (EitherFrozen()) return false;
  ApplyMotor();
  return true;
}

void WheelJoint2D::ApplyMotor() {
  if (!joint_) return;
  auto* w = static_cast<b2WheelJoint*>(joint_);
  w->EnableMotor(useMotor);
  w->SetMaxMotorTorque(motor_.maxMotorTorque);
  w->SetMotorSpeed(motor_.motorSpeed);
}

float WheelJoint2D::JointSpeed() const {
  return joint_ ? static_cast<const b2WheelJoint*>(joint_)->GetJointAngularSpeed() : 0.0f;
}

// ---------------------------------------------------------------- target (brake)

void TargetJoint2D::DescribeFields(FieldVisitor& v) {
  v.Field("maxForce", maxForce);
}

b2Joint* TargetJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  // A mouse joint treats its initial target as the anchor on the body: the centre, where it is.
  b2MouseJointDef d;
  d.bodyA = other;
  d.bodyB = own;
  // A force through the centre of mass has no torque, so the body can still turn while it is held.
  d.target = own->GetWorldCenter();
  d.maxForce = maxForce;
  d.stiffness = 0.0f;  // rigid: the anchor's velocity is held at zero
  d.damping = 0.0f;
  return world.CreateJoint(&d);
}

Vec2 TargetJoint2D::Target() const {
  if (!joint_) return {};
  const b2Vec2& t = static_cast<const b2MouseJoint*>(joint_)->GetTarget();
  return {t.x, t.y};
}

// ---------------------------------------------------------------- hinge

void HingeJoint2D::DescribeFields(FieldVisitor& v) {
  v.Field("connectedBody", connectedBody);
  v.Field("anchor", anchor);
  v.Field("useLimits", useLimits);
  v.Field("lowerAngle", lowerAngle);
  v.Field("upperAngle", upperAngle);
  v.Field("useMotor", useMotor);
  v.Field("motorSpeed", motor.motorSpeed);
  v.Field("maxMotorTorque", motor.maxMotorTorque);
}

b2Joint* HingeJoint2D::Create(b2World& world, b2Body* own, b2Body* other) {
  b2RevoluteJointDef d;
  d.bodyA = other;
  d.bodyB = own;
  d.localAnchorB.Set(anchor.x, anchor.y);
  d.localAnchorA = other->GetLocalPoint(own->GetWorldPoint(d.localAnchorB));
  // Makes the joint angle start at 0: with the own body at 30 degrees and the other at 10, the
  // reference is 20 degrees.
  d.referenceAngle = own->GetAngle() - other->GetAngle();
  d.enableLimit = useLimits;
  // Box2D needs lower <= upper, so limits given as 45 and -45 become -45 to 45.
  d.lowerAngle = std::min(lowerAngle, upperAngle) * kDegToRad;
  d.upperAngle = std::max(lowerAngle, upperAngle) * kDegToRad;
  d.enableMotor = useMotor;
  d.motorSpeed = motor.motorSpeed;
  d.maxMotorTorque = motor.maxMotorTorque;
  return world.CreateJoint(&d);
}

float HingeJoint2D::JointAngle() const {
  return joint_ ? static_cast<const b2RevoluteJoint*>(joint_)->GetJointAngle() * kRadToDeg : 0.0f;
}

}  // namespace ps
