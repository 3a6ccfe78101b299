// Joints: the truck's wheel motors, its brake, hinges for pendulums and see-saws.
#include <gtest/gtest.h>

#include "physics_test_util.h"

namespace ps::test {
namespace {

using Joints = PhysicsTest;

// Load callbacks fill this in and the tests keep it afterwards. It holds plain pointers to objects
// created in the engine; wheels has the left one first.
struct Truck {
  Object* chassis = nullptr;
  std::vector<Object*> wheels;
};

// The wheels start just touching the ground, with centre and radius both 0.2, and the chassis
// underside is at 0.6 - 0.15 = 0.45. The motors are switched on but given no speed here; a test
// does that with SetMotor.
Truck BuildTruck(Engine& e, float x) {
  Truck t;
  t.chassis = PhysicsTest::Box(e, {x, 0.6f}, {1.6f, 0.3f}, BodyType::kDynamic, "Car");
  for (float dx : {-0.6f, 0.6f}) {
    Object* w = e.CreateObject("wheel");
    w->SetTag("Wheel");
    w->SetPosition({x + dx, 0.2f});
    w->AddComponent<Rigidbody2D>();
    w->AddComponent<CircleCollider>()->SetRadius(0.2f);
    // The joint sits on the wheel and points to the chassis, so motor commands go to each wheel.
    auto* joint = w->AddComponent<WheelJoint2D>();
    joint->connectedBody = PhysicsTest::Rb(t.chassis);
    joint->useMotor = true;
    t.wheels.push_back(w);
  }
  return t;
}

TEST_F(Joints, WheelMotorTurnsTheWheelsAndDrivesTheTruck) {
  Truck truck;
  Load([&](Engine& e) {
    Ground(e);
    truck = BuildTruck(e, 0.0f);
  });
  // Half a second lets the suspension settle before the start position is taken.
  Run(30);
  float startX = truck.chassis->Position().x;
  float startY = truck.chassis->Position().y;
  EXPECT_GT(startY, 0.45f);  // the suspension holds the chassis up
  for (Object* w : truck.wheels) {
    auto* joint = w->GetComponent<WheelJoint2D>();
    EXPECT_TRUE(joint->Active());
    joint->SetMotor({-10.0f, 20.0f});  // clockwise: rolls to the right
    EXPECT_FLOAT_EQ(joint->Motor().motorSpeed, -10.0f);
  }
  Run(120);
  for (Object* w : truck.wheels) {
    // The chassis hardly turns, so the wheel's own spin and its speed relative to the chassis come
    // out alike.
    EXPECT_NEAR(Rb(w)->AngularVelocity(), -10.0f, 0.5f);
    EXPECT_NEAR(w->GetComponent<WheelJoint2D>()->JointSpeed(), -10.0f, 0.5f);
  }
  // 10 rad/s on wheels of radius 0.2 is 2 m/s.
  EXPECT_NEAR(Rb(truck.chassis)->Velocity().x, 2.0f, 0.2f);
  // At 2 m/s the 2 s run would cover 4 m; the lower bound leaves room for speeding up.
  EXPECT_GT(truck.chassis->Position().x, startX + 2.5f);
  EXPECT_NEAR(truck.chassis->Position().y, startY, 0.05f);
}

TEST_F(Joints, MotorWrittenWhileFrozenWaitsForTheThaw) {
  Truck truck;
  Load([&](Engine& e) {
    Ground(e);
    truck = BuildTruck(e, 0.0f);
  });
  Run(60);
  Vec3 at = truck.chassis->Position();
  for (int frame = 0; frame < 30; ++frame) {
    Rb(truck.chassis)->SetBodyType(BodyType::kStatic);
    // Nothing sets the motor again after the thaw, so the drive checked at the end can only come
    // from the values written during the freeze.
    for (Object* w : truck.wheels) w->GetComponent<WheelJoint2D>()->SetMotor({-10.0f, 20.0f});
    Run(1);
  }
  EXPECT_EQ(truck.chassis->Position(), at);
  Rb(truck.chassis)->SetBodyType(BodyType::kDynamic);
  Run(60);
  EXPECT_GT(truck.chassis->Position().x, at.x + 0.5f);
}

TEST_F(Joints, TargetJointHoldsWhileEnabledAndReleasesWhenDisabled) {
  Object* box = nullptr;
  Load([&](Engine& e) {
    Ground(e);
    box = Box(e, {0.0f, 3.0f}, {0.5f, 0.5f});
    // The brake starts disabled to let the box fall first: 10 frames bring it to about -1.6 m/s.
    box->AddComponent<TargetJoint2D>()->SetEnabled(false);
  });
  Run(10);
  ASSERT_LT(Rb(box)->Velocity().y, -1.0f);
  auto* brake = box->GetComponent<TargetJoint2D>();
  brake->SetEnabled(true);
  Run(1);
  ASSERT_TRUE(brake->Active());
  float heldY = box->Position().y;
  // The target is the box's place when the brake comes on, not where it was loaded. It has fallen
  // about 0.15 m by then, which the 0.05 tolerance tells apart.
  EXPECT_NEAR(brake->Target().y, heldY, 0.05f);
  Run(60);
  EXPECT_NEAR(box->Position().y, heldY, 0.01f);
  EXPECT_NEAR(Rb(box)->Velocity().y, 0.0f, 0.01f);

  brake->SetEnabled(false);
  EXPECT_FALSE(brake->Active());
  Run(60);
  EXPECT_NEAR(box->Position().y, 0.25f, 0.02f);
}

TEST_F(Joints, HingeSwingsAPendulumAndLimitsASeeSaw) {
  Object* bob = nullptr;
  Object* plank = nullptr;
  Load([&](Engine& e) {
    bob = Box(e, {1.0f, 5.0f}, {0.2f, 0.2f}, BodyType::kDynamic, "ConLac");
    bob->AddComponent<HingeJoint2D>()->anchor = {-1.0f, 0.0f};  // pinned to the world at (0, 5)
    plank = Box(e, {5.0f, 1.0f}, {3.0f, 0.1f}, BodyType::kDynamic, "BapBenh");
    auto* hinge = plank->AddComponent<HingeJoint2D>();
    hinge->useLimits = true;
    hinge->lowerAngle = -20.0f;
    hinge->upperAngle = 20.0f;
    // The weight is 1.4 to the right of the plank's centre, within its half length of 1.5. It
    // pushes that end down, which is a clockwise, negative turn, so the plank stops at the lower
    // limit.
    Box(e, {6.4f, 1.5f}, {0.3f, 0.3f});  // a weight on the plank's right end
  });
  Run(30);
  // The bob swings down on a 1 m arm about the pin.
  EXPECT_NEAR(Distance(bob->Position().xy(), {0.0f, 5.0f}), 1.0f, 0.01f);
  EXPECT_LT(bob->Position().y, 4.5f);
  Run(90);
  EXPECT_NEAR(plank->GetComponent<HingeJoint2D>()->JointAngle(), -20.0f, 1.0f);
  // The plank turns about its own centre, so its position stays put while it tilts.
  EXPECT_NEAR(plank->Position().x, 5.0f, 0.01f);
  EXPECT_NEAR(plank->Position().y, 1.0f, 0.01f);
}

// Box2D destroys a body's joints along with the body, so the wheel's joint component must let go
// of its joint before the chassis body goes, or it would hold a dangling pointer.
TEST_F(Joints, DestroyingAConnectedBodyDestroysTheJointFirst) {
  Truck truck;
  Load([&](Engine& e) {
    Ground(e);
    truck = BuildTruck(e, 0.0f);
  });
  Run(10);
  engine.Destroy(truck.chassis);
  // Destroy takes effect at the end of a frame, so the joints are checked after that frame and one
  // more.
  Run(2);
  for (Object* w : truck.wheels) EXPECT_FALSE(w->GetComponent<WheelJoint2D>()->Active());
  Run(30);
  EXPECT_NEAR(truck.wheels[0]->Position().y, 0.2f, 0.02f);  // the wheels stay, on the ground
}

}  // namespace
}  // namespace ps::test
