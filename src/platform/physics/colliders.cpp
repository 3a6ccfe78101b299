/*
 * Turns collider components into Box2D fixtures. Most setters only mark the collider dirty;
 * Rebuild then finds the nearest body up the tree, hosts the collider there or on a static body
 * held by a ColliderObject, and lets BuildShapes feed a ShapeSink that creates the fixtures.
 * Friction and bounciness go straight to live fixtures, and density only requests a new mass. The
 * fixture list belongs to hostBody_, so it must be destroyed or forgotten before that pointer
 * changes.
 */
#include "platform/physics/colliders.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_math.h"

namespace ps {

namespace {
uint64_t g_nextColliderSerial = 1;

bool Finite(Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
}  // namespace

// Maps a collider's pieces from its object's coordinates onto its body and creates the fixtures.
class ShapeSink {
 public:
  ShapeSink(Collider& c, b2Body* body, bool onBodyObject) : c_(c), body_(body), onBodyObject_(onBodyObject) {
    Vec2 s = c.object().LossyScale();
    scale_ = s;
    // A circle cannot become an ellipse, so lengths take the larger axis scale: with scale (2, -3)
    // a radius of 0.5 becomes 1.5.
    lengthScale_ = std::max(std::fabs(s.x), std::fabs(s.y));
    c.System()->FilterFor(c.object().Layer(), category_, mask_);
  }

  // When the body sits on the collider's own object, position and rotation are already the body's,
  // and only scale remains. Otherwise the point goes through world space into the body's current
  // frame.
  Vec2 ToBody(Vec2 local) const {
    if (onBodyObject_) return {local.x * scale_.x, local.y * scale_.y};
    Vec2 w = c_.object().TransformPoint(local);
    b2Vec2 l = body_->GetLocalPoint(b2Vec2(w.x, w.y));
    return {l.x, l.y};
  }
  float AngleToBody(float localDegrees) const {
    if (onBodyObject_) return localDegrees * kDegToRad;
    return (c_.object().Rotation() + localDegrees) * kDegToRad - body_->GetAngle();
  }
  float Length(float local) const { return std::fabs(local) * lengthScale_; }

  void Circle(Vec2 centre, float radius) {
    // Written as a negated comparison so that a NaN radius is rejected too.
    if (!(radius > 0.0f) || !Finite(centre)) return;
    b2CircleShape s;
    s.m_p.Set(centre.x, centre.y);
    s.m_radius = radius;
    Add(s);
  }
  void Box(Vec2 centre, float hx, float hy, float angle) {
    // One positive half extent is enough; a box flat in both directions is dropped.
    if (!Finite(centre) || !std::isfinite(angle) || !(hx > 0.0f || hy > 0.0f)) return;
    // A flat box would fail Box2D's area checks: it keeps a sliver of thickness instead.
    constexpr float kMinHalf = shape_math::kMinPointDistance;
    b2PolygonShape s;
    s.SetAsBox(std::max(hx, kMinHalf), std::max(hy, kMinHalf), b2Vec2(centre.x, centre.y), angle);
    Add(s);
  }
  void Polygon(const std::vector<Vec2>& convex) {
    b2Vec2 v[b2_maxPolygonVertices];
    int n = static_cast<int>(std::min<size_t>(convex.size(), b2_maxPolygonVertices));
    for (int i = 0; i < n; ++i) v[i].Set(convex[i].x, convex[i].y);
    b2PolygonShape s;
    s.Set(v, n);
    Add(s);
  }
  void Segment(Vec2 a, Vec2 b) {
    // Drops segments too short to have a usable direction, coincident ends included.
    if (!Finite(a) || !Finite(b) || Distance(a, b) < shape_math::kMinPointDistance) return;
    b2EdgeShape s;
    s.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    Add(s);
  }

 private:
  // Box2D clones the shape in CreateFixture, so the callers' local shapes may go out of scope
  // afterwards.
  void Add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 0.0f;  // the body's mass is computed once from the colliders
    def.friction = c_.friction_;
    def.restitution = c_.bounciness_;
    def.isSensor = c_.isTrigger_;
    def.filter.categoryBits = category_;
    def.filter.maskBits = mask_;
    // Leads from a fixture back to its collider, so the collider must outlive its fixtures.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c_);
    c_.fixtures_.push_back(body_->CreateFixture(&def));
  }

  Collider& c_;
  b2Body* body_;
  bool onBodyObject_;
  Vec2 scale_;
  float lengthScale_ = 1.0f;
  uint16_t category_ = 1, mask_ = 0xFFFF;
};

// ---------------------------------------------------------------- Collider

Collider::Collider() : serial_(g_nextColliderSerial++) {}
Collider::~Collider() = default;

void Collider::DescribeFields(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger_);
  v.Field("offset", offset_);
  v.Field("density", density_);
  v.Field("friction", friction_);
  v.Field("bounciness", bounciness_);
}

// Without a physics system the collider stays inert: later steps check system_ before using it.
void Collider::Awake() {
  system_ = FindPhysicsFor(*this);
  if (!system_) return;
  system_->Register(this);
  MarkDirty();
}

void Collider::MarkDirty() {
  dirty_ = true;
  if (system_ && !gone_) system_->MarkDirty(this);
}

void Collider::OnEnabledChanged() {
  if (!IsActiveAndEnabled()) DestroyFixtures();  // at once: contacts end and queries miss it now
  // Enabling creates nothing here; the fixtures appear with the next Rebuild.
  MarkDirty();
}

// Fixtures go first, while their host is still known. gone_ is set before Rehost so that it
// releases the holder instead of wanting one, and so that a second call does nothing.
void Collider::OnDestroy() {
  if (gone_) return;
  DestroyFixtures();
  gone_ = true;
  Rehost(nullptr);
  if (system_) system_->Unregister(this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  MarkDirty();
}
void Collider::SetOffset(Vec2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  MarkDirty();
}
// Fixtures are created with zero density, so no rebuild is needed, just a new mass for the
// attached body.
void Collider::SetDensity(float density) {
  density_ = density;
  if (rb_) {
    if (system_) system_->MarkMassDirty(rb_);
  }
}
// Updates fixtures in place, which avoids ending contacts as a rebuild would.
void Collider::SetFriction(float friction) {
  friction_ = friction;
  for (b2Fixture* f : fixtures_) f->SetFriction(friction);
}
void Collider::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  for (b2Fixture* f : fixtures_) f->SetRestitution(bounciness);
}

// Starts at the collider's own object and returns the nearest match; a body that reports Gone is
// passed over and the search goes on upward.
Rigidbody2D* Collider::FindBody() const {
  for (Object* o = &object(); o; o = o->Parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && !rb->Gone()) return rb;
  return nullptr;
}

// Switches body and holder together. A collider under an ancestor's body keeps a holder as well,
// because the holder hears when the collider's object moves. Wanting a holder requires system_,
// which Rebuild checks beforehand.
void Collider::Rehost(Rigidbody2D* rb) {
  // A holder is needed unless the body sits on this collider's own object.
  bool wantHolder = !gone_ && (!rb || &rb->object() != &object());
  // Nothing about the hosting changed, so the existing fixtures survive.
  if (rb == rb_ && wantHolder == (holder_ != nullptr)) return;
  // Must precede the switch: destruction marks the old body's mass dirty through rb_.
  DestroyFixtures();
  if (rb_ != rb) {
    if (rb_) rb_->Detach(this);
    rb_ = rb;
    if (rb_) rb_->Attach(this);
  }
  if (holder_ && !wantHolder) {
    std::erase(holder_->colliders, this);
    system_->ReleaseColliderObject(holder_);
    holder_ = nullptr;
  }
  if (wantHolder && !holder_) {
    holder_ = system_->ColliderObjectFor(&object());
    holder_->colliders.push_back(this);
  }
}

void Collider::Rebuild() {
  if (!system_ || gone_) return;
  // Nothing is built in this state, so dirty_ stays set.
  if (!IsActiveAndEnabled() || object().DestroyPending()) {
    DestroyFixtures();
    dirty_ = true;
    return;
  }
  Rigidbody2D* rb = FindBody();
  // Comes before the simulated check, so that even a body that is not simulated has this collider
  // attached.
  Rehost(rb);
  if (rb && !rb->Simulated()) {
    DestroyFixtures();
    dirty_ = true;  // built when the body becomes simulated
    return;
  }
  // With no rigidbody, Rehost has just ensured that holder_ exists.
  b2Body* body = rb ? rb->EnsureBody() : holder_->EnsureImplicitBody();
  if (!body) return;
  // Removes the old fixtures from the old host before hostBody_ is overwritten.
  DestroyFixtures();
  hostBody_ = body;
  ShapeSink sink(*this, body, !rb || &rb->object() == &object());
  BuildShapes(sink);
  dirty_ = false;
  if (rb) {
    system_->MarkMassDirty(rb);
    if (rb->BodyType() == ps::BodyType::kDynamic && !rb->Frozen()) body->SetAwake(true);
  }
}

void Collider::DestroyFixtures() {
  if (fixtures_.empty()) return;
  if (hostBody_) {
    // Has to run before the loop: destroying a fixture also destroys its contacts, and with them
    // the record of what was touching.
    PhysicsSystem::WakeTouching(hostBody_);
    for (b2Fixture* f : fixtures_) hostBody_->DestroyFixture(f);  // end contacts are queued
    if (rb_ && system_) system_->MarkMassDirty(rb_);
  }
  fixtures_.clear();
}

void Collider::DetachFromBody() {
  rb_ = nullptr;
  ForgetFixtures();
}

// Drops the pointers without calling Box2D, for use when the fixtures no longer exist. It sets the
// flag alone and does not notify the system, unlike MarkDirty.
void Collider::ForgetFixtures() {
  fixtures_.clear();
  hostBody_ = nullptr;
  dirty_ = true;
}

// ---------------------------------------------------------------- shapes

void CircleCollider::DescribeFields(FieldVisitor& v) {
  Collider::DescribeFields(v);
  v.Field("radius", radius_);
  v.Field("coveredByEdge", coveredByEdge_);
}

void CircleCollider::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  MarkDirty();
}

void CircleCollider::SetCoveredByEdge(bool covered) {
  if (covered == coveredByEdge_) return;
  coveredByEdge_ = covered;
  MarkDirty();
}

// A circle marked as covered builds nothing while an active edge collider with at least two points
// sits on its own object or on its body's object.
void CircleCollider::BuildShapes(ShapeSink& sink) {
  if (coveredByEdge_) {
    auto covering = [](const Object& o) {
      const EdgeCollider* e = o.GetComponent<EdgeCollider>();
      return e && e->PointCount() >= 2 && e->IsActiveAndEnabled();
    };
    if (covering(object())) return;
    if (Rigidbody2D* rb = AttachedRigidbody(); rb && &rb->object() != &object() && covering(rb->object()))
      return;
  }
  sink.Circle(sink.ToBody(Offset()), sink.Length(radius_));
}

void BoxCollider::DescribeFields(FieldVisitor& v) {
  Collider::DescribeFields(v);
  v.Field("size", size_);
  v.Field("angle", angle_);
}

void BoxCollider::SetSize(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  MarkDirty();
}

void BoxCollider::SetAngle(float degrees) {
  if (degrees == angle_) return;
  angle_ = degrees;
  MarkDirty();
}

// Half extents scale per axis, with mirroring removed: size (2, 1) under scale (3, -2) gives 3 and
// 1.
void BoxCollider::BuildShapes(ShapeSink& sink) {
  Vec2 s = object().LossyScale();
  sink.Box(sink.ToBody(Offset()), std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f,
           sink.AngleToBody(angle_));
}

void PolygonCollider::DescribeFields(FieldVisitor& v) {
  Collider::DescribeFields(v);
  v.Field("points", points_);
}

void PolygonCollider::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  MarkDirty();
}

// The offset is added before mapping, so it scales and turns with the object. Non-finite points
// are dropped before the outline is split into convex pieces.
void PolygonCollider::BuildShapes(ShapeSink& sink) {
  std::vector<Vec2> local;
  local.reserve(points_.size());
  for (Vec2 p : points_)
    if (Finite(p)) local.push_back(sink.ToBody(p + Offset()));
  for (const auto& piece : shape_math::ConvexPieces(local)) sink.Polygon(piece);
}

void EdgeCollider::DescribeFields(FieldVisitor& v) {
  Collider::DescribeFields(v);
  v.Field("points", points_);
  v.Field("edgeRadius", edgeRadius_);
}

void EdgeCollider::SetPoints(std::vector<Vec2> points) {
  // Read before the move, since the coverage check compares old and new counts.
  size_t old = points_.size();
  points_ = std::move(points);
  MarkDirty();
  CoverageMayHaveChanged(old);
}

void EdgeCollider::SetEdgeRadius(float radius) {
  if (radius == edgeRadius_) return;
  edgeRadius_ = radius;
  MarkDirty();
}

void EdgeCollider::CoverageMayHaveChanged(size_t oldCount) {
  // Only crossing the two-point threshold matters: going from 1 to 5 points marks the covered
  // circles, going from 3 to 5 does not.
  if ((oldCount >= 2) == (points_.size() >= 2)) return;
  for (CircleCollider* c : object().GetComponents<CircleCollider>())
    if (c->CoveredByEdge()) c->MarkDirty();
}

// Without a radius the line becomes plain segments, and a lone point yields nothing. With a radius
// a lone point becomes a disc, and a longer line becomes boxes joined by discs.
void EdgeCollider::BuildShapes(ShapeSink& sink) {
  std::vector<Vec2> local;
  local.reserve(points_.size());
  for (Vec2 p : points_)
    if (Finite(p)) local.push_back(sink.ToBody(p + Offset()));
  std::vector<Vec2> pts = shape_math::DropNearDuplicates(local);
  float r = sink.Length(edgeRadius_);
  if (!(r > 0.0f)) {
    for (size_t i = 0; i + 1 < pts.size(); ++i) sink.Segment(pts[i], pts[i + 1]);
    return;
  }
  if (pts.size() == 1) {
    sink.Circle(pts[0], r);
    return;
  }
  // The union of discs along the line, simplified: what one fixture per point would cover, with
  // a fraction of the pieces and no internal edges for things sliding along it to catch on.
  std::vector<Vec2> kept = shape_math::Simplify(pts, r * 0.25f);
  for (size_t i = 0; i + 1 < kept.size(); ++i) {
    Vec2 a = kept[i], b = kept[i + 1];
    float len = Distance(a, b);
    if (len < shape_math::kMinPointDistance) continue;
    // The box is centred on the segment and turned along it: (0, 0) to (3, 4) with r 0.5 gives
    // centre (1.5, 2), half extents 2.5 and 0.5, and about 53 degrees.
    sink.Box((a + b) * 0.5f, len * 0.5f, r, std::atan2(b.y - a.y, b.x - a.x));
  }
  // Discs round the ends and fill the wedge between boxes at each bend.
  for (Vec2 p : kept) sink.Circle(p, r);
}

// ---------------------------------------------------------------- ColliderObject

ColliderObject::ColliderObject(PhysicsSystem& s, Object& o) : system(s), object(&o), checkedLayer(o.Layer()) {
  o.SetTransformListener(this);
}

ColliderObject::~ColliderObject() {
  // An object has a single listener slot, so it is left alone when a Rigidbody2D is present.
  if (Object* o = object.Get(); o && !o->GetComponent<Rigidbody2D>()) o->SetTransformListener(nullptr);
  // Destroying a Box2D world frees its bodies, so the pointer is used only while the world exists.
  if (body && system.World()) {
    PhysicsSystem::WakeTouching(body);
    system.World()->DestroyBody(body);
  }
}

// Creates the static body on first need and returns the same one afterwards. The result is null
// without a world or object, and Rebuild then stops.
b2Body* ColliderObject::EnsureImplicitBody() {
  if (body || !system.World()) return body;
  Object* o = object.Get();
  if (!o) return nullptr;
  b2BodyDef def;
  def.type = b2_staticBody;
  Vec3 p = o->Position();
  def.position.Set(p.x, p.y);
  def.angle = o->Rotation() * kDegToRad;
  body = system.World()->CreateBody(&def);
  return body;
}

void ColliderObject::OnTransformSet() {
  Object* o = object.Get();
  if (!o) return;
  // Fixtures on the static body move along with it and need no rebuild; those on an ancestor's
  // body are marked dirty below.
  if (body) {
    Vec3 p = o->Position();
    body->SetTransform(b2Vec2(p.x, p.y), o->Rotation() * kDegToRad);
    PhysicsSystem::WakeTouching(body);
  }
  // Colliders attached to an ancestor's body: their place on it changed.
  for (Collider* c : colliders)
    if (c->AttachedRigidbody()) c->MarkDirty();
}

}  // namespace ps
