/*
 * Runs the Box2D world in fixed steps and carries its results back to the engine's objects.
 * Components register here and wait in dirty queues, which Prepare works through before a step or
 * an overlap query. Step then advances the world, settles frozen bodies, copies poses to the
 * objects and delivers contacts. Contact callbacks only count touches per pair of colliders; the
 * delivery turns those counts into enter and exit events once Box2D has finished. User data
 * pointers lead from fixtures, bodies and joints back to their components.
 */
#include "platform/physics/physics_system.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"

namespace ps {

namespace {

Collider* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}
Rigidbody2D* RigidbodyOf(b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer);
}

}  // namespace

// Box2D calls these inside Step (world locked) and inside DestroyBody/DestroyFixture/SetEnabled:
// they only record.
class PhysicsSystem::ContactRecorder : public b2ContactListener, public b2DestructionListener {
 public:
  explicit ContactRecorder(PhysicsSystem& system) : system_(system) {}
  void BeginContact(b2Contact* c) override {
    system_.OnFixturesTouch(c->GetFixtureA(), c->GetFixtureB(), +1);
  }
  void EndContact(b2Contact* c) override { system_.OnFixturesTouch(c->GetFixtureA(), c->GetFixtureB(), -1); }
  // Box2D calls this for joints that go down with one of their bodies, so the component drops its
  // pointer before it dangles.
  void SayGoodbye(b2Joint* joint) override {
    if (auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer)) j->ForgetJoint();
  }
  void SayGoodbye(b2Fixture*) override {}

 private:
  PhysicsSystem& system_;
};

PhysicsSystem::PhysicsSystem() {
  // Every layer collides with every other at first. CreateWorld leaves this table alone, so later
  // changes outlast a scene.
  std::fill(std::begin(collide_), std::end(collide_), kAllLayers);
  CreateWorld();
}

PhysicsSystem::~PhysicsSystem() {
  DestroyWorld();
}

// ---------------------------------------------------------------- world lifetime

void PhysicsSystem::CreateWorld() {
  world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
  recorder_ = std::make_unique<ContactRecorder>(*this);
  world_->SetContactListener(recorder_.get());
  world_->SetDestructionListener(recorder_.get());
  // A default body definition is static, at the origin. Joints with no connected body use this one
  // as their other end.
  b2BodyDef def;
  ground_ = world_->CreateBody(&def);
  // -1 means the layer has no category yet; FilterFor hands them out anew in each world.
  std::fill(std::begin(category_), std::end(category_), static_cast<int8_t>(-1));
  categoriesUsed_ = 0;
  filtersDirty_ = false;
  accumulator_ = 0.0;
  pairs_.clear();
  window_.clear();
  frozen_.clear();
  freezeDirty_ = false;
}

void PhysicsSystem::DestroyWorld() {
  if (!world_) return;
  // Whatever survives the scene (objects kept across loads) lets go of its Box2D pointers; it is
  // rebuilt in the next world.
  for (Joint2D* j : joints_) j->ForgetJoint();
  for (Rigidbody2D* rb : bodies_) rb->ForgetWorld();
  for (auto& holder : colliderObjects_) {
    for (Collider* c : holder->colliders) c->ForgetFixtures();
    holder->ForgetWorld();
  }
  world_->SetContactListener(nullptr);
  world_->SetDestructionListener(nullptr);
  world_.reset();
  ground_ = nullptr;
  // Comes after the ForgetJoint calls, which queue joints again. Lists and flags must be reset
  // together: a flag left true would make the Mark functions return early, and the component would
  // never be queued again.
  dirty_.clear();
  dirtyJoints_.clear();
  massDirty_.clear();
  for (auto& [serial, c] : colliders_) c->queued = false;
  for (Joint2D* j : joints_) j->queued = false;
  for (Rigidbody2D* rb : bodies_) rb->massQueued = false;
}

void PhysicsSystem::OnSceneUnloaded() {
  DestroyWorld();
}

void PhysicsSystem::OnSceneLoading() {
  DestroyWorld();
  CreateWorld();
  // Bodies come first, so that the colliders and joints queued next have something to attach to at
  // the next Prepare.
  for (Rigidbody2D* rb : bodies_) rb->EnsureBody();
  for (auto& [serial, c] : colliders_) c->MarkDirty();
  for (Joint2D* j : joints_) MarkJointDirty(j);
}

void PhysicsSystem::SetGravity(Vec2 gravity) {
  gravity_ = gravity;
  if (world_) world_->SetGravity(b2Vec2(gravity.x, gravity.y));
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::Register(Collider* c) {
  colliders_[c->Serial()] = c;
}

void PhysicsSystem::Unregister(Collider* c) {
  colliders_.erase(c->Serial());
  if (c->queued) {
    std::erase(dirty_, c);
    c->queued = false;
  }
}

void PhysicsSystem::Register(Rigidbody2D* rb) {
  bodies_.push_back(rb);
}

void PhysicsSystem::Unregister(Rigidbody2D* rb) {
  std::erase(bodies_, rb);
  if (rb->massQueued) std::erase(massDirty_, rb);
  frozen_.clear();  // may name its body; rebuilt before the next step
  freezeDirty_ = true;
}

void PhysicsSystem::Register(Joint2D* j) {
  joints_.push_back(j);
}

void PhysicsSystem::Unregister(Joint2D* j) {
  std::erase(joints_, j);
  if (j->queued) std::erase(dirtyJoints_, j);
}

void PhysicsSystem::MarkDirty(Collider* c) {
  if (c->queued) return;
  c->queued = true;
  dirty_.push_back(c);
}

void PhysicsSystem::MarkJointDirty(Joint2D* j) {
  if (j->queued) return;
  j->queued = true;
  dirtyJoints_.push_back(j);
}

void PhysicsSystem::MarkMassDirty(Rigidbody2D* rb) {
  if (rb->massQueued) return;
  rb->massQueued = true;
  massDirty_.push_back(rb);
}

Collider* PhysicsSystem::FindCollider(uint64_t serial) const {
  auto it = colliders_.find(serial);
  return it == colliders_.end() ? nullptr : it->second;
}

ColliderObject* PhysicsSystem::ColliderObjectFor(Object* object) {
  for (auto& holder : colliderObjects_)
    if (holder->object.Get() == object) return holder.get();
  colliderObjects_.push_back(std::make_unique<ColliderObject>(*this, *object));
  return colliderObjects_.back().get();
}

void PhysicsSystem::ReleaseColliderObject(ColliderObject* holder) {
  if (!holder->colliders.empty()) return;
  std::erase_if(colliderObjects_,
                [holder](const std::unique_ptr<ColliderObject>& h) { return h.get() == holder; });
}

void PhysicsSystem::WakeTouching(b2Body* body) {
  for (b2ContactEdge* ce = body->GetContactList(); ce; ce = ce->next) {
    b2Contact* c = ce->contact;
    // Sensors carry no load, so only solid contacts count. A sleeping body would otherwise not
    // notice a change in what it rests on.
    if (!c->IsTouching() || c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
    b2Body* other = ce->other;
    if (other->GetType() != b2_dynamicBody) continue;
    if (Rigidbody2D* rb = RigidbodyOf(other); rb && rb->Frozen()) continue;
    other->SetAwake(true);
  }
}

// ---------------------------------------------------------------- layers

void PhysicsSystem::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
  if (collide) {
    // Both rows are written to keep the table symmetric: for layers 3 and 5, row 3 gets bit 5 and
    // row 5 gets bit 3.
    collide_[a] |= 1u << b;
    collide_[b] |= 1u << a;
  } else {
    collide_[a] &= ~(1u << b);
    collide_[b] &= ~(1u << a);
  }
  filtersDirty_ = true;
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
  if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
  return (collide_[a] >> b) & 1u;
}

void PhysicsSystem::FilterFor(int layer, uint16_t& category, uint16_t& mask) {
  layer = std::clamp(layer, 0, kLayerCount - 1);
  // Box2D has only 16 category bits, so a layer gets one at its first use. If layer 0 comes first
  // and layer 8 second, they get bits 0 and 1, and the filters made for layer 0 before that need a
  // refresh.
  if (category_[layer] < 0) {
    // Past 16 layers in one scene, the last category is shared (those layers then collide as one).
    category_[layer] = static_cast<int8_t>(std::min(categoriesUsed_, 15));
    if (categoriesUsed_ < 16) ++categoriesUsed_;
    if (categoriesUsed_ > 1) filtersDirty_ = true;  // older masks lack the new bit
  }
  category = static_cast<uint16_t>(1u << category_[layer]);
  mask = 0;
  // Only layers that have a category add a bit. With layers 0, 3 and 8 on bits 0, 1 and 2, and 0
  // set to ignore 3, the mask for layer 0 is 1 + 4 = 5.
  for (int l = 0; l < kLayerCount; ++l)
    if (category_[l] >= 0 && ((collide_[layer] >> l) & 1u)) mask |= static_cast<uint16_t>(1u << category_[l]);
}

void PhysicsSystem::RefilterAll() {
  // Cleared before the walk, so a mark that FilterFor sets during it is kept for the next Prepare.
  filtersDirty_ = false;
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      Collider* c = ColliderOf(f);
      if (!c) continue;
      b2Filter filter = f->GetFilterData();
      uint16_t category, mask;
      FilterFor(c->object().Layer(), category, mask);
      // SetFilterData makes Box2D check the fixture's contacts again, so unchanged filters are
      // left alone.
      if (filter.categoryBits == category && filter.maskBits == mask) continue;
      filter.categoryBits = category;
      filter.maskBits = mask;
      f->SetFilterData(filter);
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsSystem::Prepare() {
  // The order matters: building shapes can hand out new layer categories, wheel springs are
  // computed from the bodies' masses, and joints that come or go change the freeze set.
  if (!world_) return;
  // Shapes are built for the layer their object has now.
  for (Rigidbody2D* rb : bodies_)
    if (rb->Body() && rb->checkedLayer != rb->object().Layer()) {
      rb->checkedLayer = rb->object().Layer();
      // Colliders on child objects follow their own object's layer, which the loop over
      // colliderObjects_ checks.
      for (Collider* c : rb->AttachedColliders())
        if (&c->object() == &rb->object()) c->MarkDirty();
    }
  for (auto& holder : colliderObjects_)
    if (Object* o = holder->object.Get(); o && holder->checkedLayer != o->Layer()) {
      holder->checkedLayer = o->Layer();
      for (Collider* c : holder->colliders) c->MarkDirty();
    }
  // A Rebuild may queue further colliders, so this repeats until none are left. The batch's flags
  // are cleared before the first Rebuild, so a collider marked during the batch is queued again.
  while (!dirty_.empty()) {
    std::vector<Collider*> list = std::move(dirty_);
    dirty_.clear();
    for (Collider* c : list) c->queued = false;
    for (Collider* c : list) c->Rebuild();
  }
  if (filtersDirty_) RefilterAll();
  if (!massDirty_.empty()) {
    std::vector<Rigidbody2D*> list = std::move(massDirty_);
    massDirty_.clear();
    for (Rigidbody2D* rb : list) {
      rb->massQueued = false;
      rb->FinishMass();
    }
  }
  if (!dirtyJoints_.empty()) {
    std::vector<Joint2D*> list = std::move(dirtyJoints_);
    dirtyJoints_.clear();
    for (Joint2D* j : list) j->queued = false;
    // Just one pass: a joint that has to wait goes back in the queue for the next Prepare. Looping
    // until the queue is empty would not end while a body stays frozen.
    for (Joint2D* j : list)
      if (!j->Sync()) MarkJointDirty(j);
  }
  if (freezeDirty_) RebuildFreezeSet();
}

void PhysicsSystem::PhysicsPhase(float dt) {
  if (!world_) CreateWorld();
  // A frame of exactly one step must give exactly one step despite float rounding.
  constexpr double kEpsilon = 1e-6;
  const double step = Engine::kFixedStep;
  accumulator_ += dt;
  int steps = 0;
  while (accumulator_ + kEpsilon >= step && steps < Engine::kMaxStepsPerFrame) {
    accumulator_ -= step;
    Step();
    ++steps;
  }
  // Reached when the step limit stopped the loop. Whole steps still owed are dropped and the
  // fraction kept: with a step of 0.02, a rest of 0.05 becomes 0.01.
  if (accumulator_ + kEpsilon >= step)
    accumulator_ = std::fmod(accumulator_, step);  // a long frame is not replayed
  // The tolerance can let a step run slightly early, which leaves a tiny negative rest.
  if (accumulator_ < 0.0) accumulator_ = 0.0;
  // Without a step, queued changes are still applied, and touches that ended outside a step are
  // still reported in this frame.
  if (steps == 0) {
    Prepare();
    DeliverContacts();
  }
}

void PhysicsSystem::Step() {
  Prepare();
  world_->Step(Engine::kFixedStep, kVelocityIterations, kPositionIterations);
  ++stepCount_;
  // Must come before SyncPoses, or the objects would take over the small shift of a frozen body
  // that was woken in the step. Contacts go last, so receivers see the new poses.
  KeepFrozenAsleep();
  SyncPoses();
  DeliverContacts();
}

void PhysicsSystem::SyncPoses() {
  for (Rigidbody2D* rb : bodies_) {
    b2Body* b = rb->Body();
    if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    const b2Vec2& p = b->GetPosition();
    rb->object().SetWorldPoseFromBody({p.x, p.y}, b->GetAngle() * kRadToDeg);
  }
}

// Frozen bodies stay dynamic in Box2D (their contacts survive) but asleep. Something awake that
// touches one wakes its island for a step; putting it back keeps the frozen set still.
void PhysicsSystem::RebuildFreezeSet() {
  freezeDirty_ = false;
  frozen_.clear();
  std::unordered_set<b2Body*> seen;
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->Frozen() || !rb->Body()) continue;
    Frozen f{rb->Body(), {}, 0.0f};
    rb->FrozenPose(f.position, f.angle);
    if (seen.insert(f.body).second) frozen_.push_back(f);
  }
  // Bodies joined to a frozen one (a truck's wheels) would wake it through the joint.
  size_t frozenCount = frozen_.size();
  // The count is fixed beforehand because the loop appends to frozen_. It therefore reaches one
  // joint out: with A frozen, A joined to B and B to C, B is held but C is not.
  for (size_t i = 0; i < frozenCount; ++i)
    for (b2JointEdge* je = frozen_[i].body->GetJointList(); je; je = je->next) {
      b2Body* other = je->other;
      if (other->GetType() != b2_dynamicBody || !seen.insert(other).second) continue;
      other->SetAwake(false);
      frozen_.push_back({other, {other->GetPosition().x, other->GetPosition().y}, other->GetAngle()});
    }
}

void PhysicsSystem::KeepFrozenAsleep() {
  for (const Frozen& f : frozen_) {
    if (!f.body->IsAwake()) continue;
    const b2Vec2& p = f.body->GetPosition();
    if (p.x != f.position.x || p.y != f.position.y || f.body->GetAngle() != f.angle)
      f.body->SetTransform(b2Vec2(f.position.x, f.position.y), f.angle);
    // Putting a body to sleep also zeroes its velocity in Box2D, so nothing gained in the step
    // carries over.
    f.body->SetAwake(false);
  }
}

// ---------------------------------------------------------------- contacts

void PhysicsSystem::OnFixturesTouch(b2Fixture* fa, b2Fixture* fb, int delta) {
  Collider* ca = ColliderOf(fa);
  Collider* cb = ColliderOf(fb);
  if (!ca || !cb || ca == cb) return;
  // Box2D may report the two fixtures in either order; sorting by serial gives the pair one key.
  if (cb->Serial() < ca->Serial()) {
    std::swap(ca, cb);
    std::swap(fa, fb);
  }
  uint64_t key = PairKey(ca->Serial(), cb->Serial());
  Pair& p = pairs_[key];
  auto fill = [](Side& s, Collider* c) {
    s.serial = c->Serial();
    s.colliderObject = &c->object();
    Rigidbody2D* rb = c->AttachedRigidbody();
    // Left empty when the body sits on the collider's own object, which would otherwise get each
    // event twice.
    s.bodyObject = rb && &rb->object() != &c->object() ? ObjectRef(&rb->object()) : ObjectRef();
    s.tag = c->object().Tag();
  };
  fill(p.a, ca);
  fill(p.b, cb);
  // Fixed at the first touch and kept until the exit is reported, so enter and exit are of the
  // same kind.
  if (p.count == 0 && delta > 0 && !p.reported) p.trigger = fa->IsSensor() || fb->IsSensor();
  // Counts touching fixture pairs, not colliders: a polygon resting on the ground with two of its
  // pieces counts 2, and the contact ends only when both have parted.
  p.count = std::max(0, p.count + delta);
  if (!p.inWindow) {
    p.inWindow = true;
    window_.push_back(key);
  }
}

void PhysicsSystem::DeliverContacts() {
  if (window_.empty()) return;
  struct Event {
    Engine::ContactKind kind;
    Side a, b;
  };
  // Decide every transition first: the receivers may change the world, and what they change
  // belongs to the next delivery.
  std::vector<Event> events;
  std::vector<uint64_t> window = std::move(window_);
  window_.clear();
  for (uint64_t key : window) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    Pair& p = it->second;
    p.inWindow = false;
    // Only the net change since the last delivery counts. A touch that began and ended in between
    // gives no event, nor does a reported one that broke and came back, as when a resting collider
    // is rebuilt.
    if (p.count > 0 && !p.reported) {
      p.reported = true;
      events.push_back(
          {p.trigger ? Engine::ContactKind::kTriggerEnter : Engine::ContactKind::kCollisionEnter, p.a, p.b});
    } else if (p.count == 0 && p.reported) {
      p.reported = false;
      events.push_back(
          {p.trigger ? Engine::ContactKind::kTriggerExit : Engine::ContactKind::kCollisionExit, p.a, p.b});
    }
    if (p.count == 0 && !p.reported) pairs_.erase(it);
  }
  auto deliver = [this](Engine::ContactKind kind, const Side& self, const Side& other) {
    Contact contact;
    // Looked up by serial for each event, because an earlier receiver may have destroyed the
    // collider. The pointers are then null, and the tag recorded at the touch is used.
    contact.otherCollider = FindCollider(other.serial);
    contact.otherObject = contact.otherCollider ? other.colliderObject.Get() : nullptr;
    contact.otherTag = contact.otherObject ? contact.otherObject->Tag() : other.tag;
    if (FindCollider(self.serial))
      if (Object* receiver = self.colliderObject.Get())
        receiver->engine().DeliverContact(receiver, kind, contact);
    if (Object* bodyObject = self.bodyObject.Get())
      bodyObject->engine().DeliverContact(bodyObject, kind, contact);
  };
  for (const Event& e : events) {
    deliver(e.kind, e.a, e.b);
    deliver(e.kind, e.b, e.a);
  }
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsSystem::OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask) {
  std::vector<Collider*> out;
  // Written this way round so that NaN is rejected too.
  if (!world_ || !(radius >= 0.0f)) return out;
  Prepare();
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> fixtures;
    bool ReportFixture(b2Fixture* f) override {
      fixtures.push_back(f);
      return true;
    }
  } query;
  b2AABB box;
  box.lowerBound.Set(centre.x - radius, centre.y - radius);
  box.upperBound.Set(centre.x + radius, centre.y + radius);
  // Finds candidates by bounding box only; the exact shape test follows below. Triggers are
  // included, since nothing here filters out sensors.
  world_->QueryAABB(&query, box);
  b2CircleShape disc;
  disc.m_radius = radius;
  b2Transform at(b2Vec2(centre.x, centre.y), b2Rot(0.0f));
  for (b2Fixture* f : query.fixtures) {
    Collider* c = ColliderOf(f);
    if (!c || std::find(out.begin(), out.end(), c) != out.end()) continue;
    int layer = c->object().Layer();
    if (layer < 0 || layer >= kLayerCount || !((layerMask >> layer) & 1u)) continue;
    const b2Shape* shape = f->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child)
      if (b2TestOverlap(&disc, 0, shape, child, at, f->GetBody()->GetTransform())) {
        out.push_back(c);
        break;
      }
  }
  // Creation order makes the result independent of Box2D's internal order, and OverlapCircle
  // returns the oldest match.
  std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->Serial() < b->Serial(); });
  return out;
}

Collider* PhysicsSystem::OverlapCircle(Vec2 centre, float radius, uint32_t layerMask) {
  std::vector<Collider*> all = OverlapCircleAll(centre, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

int PhysicsSystem::FixtureCount() const {
  int n = 0;
  if (!world_) return 0;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

PhysicsSystem* FindPhysicsFor(Component& component) {
  auto* system = component.engine().GetSystem<PhysicsSystem>();
  if (!system)
    component.engine().log().Error(std::string(component.TypeName()) + " on '" + component.object().Path() +
                                   "' has no PhysicsSystem to live in");
  return system;
}

}  // namespace ps
