// The space car: velocity, steering angle, animation and wheel turn from the joystick, the
// coast after a release, and the idle cycle of three animations.
#include <cmath>
#include <optional>

#include "level/ui_control.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"
#include "platform/ui/joystick.h"
#include "tests/game_fixture.h"
#include "vehicles/gravity_car.h"

namespace ps::testing {
namespace {

std::string SpaceLevel(const std::string& carName) {
  return R"({"mode": 4, "level": 1, "setupStar": [1, 1, 1], "objects": [
    {"template": "spaceCar", "name": ")" +
         carName + R"(", "position": [0, 0]},
    {"template": "target", "position": [4, 7], "size": [1.5, 1.5]}]})";
}

// The angular distance between two rotations about the screen axis, 0..180 degrees.
float AngleBetween(float a, float b) {
  return std::fabs(std::remainder(a - b, 360.0f));
}

class SpaceCarTest : public GameTest {
 protected:
  void OpenSpace(const std::string& name) {
    Boot();
    OpenLevel(SpaceLevel(name), 131);
    car = Get<GravityCar>(name);
    ASSERT_NE(car, nullptr);
    stick = Get<Joystick>("Joystick");
    body = car->rb.Get();
    anim = car->skeletonAnim.Get();
    front = car->forwardWheel.Get();
    back = car->backWheel.Get();
    ASSERT_TRUE(stick && body && anim && front && back);
    Step(2);
  }
  Vec2 Expected(Vec2 d) { return d * (car->speed * E().DeltaTime()); }

  GravityCar* car = nullptr;
  Joystick* stick = nullptr;
  Rigidbody2D* body = nullptr;
  SkeletonAnimation* anim = nullptr;
  Object* front = nullptr;
  Object* back = nullptr;
};

struct StickCase {
  const char* name;
  const char* car;
  std::optional<Vec2> before;  // held for a second first
  Vec2 d;
  float goc;
  const char* animation;   // null: unchanged from the frame before
  std::optional<float> w;  // the wheels' aim; none: the wheels keep their rotation
};

class SpaceCarStickTest : public SpaceCarTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(SpaceCarStickTest, VelocityAngleAnimationAndWheelsFollowTheJoystick) {
  const StickCase& c = GetParam();
  OpenSpace(c.car);
  if (c.before) {
    stick->SetScriptedDirection(*c.before);
    Step(60);
  }
  std::string animBefore = anim->AnimationName();
  float wheelsBefore = front->Rotation();

  stick->SetScriptedDirection(c.d);
  Step();
  EXPECT_NEAR(car->goc, c.goc, 0.01f);
  Vec2 v = body->Velocity();
  EXPECT_FLOAT_EQ(v.x, Expected(c.d).x);
  EXPECT_FLOAT_EQ(v.y, Expected(c.d).y);
  EXPECT_EQ(anim->AnimationName(), c.animation ? std::string(c.animation) : animBefore);
  EXPECT_EQ(car->countAnim, 1);
  // Both wheels take the forward wheel's new rotation.
  EXPECT_EQ(back->Rotation(), front->Rotation());
  if (!c.w) {
    EXPECT_EQ(front->Rotation(), wheelsBefore);
    return;
  }
  // One frame turns the wheels part of the way (factor 10 x 1/60), then they settle on w.
  float gapBefore = AngleBetween(wheelsBefore, *c.w);
  float gapNow = AngleBetween(front->Rotation(), *c.w);
  EXPECT_LT(gapNow, gapBefore);
  EXPECT_GT(gapNow, 0.5f * gapBefore);
  Step(90);
  EXPECT_LT(AngleBetween(front->Rotation(), *c.w), 0.5f);
  EXPECT_EQ(back->Rotation(), front->Rotation());
}

const float kDiagonal = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Table, SpaceCarStickTest,
    ::testing::Values(
        StickCase{"CarRightFullRight", "CarRight", std::nullopt, {1, 0}, 180.0f, "Forward", -180.0f},
        StickCase{"CarLeftFullLeft", "CarLeft", std::nullopt, {-1, 0}, 180.0f, "Forward", 180.0f},
        StickCase{"CarLeftFullRight", "CarLeft", Vec2{-1, 0}, {1, 0}, 0.0f, "Backward", 0.0f},
        // From a car aimed at a half turn, so that the new aim is a real change.
        StickCase{"CarRightLeftDown",
                  "CarRight",
                  Vec2{1, 0},
                  {-kDiagonal, -kDiagonal},
                  40.514f,
                  "Backward",
                  40.514f},
        StickCase{
            "CarLeftLeftUp", "CarLeft", std::nullopt, {-kDiagonal, kDiagonal}, 139.486f, "Forward", 139.486f},
        StickCase{
            "StraightUpAfterFlyingRight", "CarRight", Vec2{1, 0}, {0, 1}, -57.29578f, nullptr, std::nullopt},
        StickCase{"StraightDownAfterFlyingLeft",
                  "CarLeft",
                  Vec2{-1, 0},
                  {0, -1},
                  57.29578f,
                  nullptr,
                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpaceCarTest, ReleasingTheJoystickLetsTheCarCoast) {
  OpenSpace("CarRight");
  body->SetLinearDrag(0.0f);  // nothing but the car's own code could change its motion
  stick->SetScriptedDirection(Vec2{0.6f, 0.8f});
  Step(20);
  Vec2 flying = body->Velocity();
  ASSERT_GT(flying.Length(), 1.0f);
  stick->SetScriptedDirection(std::nullopt);  // the finger is off the stick: direction (0, 0)
  ASSERT_EQ(stick->Direction(), Vec2{});
  for (int frame = 0; frame < 60; ++frame) {
    Step();
    ASSERT_EQ(body->Velocity(), flying) << "frame " << frame;
  }
}

TEST_F(SpaceCarTest, TheSceneDragSlowsACoastingCarWithoutStoppingIt) {
  OpenSpace("CarRight");
  stick->SetScriptedDirection(Vec2{1, 0});
  Step(20);
  float flying = body->Velocity().x;
  stick->SetScriptedDirection(std::nullopt);
  Step();
  float next = body->Velocity().x;
  EXPECT_LT(next, flying);
  EXPECT_GT(next, 0.95f * flying);
  EXPECT_EQ(body->Velocity().y, 0.0f);
}

// The idle clip shown from a release on: (name, game time it began).
struct IdleCase {
  const char* name;
  bool stampAtRelease;  // the scene binds NotMove to the release
  std::vector<std::string> clips;
};

class SpaceCarIdleTest : public SpaceCarTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(SpaceCarIdleTest, IdleAnimationsCycleTwoAndThreeAfterTheFirst) {
  const IdleCase& c = GetParam();
  OpenSpace("CarRight");
  stick->SetScriptedDirection(Vec2{0.5f, 0});
  Step(static_cast<int>(6.0f / kFrame));  // longer than an idle clip, with no stamp meanwhile
  ASSERT_EQ(anim->AnimationName(), "Forward");
  stick->SetScriptedDirection(std::nullopt);
  if (c.stampAtRelease) {
    Get<UIControl>("MainUI")->NotMove();
    EXPECT_EQ(car->countTime, E().Time());
  }
  float released = E().Time();
  std::vector<std::pair<std::string, float>> clips;
  for (int i = 0; i < static_cast<int>(17.0f / kFrame); ++i) {
    Step();
    if (anim->AnimationName() == "Forward") continue;
    if (clips.empty() || clips.back().first != anim->AnimationName())
      clips.push_back({anim->AnimationName(), E().Time()});
  }
  ASSERT_EQ(clips.size(), c.clips.size());
  for (size_t i = 0; i < clips.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(clips[i].first, c.clips[i]);
    EXPECT_NEAR(clips[i].second, released + 5.0f * static_cast<float>(i), 6 * kFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpaceCarIdleTest,
    ::testing::Values(IdleCase{"StampedByNotMove", true, {"Idle 1", "Idle 2", "Idle 3", "Idle 2"}},
                      IdleCase{"NoStamp", false, {"Idle 2", "Idle 3", "Idle 2", "Idle 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ps::testing
