// Contact delivery: per collider pair, after the step, to the collider's object and its body's.
#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace ps::test {
namespace {

using Contacts = PhysicsTest;

// The drawing ghost: a thick trigger polyline on a dynamic body that physics does not move.
Object* Ghost(Engine& e) {
  Object* g = e.CreateObject("ghost");
  auto* rb = g->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0.0f);
  rb->SetSleepingAllowed(false);
  auto* edge = g->AddComponent<EdgeCollider>();
  edge->SetTrigger(true);
  edge->SetEdgeRadius(0.05f);
  g->AddComponent<ContactLog>();
  return g;
}

struct GhostCase {
  const char* name;
  bool dynamicObstacle;
};

class GhostSees : public Contacts, public ::testing::WithParamInterface<GhostCase> {};

TEST_P(GhostSees, BeginAndEndOncePerPairWhileItsPointsAreRewrittenEveryFrame) {
  Object* ghost = nullptr;
  Object* obstacle = nullptr;
  Load([&](Engine& e) {
    if (GetParam().dynamicObstacle) {
      obstacle = Box(e, {0.0f, 2.0f}, {1.0f, 1.0f}, BodyType::kDynamic, "Wall");
      Rb(obstacle)->SetGravityScale(0.0f);
    } else {
      obstacle = Wall(e, {0.0f, 2.0f}, {1.0f, 1.0f});
    }
    obstacle->AddComponent<ContactLog>();
    ghost = Ghost(e);
  });
  auto* edge = ghost->GetComponent<EdgeCollider>();
  auto* log = ghost->GetComponent<ContactLog>();
  Run(2);
  EXPECT_TRUE(log->entries.empty());

  // Across the obstacle, re-set every frame as the drawing controller does (one end follows the finger).
  for (int i = 0; i < 10; ++i) {
    edge->SetPoints({{-2.0f, 2.0f}, {0.1f * static_cast<float>(i) - 0.3f, 2.1f}});
    Run(1);
  }
  ASSERT_EQ(log->Count("trigger enter", "Wall"), 1);
  EXPECT_EQ(log->Count("trigger exit"), 0);
  EXPECT_EQ(log->entries[0].object, obstacle);
  ASSERT_NE(log->entries[0].collider, nullptr);
  EXPECT_EQ(&log->entries[0].collider->object(), obstacle);
  auto* other = obstacle->GetComponent<ContactLog>();
  ASSERT_EQ(other->Count("trigger enter"), 1);
  EXPECT_EQ(other->entries[0].object, ghost);
  EXPECT_EQ(other->entries[0].tag, "Untagged");

  edge->SetPoints({{-3.0f, 2.0f}, {-2.0f, 2.0f}});
  Run(1);
  EXPECT_EQ(log->Count("trigger exit", "Wall"), 1);
  EXPECT_EQ(other->Count("trigger exit"), 1);
  EXPECT_EQ(log->entries.size(), 2u);
  Vec2 p = obstacle->Position().xy();
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);  // a trigger pushes nothing
  EXPECT_NEAR(p.y, 2.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, GhostSees,
                         ::testing::Values(GhostCase{"StaticWall", false}, GhostCase{"DynamicBox", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, ManyFixturesOnBothSidesMakeOneCollisionPair) {
  Object* stroke = nullptr;
  Load([&](Engine& e) {
    Ground(e)->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f});  // a second collider on the ground object
    stroke = e.CreateObject("stroke");
    stroke->AddComponent<Rigidbody2D>();
    auto* edge = stroke->AddComponent<EdgeCollider>();
    edge->SetEdgeRadius(0.1f);
    edge->SetPoints({{-2.0f, 0.5f}, {-1.0f, 1.5f}, {0.0f, 0.5f}, {1.0f, 1.5f}, {2.0f, 0.5f}});
    stroke->AddComponent<ContactLog>();
  });
  Run(120);
  auto* log = stroke->GetComponent<ContactLog>();
  // Two ground colliders: one begin each, whatever the number of touching pieces.
  EXPECT_EQ(log->Count("collision enter", "Wall"), 2);
  EXPECT_EQ(log->Count("collision exit"), 0);
  EXPECT_EQ(log->Count("trigger enter"), 0);
}

TEST_F(Contacts, DestroyingTheSupportEndsTheContactAndTheBoxFalls) {
  Object* box = nullptr;
  Object* shelf = nullptr;
  Load([&](Engine& e) {
    Ground(e);
    shelf = Box(e, {0.0f, 2.0f}, {2.0f, 0.2f}, BodyType::kStatic, "Shelf");
    box = Box(e, {0.0f, 2.6f}, {0.5f, 0.5f});
    box->AddComponent<ContactLog>();
  });
  Run(90);  // long enough for the box to fall asleep on the shelf
  auto* log = box->GetComponent<ContactLog>();
  ASSERT_EQ(log->Count("collision enter", "Shelf"), 1);
  ASSERT_FALSE(Rb(box)->IsAwake());
  float restY = box->Position().y;

  engine.Destroy(shelf);
  Run(1);  // destroyed at the end of this frame; the end contact is delivered in the next
  Run(1);
  ASSERT_EQ(log->Count("collision exit", "Shelf"), 1);
  const auto& exit = log->entries.back();
  EXPECT_EQ(exit.collider, nullptr);
  EXPECT_EQ(exit.object, nullptr);
  Run(60);
  EXPECT_LT(box->Position().y, restY - 1.5f);
  EXPECT_EQ(log->Count("collision enter", "Wall"), 1);
}

TEST_F(Contacts, DestroyedReceiverHearsNothingAndItsPartnerHearsTheEnd) {
  Object* box = nullptr;
  Object* ground = nullptr;
  Load([&](Engine& e) {
    ground = Ground(e);
    ground->AddComponent<ContactLog>();
    box = Box(e, {0.0f, 0.3f}, {0.5f, 0.5f});
    box->AddComponent<ContactLog>();
  });
  Run(30);
  auto* groundLog = ground->GetComponent<ContactLog>();
  ASSERT_EQ(groundLog->Count("collision enter", "Box"), 1);
  engine.Destroy(box);
  Run(2);
  EXPECT_EQ(groundLog->Count("collision exit", "Box"), 1);
  EXPECT_EQ(groundLog->entries.back().object, nullptr);
}

TEST_F(Contacts, DeliveredToTheColliderObjectAndToTheBodyObjectAbove) {
  Object* cart = nullptr;
  Object* bumper = nullptr;
  Object* ground = nullptr;
  Load([&](Engine& e) {
    ground = Ground(e);
    ground->AddComponent<ContactLog>();
    cart = e.CreateObject("cart");
    cart->SetPosition({0.0f, 1.0f});
    cart->SetTag("Car");
    cart->AddComponent<Rigidbody2D>();
    cart->AddComponent<ContactLog>();
    bumper = e.CreateObject("bumper", cart);
    bumper->SetLocalPosition({0.0f, -0.4f});
    bumper->SetTag("Wheel");
    bumper->AddComponent<CircleCollider>()->SetRadius(0.2f);
    bumper->AddComponent<ContactLog>();
  });
  Run(60);
  for (Object* receiver : {cart, bumper}) {
    auto* log = receiver->GetComponent<ContactLog>();
    ASSERT_EQ(log->Count("collision enter", "Wall"), 1) << receiver->Name();
    EXPECT_EQ(log->entries[0].object, ground);
  }
  auto* groundLog = ground->GetComponent<ContactLog>();
  ASSERT_EQ(groundLog->Count("collision enter"), 1);
  EXPECT_EQ(groundLog->entries[0].tag, "Wheel");  // the collider's own object, not the body's
  EXPECT_EQ(groundLog->entries[0].object, bumper);
  EXPECT_NEAR(cart->Position().y, 0.6f, 0.03f);  // the body came to rest on the child's circle
}

TEST_F(Contacts, UnsimulatedAndInactiveBodiesHaveNoContacts) {
  Object* box = nullptr;
  Object* wall = nullptr;
  Load([&](Engine& e) {
    wall = Wall(e, {0.0f, 0.0f}, {2.0f, 2.0f});
    wall->AddComponent<ContactLog>();
    box = Box(e, {0.0f, 0.0f}, {0.5f, 0.5f});
    Rb(box)->SetGravityScale(0.0f);
    box->AddComponent<ContactLog>();
  });
  Run(2);
  auto* log = box->GetComponent<ContactLog>();
  ASSERT_EQ(log->Count("collision enter"), 1);
  Rb(box)->SetSimulated(false);
  Run(1);
  EXPECT_EQ(log->Count("collision exit"), 1);
  Rb(box)->SetSimulated(true);
  Run(1);
  EXPECT_EQ(log->Count("collision enter"), 2);
  box->SetActive(false);
  box->SetActive(true);  // same frame: off and on again, the pair never really ended
  Run(1);
  box->SetActive(false);
  Run(1);
  // An inactive object's components hear nothing; its partner hears the end.
  EXPECT_EQ(log->Count("collision exit"), 1);
  auto* wallLog = wall->GetComponent<ContactLog>();
  EXPECT_EQ(wallLog->Count("collision enter"), 2);
  EXPECT_EQ(wallLog->Count("collision exit"), 2);
  EXPECT_EQ(physics->OverlapCircle({0.0f, 0.0f}, 0.1f, PhysicsSystem::kAllLayers)->object().Name(), "wall");
}

// Everything Debian's Box2D aborts on inside a callback, done by a receiver: delivery must come
// after the step, and what it ends must be delivered at the next delivery point.
class Meddler : public Component {
  PS_COMPONENT(Meddler)

 public:
  int enters = 0;
  int exits = 0;
  void OnCollisionEnter(const Contact&) override {
    ++enters;
    auto* rb = object().GetComponent<Rigidbody2D>();
    rb->SetBodyType(BodyType::kKinematic);
    object().SetPosition({0.0f, 0.3f});
    object().AddComponent<CircleCollider>()->SetRadius(0.3f);
    rb->SetSimulated(false);
  }
  void OnCollisionExit(const Contact&) override { ++exits; }
};

TEST_F(Contacts, ReceiversMayChangeTheWorldDuringDelivery) {
  Object* box = nullptr;
  Load([&](Engine& e) {
    Ground(e);
    box = Box(e, {0.0f, 1.0f}, {0.5f, 0.5f});
    box->AddComponent<Meddler>();
  });
  Run(60);
  auto* meddler = box->GetComponent<Meddler>();
  EXPECT_EQ(meddler->enters, 1);
  EXPECT_EQ(meddler->exits, 1);  // ended by SetSimulated(false), heard after the next step
  EXPECT_STREQ(Rb(box)->BodyTypeName(), "kinematic");
  EXPECT_FLOAT_EQ(box->Position().y, 0.3f);
}

TEST_F(Contacts, AnObjectKeptAcrossLoadsLivesOnInTheNewWorld) {
  Object* box = nullptr;
  Load([&](Engine& e) {
    Ground(e);
    box = Box(e, {0.0f, 1.0f}, {0.5f, 0.5f});
    box->AddComponent<ContactLog>();
    e.KeepAcrossLoads(box);
  });
  Run(60);
  ASSERT_EQ(box->GetComponent<ContactLog>()->Count("collision enter"), 1);
  engine.LoadCustomSceneNow(2, "u", [&](Engine& e) { Wall(e, {0.0f, -3.5f}, {10.0f, 1.0f}, "Floor"); });
  box->SetPosition({0.0f, -2.0f});
  Run(60);
  EXPECT_NEAR(box->Position().y, -2.75f, 0.02f);
  EXPECT_EQ(box->GetComponent<ContactLog>()->Count("collision enter", "Floor"), 1);
  EXPECT_EQ(physics->FixtureCount(), 2);
}

}  // namespace
}  // namespace ps::test
