// The physics system: one Box2D world per scene, stepped at a fixed 1/60 s, with the game's
// layers, contact delivery after each step and the disc-overlap query used by drawing.
//
// Add it to the engine before scenes are built (`engine.AddSystem<PhysicsSystem>()`); components
// find it with `engine().GetSystem<PhysicsSystem>()`. Units are metres, seconds, radians unless
// a name says degrees. Every call is for the main thread, outside Box2D callbacks (the system
// never runs game code inside them: contacts are recorded and delivered after the step).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace ps {

class Collider;
class Rigidbody2D;
class Joint2D;
class ColliderObject;

class PhysicsSystem : public EngineSystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr int kLayerCount = 32;
  static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

  PhysicsSystem();
  ~PhysicsSystem() override;

  void OnSceneUnloaded() override;
  void OnSceneLoading() override;
  // Runs as many fixed steps as the accumulated time allows (at most Engine::kMaxStepsPerFrame;
  // the rest is dropped). Before each step dirty shapes are rebuilt and pending joints created;
  // after it objects follow their bodies and contacts are delivered.
  void PhysicsPhase(float dt) override;

  Vec2 Gravity() const { return gravity_; }
  void SetGravity(Vec2 gravity);

  // Collision matrix over game layers 0..31; every pair collides by default. At most 16
  // distinct layers can carry colliders in one scene (Box2D has 16 category bits).
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // The colliders whose shapes overlap the disc (triggers included) on layers in `layerMask`
  // (bit n = layer n). OverlapCircle returns the one created first, or null.
  Collider* OverlapCircle(Vec2 centre, float radius, uint32_t layerMask);
  std::vector<Collider*> OverlapCircleAll(Vec2 centre, float radius, uint32_t layerMask);

  // Steps taken since the system was created (tests and benchmarks read it).
  int StepCount() const { return stepCount_; }
  // Number of Box2D fixtures in the world (what the broad phase holds).
  int FixtureCount() const;
  b2World* World() const { return world_.get(); }

  // ---- for the physics components (not game code) ----
  b2Body* GroundBody() const { return ground_; }
  void Register(Collider* c);
  void Unregister(Collider* c);
  void Register(Rigidbody2D* rb);
  void Unregister(Rigidbody2D* rb);
  void Register(Joint2D* j);
  void Unregister(Joint2D* j);
  void MarkDirty(Collider* c);
  void MarkJointDirty(Joint2D* j);
  void MarkMassDirty(Rigidbody2D* rb);
  void MarkFreezeChanged() { freezeDirty_ = true; }
  // Box2D filter bits for an object's layer (allocates a category on first use).
  void FilterFor(int layer, uint16_t& category, uint16_t& mask);
  // Shared holder of colliders on an object without its own Rigidbody2D.
  ColliderObject* ColliderObjectFor(Object* object);
  void ReleaseColliderObject(ColliderObject* holder);
  // Collider by its serial, or null once it is gone.
  Collider* FindCollider(uint64_t serial) const;
  // Wakes the awake-able bodies resting on `body` (not frozen ones): Box2D leaves them asleep
  // when what they rest on is removed or moved by hand.
  static void WakeTouching(b2Body* body);
  // Rebuilds what is dirty now (queries call it so they see shapes added this frame).
  void Prepare();

 private:
  class ContactRecorder;
  friend class ContactRecorder;
  struct Side {
    uint64_t serial = 0;
    ObjectRef colliderObject;
    ObjectRef bodyObject;  // none when the body sits on the collider's own object
    std::string tag;
  };
  struct Pair {
    Side a, b;
    int count = 0;          // touching fixture pairs right now
    bool reported = false;  // a begin was delivered and no end yet
    bool trigger = false;
    bool inWindow = false;
  };

  void CreateWorld();
  void DestroyWorld();
  void Step();
  void SyncPoses();
  void KeepFrozenAsleep();
  void RebuildFreezeSet();
  void DeliverContacts();
  void RefilterAll();
  void OnFixturesTouch(b2Fixture* a, b2Fixture* b, int delta);
  static uint64_t PairKey(uint64_t a, uint64_t b) { return a < b ? (a << 32) ^ b : (b << 32) ^ a; }

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRecorder> recorder_;
  b2Body* ground_ = nullptr;
  Vec2 gravity_{0.0f, -9.81f};
  double accumulator_ = 0.0;
  int stepCount_ = 0;

  uint32_t collide_[kLayerCount];
  int8_t category_[kLayerCount];  // Box2D category index of each layer, -1 while unused
  int categoriesUsed_ = 0;
  bool filtersDirty_ = false;

  std::vector<Rigidbody2D*> bodies_;         // registration order (parents before children)
  std::map<uint64_t, Collider*> colliders_;  // ordered: rebuilds after a scene change stay deterministic
  std::vector<Joint2D*> joints_;
  std::vector<Collider*> dirty_;
  std::vector<Joint2D*> dirtyJoints_;
  std::vector<Rigidbody2D*> massDirty_;
  std::vector<std::unique_ptr<ColliderObject>> colliderObjects_;

  struct Frozen {
    b2Body* body;
    Vec2 position;
    float angle;
  };
  std::vector<Frozen> frozen_;
  bool freezeDirty_ = false;

  std::unordered_map<uint64_t, Pair> pairs_;
  std::vector<uint64_t> window_;  // pairs whose count changed since the last delivery, in order
};

// The engine's physics system for a physics component; logs one error naming the component and
// its object when the engine has none (a fault of the set-up, not of the scene).
PhysicsSystem* FindPhysicsFor(Component& component);

}  // namespace ps
