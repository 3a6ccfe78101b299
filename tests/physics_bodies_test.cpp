// Bodies: stepping, type switches and the drawing freeze, the stroke being drawn, transforms.
#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace ps::test {
namespace {

using Bodies = PhysicsTest;

struct StepCase {
  float dt;
  int frames;
  int steps;
};

class Steps : public PhysicsTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, FixedStepsPerFrame) {
  Load([](Engine&) {});
  Run(GetParam().frames, GetParam().dt);
  EXPECT_EQ(physics->StepCount(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Steps,
    ::testing::Values(StepCase{1.0f / 60.0f, 600, 600},  // the headless default: one each
                      StepCase{1.0f / 120.0f, 10, 5}, StepCase{1.0f / 30.0f, 10, 20},
                      StepCase{5.0f, 3, 3 * Engine::kMaxStepsPerFrame},  // the rest is dropped
                      StepCase{0.0f, 10, 0}));

TEST_F(Bodies, ObjectsFollowTheirBodiesAndFallUnderGravity) {
  Object* box = nullptr;
  Load([&](Engine& e) { box = Box(e, {0.0f, 10.0f}, {0.5f, 0.5f}); });
  Run(60);
  // One second of free fall from rest with Box2D's semi-implicit Euler: y drops g·h²·n(n+1)/2.
  EXPECT_NEAR(box->Position().y, 10.0f - 9.81f * (60.0f * 61.0f / 2.0f) / 3600.0f, 1e-3f);
  EXPECT_NEAR(Rb(box)->Velocity().y, -9.81f, 1e-3f);
  EXPECT_STREQ(Rb(box)->BodyTypeName(), "dynamic");
}

TEST_F(Bodies, StaticTurnedDynamicFallsAndLands) {
  Object* box = nullptr;
  Load([&](Engine& e) {
    Ground(e);
    box = Box(e, {0.0f, 3.0f}, {0.5f, 0.5f}, BodyType::kStatic);
  });
  Run(30);
  EXPECT_FLOAT_EQ(box->Position().y, 3.0f);
  EXPECT_STREQ(Rb(box)->BodyTypeName(), "static");
  Rb(box)->SetBodyType(BodyType::kDynamic);
  Run(120);
  EXPECT_NEAR(box->Position().y, 0.25f, 0.02f);
  EXPECT_EQ(Rb(box)->BodyType(), BodyType::kDynamic);
}

TEST_F(Bodies, FreezeHoldsTheSetStillAndThawsFromRest) {
  Object* falling = nullptr;
  Object* bottom = nullptr;
  Object* top = nullptr;
  Load([&](Engine& e) {
    Ground(e);
    falling = Box(e, {3.0f, 8.0f}, {0.5f, 0.5f});
    bottom = Box(e, {0.0f, 0.25f}, {1.0f, 0.5f});
    top = Box(e, {0.0f, 0.75f}, {0.5f, 0.5f});
  });
  Run(30);
  ASSERT_LT(Rb(falling)->Velocity().y, -3.0f);
  std::vector<Object*> set{falling, bottom, top};
  std::vector<Vec3> held;
  for (Object* o : set) held.push_back(o->Position());

  // While a stroke is drawn the freeze rule sets the whole set static every frame; a finished
  // stroke drops onto the frozen stack in the middle of it, awake.
  Object* dropped = nullptr;
  for (int frame = 0; frame < 60; ++frame) {
    for (Object* o : set) Rb(o)->SetBodyType(BodyType::kStatic);
    if (frame == 10) {
      dropped = engine.CreateObject("stroke");
      dropped->SetPosition({0.0f, 1.3f});
      dropped->AddComponent<Rigidbody2D>();
      dropped->AddComponent<CircleCollider>()->SetRadius(0.2f);
    }
    Rb(falling)->SetVelocity({5.0f, 5.0f});  // ignored while static
    Run(1);
  }
  for (size_t i = 0; i < set.size(); ++i) {
    EXPECT_EQ(set[i]->Position(), held[i]) << i;
    EXPECT_STREQ(Rb(set[i])->BodyTypeName(), "static");
    EXPECT_EQ(Rb(set[i])->Velocity(), (Vec2{0.0f, 0.0f}));
  }
  // It came to rest on the frozen stack: a box half, a disc radius and Box2D's polygon skin above it.
  EXPECT_NEAR(dropped->Position().y - top->Position().y, 0.25f + 0.2f + 0.005f, 0.01f);

  for (Object* o : set) Rb(o)->SetBodyType(BodyType::kDynamic);
  Run(1);
  // From rest: one step of gravity, not the 5 m/s it had before the freeze.
  EXPECT_NEAR(Rb(falling)->Velocity().y, -9.81f / 60.0f, 1e-3f);
  EXPECT_NEAR(Rb(falling)->Velocity().x, 0.0f, 1e-6f);
  Run(120);
  EXPECT_NEAR(falling->Position().y, 0.25f, 0.02f);
  EXPECT_NEAR(top->Position().y, held[2].y, 0.01f);  // the thawed stack was at rest and stays so
  EXPECT_NEAR(dropped->Position().y - top->Position().y, 0.25f + 0.2f + 0.005f, 0.01f);
}

TEST_F(Bodies, FreezeAlsoHoldsBodiesJoinedToAFrozenOne) {
  Object* chassis = nullptr;
  std::vector<Object*> wheels;
  Load([&](Engine& e) {
    chassis = Box(e, {0.0f, 3.0f}, {2.0f, 0.4f}, BodyType::kDynamic, "Car");
    for (float x : {-1.3f, 1.3f}) {
      Object* w = e.CreateObject("wheel");
      w->SetPosition({x, 2.6f});
      w->AddComponent<Rigidbody2D>();
      w->AddComponent<CircleCollider>()->SetRadius(0.25f);
      w->AddComponent<WheelJoint2D>()->connectedBody = Rb(chassis);
      wheels.push_back(w);
    }
  });
  Run(5);
  Vec3 chassisAt = chassis->Position();
  std::vector<Vec3> wheelsAt{wheels[0]->Position(), wheels[1]->Position()};
  for (int frame = 0; frame < 60; ++frame) {
    Rb(chassis)->SetBodyType(BodyType::kStatic);
    if (frame == 1) Box(engine, {1.3f, 3.5f}, {0.3f, 0.3f});  // lands on a wheel and wakes it
    Run(1);
  }
  EXPECT_EQ(chassis->Position(), chassisAt);
  EXPECT_EQ(wheels[0]->Position(), wheelsAt[0]);
  EXPECT_EQ(wheels[1]->Position(), wheelsAt[1]);
  Rb(chassis)->SetBodyType(BodyType::kDynamic);
  Run(10);
  EXPECT_LT(chassis->Position().y, chassisAt.y - 0.05f);
  EXPECT_LT(wheels[0]->Position().y, wheelsAt[0].y - 0.05f);
}

TEST_F(Bodies, StrokeBeingDrawnBuildsNothingUntilSimulated) {
  Object* stroke = nullptr;
  Load([&](Engine& e) {
    Ground(e);
    stroke = e.CreateObject("stroke");
    stroke->AddComponent<Rigidbody2D>();
    stroke->AddComponent<EdgeCollider>()->SetEdgeRadius(0.1f);
  });
  auto* rb = Rb(stroke);
  auto* edge = stroke->GetComponent<EdgeCollider>();
  rb->SetSimulated(false);
  std::vector<Vec2> points;
  for (int i = 0; i < 40; ++i) {
    points.push_back({-2.0f + 0.1f * static_cast<float>(i), 3.0f});
    edge->SetPoints(points);
    auto* c = stroke->AddComponent<CircleCollider>();
    c->SetOffset(points.back());
    c->SetRadius(0.1f);
    c->SetCoveredByEdge(true);
    Run(1);
  }
  EXPECT_EQ(physics->FixtureCount(), 1);  // the ground only
  EXPECT_EQ(physics->OverlapCircle({0.0f, 3.0f}, 0.05f, PhysicsSystem::kAllLayers), nullptr);
  EXPECT_FLOAT_EQ(stroke->Position().y, 0.0f);

  stroke->SetLayer(8);
  rb->SetSimulated(true);
  Run(1);
  // A straight stroke simplifies to one box and two end discs; the per-point circles are covered.
  EXPECT_EQ(edge->FixtureCount(), 3);
  EXPECT_EQ(stroke->GetComponent<CircleCollider>()->FixtureCount(), 0);
  Collider* hit = physics->OverlapCircle({0.0f, 3.0f}, 0.05f, 1u << 8);
  EXPECT_EQ(hit, edge);
  EXPECT_EQ(physics->OverlapCircle({0.0f, 3.0f}, 0.05f, 1u << 0), nullptr);
  Run(90);
  EXPECT_NEAR(stroke->Position().y, -2.9f, 0.03f);  // rests on the ground: 3 m down, less its radius
  EXPECT_NEAR(rb->Mass(), 3.9f * 0.2f + 2.0f * 3.14159f * 0.01f, 1e-3f);  // density 1 over the covering
}

TEST_F(Bodies, SettingTheTransformMovesTheBody) {
  Object* spikes = nullptr;
  Object* lift = nullptr;
  Object* rider = nullptr;
  Load([&](Engine& e) {
    spikes = Wall(e, {5.0f, 5.0f}, {2.0f, 0.2f}, "GaiXoay");  // implicit static body
    lift = Box(e, {-5.0f, 1.0f}, {2.0f, 0.2f}, BodyType::kKinematic);
    rider = Box(e, {-5.0f, 1.35f}, {0.5f, 0.5f});
  });
  Run(90);  // the rider falls asleep on the lift
  ASSERT_FALSE(Rb(rider)->IsAwake());
  EXPECT_NE(physics->OverlapCircle({5.9f, 5.0f}, 0.05f, PhysicsSystem::kAllLayers), nullptr);
  spikes->SetRotation(90.0f);
  EXPECT_EQ(physics->OverlapCircle({5.9f, 5.0f}, 0.05f, PhysicsSystem::kAllLayers), nullptr);
  EXPECT_NE(physics->OverlapCircle({5.0f, 5.9f}, 0.05f, PhysicsSystem::kAllLayers), nullptr);

  lift->SetPosition({-5.0f, 0.5f});  // the elevator steps down; what rests on it must follow
  Run(30);
  EXPECT_NEAR(rider->Position().y, 0.85f, 0.02f);
  EXPECT_NEAR(Rb(lift)->Position().y, 0.5f, 1e-6f);
}

TEST_F(Bodies, LayersCollideByTheMatrix) {
  Object* through = nullptr;
  Object* stopped = nullptr;
  Load([&](Engine& e) {
    Ground(e);
    through = Box(e, {-1.0f, 1.0f}, {0.5f, 0.5f});
    through->SetLayer(5);
    stopped = Box(e, {1.0f, 1.0f}, {0.5f, 0.5f});
    stopped->SetLayer(6);
  });
  physics->SetLayersCollide(0, 5, false);
  EXPECT_FALSE(physics->LayersCollide(5, 0));
  EXPECT_TRUE(physics->LayersCollide(6, 0));
  Run(60);
  EXPECT_LT(through->Position().y, -1.0f);
  EXPECT_NEAR(stopped->Position().y, 0.25f, 0.02f);
}

TEST_F(Bodies, ASceneLoadStartsAFreshWorld) {
  Load([&](Engine& e) {
    Ground(e);
    Box(e, {0.0f, 1.0f}, {0.5f, 0.5f});
  });
  Run(10);
  EXPECT_EQ(physics->FixtureCount(), 2);
  Object* box = nullptr;
  engine.LoadCustomSceneNow(2, "u", [&](Engine& e) { box = Box(e, {0.0f, 1.0f}, {0.5f, 0.5f}); });
  Run(31);
  EXPECT_EQ(physics->FixtureCount(), 1);
  EXPECT_LT(box->Position().y, 0.0f);  // no ground from the old scene
}

}  // namespace
}  // namespace ps::test
