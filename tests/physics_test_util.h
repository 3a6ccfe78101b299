// Small scene-building helpers for the physics tests: real Box2D, stepped through the Engine.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace ps::test {

// Records every contact its object hears.
class ContactLog : public Component {
  PS_COMPONENT(ContactLog)

 public:
  // The texts are copies, but the collider and object are plain pointers. Don't follow them once
  // the other object may have been destroyed.
  struct Entry {
    std::string kind;
    std::string tag;
    Collider* collider;
    Object* object;
  };
  std::vector<Entry> entries;

  // The four callbacks differ only in the kind text they pass to Add. Count compares that text
  // exactly, so a test must spell it as it is here.
  void OnTriggerEnter(const Contact& c) override { Add("trigger enter", c); }
  void OnTriggerExit(const Contact& c) override { Add("trigger exit", c); }
  void OnCollisionEnter(const Contact& c) override { Add("collision enter", c); }
  void OnCollisionExit(const Contact& c) override { Add("collision exit", c); }

  // An empty tag matches every entry of the kind; otherwise both must be equal.
  int Count(const std::string& kind, const std::string& tag = "") const {
    int n = 0;
    for (const auto& e : entries)
      if (e.kind == kind && (tag.empty() || e.tag == tag)) ++n;
    return n;
  }

 private:
  void Add(const char* kind, const Contact& c) {
    entries.push_back({kind, c.otherTag, c.otherCollider, c.otherObject});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // Must stay declared before physics, whose initialiser calls it: members are built in
  // declaration order.
  Engine engine;
  PhysicsSystem* physics = engine.AddSystem<PhysicsSystem>();

  // The builder has run by the time this returns, so tests can use the object pointers it filled
  // in.
  void Load(const SceneBuilder& build) { engine.LoadCustomSceneNow(1, "t", build); }
  // At the default step, 60 frames make one second.
  void Run(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }

 public:
  // A static wall: a box collider on an object without a body (it gets an implicit static body).
  static Object* Wall(Engine& e, Vec2 centre, Vec2 size, const std::string& tag = "Wall", int layer = 0) {
    Object* o = e.CreateObject("wall");
    o->SetTag(tag);
    o->SetLayer(layer);
    o->SetPosition(Vec3(centre));
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  static Object* Box(Engine& e, Vec2 centre, Vec2 size, BodyType type = BodyType::kDynamic,
                     const std::string& tag = "Box") {
    Object* o = e.CreateObject("box");
    o->SetTag(tag);
    o->SetPosition(Vec3(centre));
    o->AddComponent<Rigidbody2D>()->SetBodyType(type);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  // Centred at -0.5 and 1 high, so its top face lies at y 0. It reaches from x -20 to 20.
  static Object* Ground(Engine& e) { return Wall(e, {0.0f, -0.5f}, {40.0f, 1.0f}, "Wall"); }

  static Rigidbody2D* Rb(Object* o) { return o->GetComponent<Rigidbody2D>(); }
};

}  // namespace ps::test
