/*
 * Ties a component to one Box2D body: settings live in fields, the body is built from them when
 * first needed, and later setter calls update both. EnsureBody creates the body, marks the
 * colliders below it dirty and queues the mass, which FinishMass works out from the rebuilt
 * fixtures. Before a body exists, settings and linear velocity are only stored. The reported type
 * can differ from Box2D's: a frozen body reports static while Box2D still holds it as dynamic.
 * OnDestroy takes joints and colliders off before it destroys the body, while ForgetWorld just
 * drops the body pointer because the world itself is going.
 */
#include "platform/physics/rigidbody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics_system.h"

namespace ps {

namespace {

b2BodyType ToBox2d(BodyType t) {
  switch (t) {
    case BodyType::kStatic:
      return b2_staticBody;
    case BodyType::kKinematic:
      return b2_kinematicBody;
    case BodyType::kDynamic:
      break;
  }
  return b2_dynamicBody;
}

// Used in FinishMass when no mass is set and no collider has a positive density.
constexpr float kDefaultMass = 1.0f;

}  // namespace

const char* BodyTypeName(BodyType type) {
  switch (type) {
    case BodyType::kStatic:
      return "static";
    case BodyType::kKinematic:
      return "kinematic";
    case BodyType::kDynamic:
      break;
  }
  return "dynamic";
}

// Matching is exact, so "Static" fails. On failure `out` keeps its old value and the caller has to
// choose a type.
bool ParseBodyType(const std::string& name, BodyType& out) {
  if (name == "dynamic")
    out = BodyType::kDynamic;
  else if (name == "static")
    out = BodyType::kStatic;
  else if (name == "kinematic")
    out = BodyType::kKinematic;
  else
    return false;
  return true;
}

Rigidbody2D::~Rigidbody2D() = default;

// The type is visited as its name, not as `type_`, so every change of `type_` must be followed by
// SyncTypeName or the two drift apart.
void Rigidbody2D::DescribeFields(FieldVisitor& v) {
  v.Field("bodyType", bodyType);
  v.Field("simulated", simulated_);
  v.Field("gravityScale", gravityScale_);
  v.Field("mass", mass_);
  v.Field("linearDrag", linearDrag_);
  v.Field("angularDrag", angularDrag_);
  v.Field("fixedRotation", fixedRotation_);
  v.Field("bullet", bullet_);
  v.Field("sleepingAllowed", sleepingAllowed_);
}

void Rigidbody2D::Awake() {
  EnsureBody();
}

b2Body* Rigidbody2D::EnsureBody() {
  // Once `gone_` is set no new body is made, even if a collider looking for a host asks for one
  // during OnDestroy.
  if (body_ || gone_) return body_;
  // Runs once per component. After ForgetWorld `system_` is still set, so a later call skips the
  // parsing and registration and only builds a new body from `type_`.
  if (!system_) {
    system_ = FindPhysicsFor(*this);
    if (!system_) return nullptr;
    if (!ParseBodyType(bodyType, type_)) {
      engine().log().Error("Rigidbody2D on '" + object().Path() + "': unknown bodyType '" + bodyType + "'");
      type_ = ps::BodyType::kDynamic;
    }
    SyncTypeName();
    system_->Register(this);
    object().SetTransformListener(this);
  }
  b2World* world = system_->World();
  if (!world) return nullptr;
  b2BodyDef def;
  def.type = ToBox2d(type_);
  Vec3 p = object().Position();
  def.position.Set(p.x, p.y);
  def.angle = object().Rotation() * kDegToRad;
  def.enabled = ShouldBeEnabled();
  def.allowSleep = sleepingAllowed_;
  def.bullet = bullet_;
  def.gravityScale = gravityScale_;
  def.linearDamping = linearDrag_;
  def.angularDamping = angularDrag_;
  def.fixedRotation = fixedRotation_;
  // Lets code that holds only the b2Body get back to this component.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  if (hasPendingVelocity_ && type_ != ps::BodyType::kStatic)
    def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
  // Cleared for a static body too: a velocity stored earlier is dropped, not kept for a later
  // change of type.
  hasPendingVelocity_ = false;
  body_ = world->CreateBody(&def);
  checkedLayer = object().Layer();
  // Colliders below that attached elsewhere (an ancestor or an implicit static body) move here.
  std::vector<Object*> stack{&object()};
  // The walk stops at a child with its own Rigidbody2D, since that body hosts the colliders from
  // there down.
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (Collider* c : o->GetComponents<Collider>()) c->MarkDirty();
    for (Object* child : o->Children())
      if (!child->GetComponent<Rigidbody2D>()) stack.push_back(child);
  }
  // The fixtures do not exist yet at this point, so the mass is queued and not computed here.
  system_->MarkMassDirty(this);
  return body_;
}

bool Rigidbody2D::ShouldBeEnabled() const {
  return simulated_ && !gone_ && IsActiveAndEnabled();
}

void Rigidbody2D::ApplyEnabled() {
  if (!body_) return;
  bool enabled = ShouldBeEnabled();
  if (body_->IsEnabled() == enabled) return;
  // Must come before SetEnabled(false): disabling destroys the body's contacts, and with them the
  // way to find what rests on it.
  if (!enabled) PhysicsSystem::WakeTouching(body_);
  body_->SetEnabled(enabled);
  if (enabled)
    for (Collider* c : colliders_) c->MarkDirty();  // shapes waited for the body to be simulated
}

void Rigidbody2D::OnEnabledChanged() {
  ApplyEnabled();
}

void Rigidbody2D::OnDestroy() {
  if (gone_) return;
  gone_ = true;
  if (!system_) return;
  // Joints go first, because DestroyBody would also destroy the Box2D joints attached to the body
  // and leave their owners with dead pointers. The copy keeps the loop valid if a joint calls
  // DetachJoint on the way.
  std::vector<Joint2D*> joints = joints_;
  for (Joint2D* j : joints) j->DestroyJoint();
  std::vector<Collider*> colliders = colliders_;
  // Emptied before the loop, so a Detach call made from inside it finds nothing to erase and
  // cannot disturb the iteration.
  colliders_.clear();
  for (Collider* c : colliders) {
    c->DetachFromBody();
    c->MarkDirty();  // a collider that stays (on a child object) finds another host
  }
  if (body_) {
    PhysicsSystem::WakeTouching(body_);
    system_->World()->DestroyBody(body_);  // end contacts arrive here and are queued
    body_ = nullptr;
  }
  object().SetTransformListener(nullptr);
  system_->Unregister(this);
}

// Box2D frees bodies, fixtures and joints together with the world, so nothing is destroyed here.
// `type_` is kept: a body that was frozen is rebuilt by EnsureBody as a real static one.
void Rigidbody2D::ForgetWorld() {
  body_ = nullptr;
  frozen_ = false;
  for (Collider* c : colliders_) c->ForgetFixtures();
  for (Joint2D* j : std::vector<Joint2D*>(joints_)) j->ForgetJoint();
}

void Rigidbody2D::Attach(Collider* c) {
  colliders_.push_back(c);
}
void Rigidbody2D::Detach(Collider* c) {
  std::erase(colliders_, c);
}
void Rigidbody2D::AttachJoint(Joint2D* j) {
  joints_.push_back(j);
}
void Rigidbody2D::DetachJoint(Joint2D* j) {
  std::erase(joints_, j);
}

// ---------------------------------------------------------------- type and freeze

void Rigidbody2D::SetBodyType(ps::BodyType type) {
  // Compares with the reported type, so asking a frozen body to be static ends here.
  if (type == type_) return;
  if (!body_) {
    type_ = type;
    // The first EnsureBody parses `bodyType`, so the name must already match or this change would
    // be lost.
    SyncTypeName();
    return;
  }
  // Frozen to dynamic needs only Unfreeze, as Box2D never stopped treating the body as dynamic.
  // Frozen to kinematic is a real change of type, made after the frozen state is undone.
  if (frozen_) {
    Unfreeze();
    if (type == ps::BodyType::kDynamic) {
      type_ = type;
      SyncTypeName();
      return;
    }
    SetRealType(type);
    return;
  }
  // Only dynamic to static takes the cheap way. A kinematic body made static goes through
  // SetRealType, which makes Box2D drop its contacts.
  if (type_ == ps::BodyType::kDynamic && type == ps::BodyType::kStatic) {
    Freeze();
    type_ = type;
    SyncTypeName();
    return;
  }
  SetRealType(type);
}

// Keeps the Box2D type dynamic, so contacts and mass survive. The stored pose is what the system
// returns the body to if a step moves it.
void Rigidbody2D::Freeze() {
  frozen_ = true;
  const b2Vec2& p = body_->GetPosition();
  frozenPosition_ = {p.x, p.y};
  frozenAngle_ = body_->GetAngle();
  // Woken for a step by something awake, it must not fall: only contacts can push it, and the
  // system puts it back after the step.
  body_->SetGravityScale(0.0f);
  body_->SetAwake(false);  // also zeroes its velocity: it starts again from rest
  // An awake body joined to this one would pull it back into the simulation, since Box2D wakes
  // whatever shares an island with an awake body.
  for (b2JointEdge* je = body_->GetJointList(); je; je = je->next)
    if (je->other->GetType() == b2_dynamicBody) je->other->SetAwake(false);
  system_->MarkFreezeChanged();
}

void Rigidbody2D::Unfreeze() {
  frozen_ = false;
  // Gravity scale and sleeping set during the freeze were only stored in fields, so they reach the
  // body here.
  body_->SetGravityScale(gravityScale_);
  if (body_->IsSleepingAllowed() != sleepingAllowed_) body_->SetSleepingAllowed(sleepingAllowed_);
  body_->SetAwake(true);
  for (b2JointEdge* je = body_->GetJointList(); je; je = je->next)
    if (je->other->GetType() == b2_dynamicBody) je->other->SetAwake(true);
  system_->MarkFreezeChanged();
}

void Rigidbody2D::FrozenPose(Vec2& position, float& angle) const {
  position = frozenPosition_;
  angle = frozenAngle_;
}

// Expects an existing body that is not frozen. SetType makes Box2D recompute the mass from
// fixtures that have no density, so a body turned dynamic needs FinishMass again.
void Rigidbody2D::SetRealType(ps::BodyType type) {
  type_ = type;
  SyncTypeName();
  body_->SetType(ToBox2d(type));
  if (type == ps::BodyType::kDynamic) FinishMass();
  // Without this, contacts of the switched body come back one step late and resting bodies sink.
  body_->SetTransform(body_->GetPosition(), body_->GetAngle());
  body_->SetAwake(true);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  if (simulated == simulated_) return;
  simulated_ = simulated;
  ApplyEnabled();
}

// ---------------------------------------------------------------- motion

Vec2 Rigidbody2D::Velocity() const {
  if (type_ == ps::BodyType::kStatic) return {};
  if (!body_) return hasPendingVelocity_ ? pendingVelocity_ : Vec2{};
  const b2Vec2& v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  if (type_ == ps::BodyType::kStatic) return;
  if (!body_) {
    pendingVelocity_ = velocity;
    hasPendingVelocity_ = true;
    return;
  }
  body_->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Rigidbody2D::AngularVelocity() const {
  if (type_ == ps::BodyType::kStatic || !body_) return 0.0f;
  return body_->GetAngularVelocity();
}

void Rigidbody2D::SetAngularVelocity(float radiansPerSecond) {
  if (type_ == ps::BodyType::kStatic || !body_) return;
  body_->SetAngularVelocity(radiansPerSecond);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  // A frozen body must keep a scale of zero, so the new value waits in the field for Unfreeze.
  if (!body_ || frozen_) return;
  body_->SetGravityScale(scale);
  // A sleeping body would otherwise hang where it is and ignore the new gravity.
  if (type_ == ps::BodyType::kDynamic) body_->SetAwake(true);
}

// Without a body this is the set mass, so 0 when the mass is to come from density. After SetMass
// the body still reports its old mass until the queued FinishMass has run.
float Rigidbody2D::Mass() const {
  return body_ ? body_->GetMass() : mass_;
}

void Rigidbody2D::SetMass(float kg) {
  mass_ = kg;
  if (body_) system_->MarkMassDirty(this);
}

void Rigidbody2D::SetLinearDrag(float drag) {
  linearDrag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (!body_ || body_->IsFixedRotation() == fixed) return;
  // Box2D resets the mass data in this call, so the mass has to be computed again.
  body_->SetFixedRotation(fixed);
  FinishMass();
}

void Rigidbody2D::SetBullet(bool bullet) {
  bullet_ = bullet;
  if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
  sleepingAllowed_ = allowed;
  // While frozen the call is held back, because waking would break the freeze. Unfreeze applies
  // the stored value.
  if (body_ && !frozen_) body_->SetSleepingAllowed(allowed);  // Box2D wakes the body here
}

bool Rigidbody2D::IsAwake() const {
  return body_ && body_->IsAwake();
}

Vec2 Rigidbody2D::Position() const {
  if (!body_) return object().Position().xy();
  return {body_->GetPosition().x, body_->GetPosition().y};
}

float Rigidbody2D::Rotation() const {
  return body_ ? body_->GetAngle() * kRadToDeg : object().Rotation();
}

// Fixtures carry no density in Box2D (so that adding and removing pieces never recomputes the mass
// piece by piece); the mass is computed here once, in double precision, from the colliders.
void Rigidbody2D::FinishMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  // Sums mass, mass-weighted centre and inertia about the body's origin, over fixtures with a
  // positive density. With `useColliderDensity` false every shape counts at density 1, so the
  // areas alone set the centre and the inertia.
  auto accumulate = [this](bool useColliderDensity, double& m, double& cx, double& cy, double& inertia) {
    m = cx = cy = inertia = 0.0;
    for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) {
      auto* c = reinterpret_cast<Collider*>(f->GetUserData().pointer);
      float density = useColliderDensity ? (c ? c->Density() : 0.0f) : 1.0f;
      if (density <= 0.0f) continue;
      b2MassData md;
      f->GetShape()->ComputeMass(&md, density);
      m += md.mass;
      cx += static_cast<double>(md.mass) * md.center.x;
      cy += static_cast<double>(md.mass) * md.center.y;
      inertia += md.I;
    }
  };
  double m, cx, cy, inertia;
  accumulate(true, m, cx, cy, inertia);
  bool fromDensity = m > 0.0;
  if (!fromDensity) accumulate(false, m, cx, cy, inertia);
  if (m <= 0.0) {
    // No area at all (thin edges only, or no shape): a small disc's worth of mass at the origin.
    m = 1.0;
    cx = cy = 0.0;
    inertia = 0.5 * 0.25 * 0.25;
  } else {
    cx /= m;
    cy /= m;
  }
  // A positive set mass wins, then the mass from density, then the default. Only the total is
  // replaced; the centre stays where the shapes put it.
  double target = mass_ > 0.0f ? mass_ : (fromDensity ? m : kDefaultMass);
  double scale = target / m;
  double d2 = cx * cx + cy * cy;
  // Parallel axis rule: the inertia is moved to the centre of mass, scaled, and moved back below
  // with the new mass. A 1 m square of density 1 centred 2 m out has mass 1 and inertia 4.167;
  // with a set mass of 3 the centred part is 0.167 * 3 = 0.5, and the result is 0.5 + 3 * 4 =
  // 12.5.
  double centred = (inertia - m * d2) * scale;
  m = target;
  // Box2D recentres the inertia in float and asserts it stays positive; a tiny shape far from
  // the body's origin would lose it to rounding.
  centred = std::max(centred, 4e-6 * m * (1.0 + d2));
  b2MassData md;
  md.mass = static_cast<float>(m);
  md.center.Set(static_cast<float>(cx), static_cast<float>(cy));
  md.I = static_cast<float>(centred + m * d2);
  body_->SetMassData(&md);
}

void Rigidbody2D::OnTransformSet() {
  if (!body_) return;
  Vec3 p = object().Position();
  float angle = object().Rotation() * kDegToRad;
  body_->SetTransform(b2Vec2(p.x, p.y), angle);
  PhysicsSystem::WakeTouching(body_);
  // The stored pose must move too, or the system would put the body back at the old place after a
  // step.
  if (frozen_) {
    frozenPosition_ = {p.x, p.y};
    frozenAngle_ = angle;
    system_->MarkFreezeChanged();
  } else if (type_ == ps::BodyType::kDynamic) {
    body_->SetAwake(true);
  }
  // Bodies on child objects were carried along by the transform; their bodies follow too.
  std::vector<Object*> stack(object().Children().begin(), object().Children().end());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (auto* rb = o->GetComponent<Rigidbody2D>()) {
      // A child that has a body walks the objects below it in its own call, so the walk does not
      // go deeper here.
      rb->OnTransformSet();
      continue;
    }
    for (Object* child : o->Children()) stack.push_back(child);
  }
}

}  // namespace ps
