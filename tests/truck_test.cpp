// The truck on the ground: facing by name, the velocity push and its tilt limit, the wheel
// motors one frame late, wheel contacts and the brake, and the idle animation cycle.
#include <cmath>
#include <sstream>

#include "level/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/joints.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"
#include "tests/game_fixture.h"
#include "vehicles/car_control.h"

namespace ps::testing {
namespace {

constexpr float kWheelDrop = 0.56f;  // truck centre to the bottom of its wheels

struct Ground {
  float slopeDegrees = 0.0f;
  bool valleyUnderFrontWheel = false;  // two floor pieces meeting in a shallow V under the front wheel
};

// A basic level holding one truck standing on a floor.
std::string TruckLevel(const std::string& name, Ground ground = {}) {
  std::ostringstream s;
  const float a = ground.slopeDegrees;
  // The floor's top face passes through (0, -7.5); the truck stands on it, tilted with it.
  Vec2 floorCentre = Vec2{0, -7.5f} + Rotate({0, -0.5f}, a);
  // Dropped from a little above the ground so that no wheel starts inside it.
  Vec2 truck = Vec2{0, -7.5f} + Rotate({0, kWheelDrop + 0.12f}, a);
  s << R"({"mode": 1, "level": 6, "setupStar": [1, 1, 1], "objects": [)";
  if (ground.valleyUnderFrontWheel) {
    // "Wheel Front" sits at x = +0.55 on both trucks; each piece falls 2 degrees toward it, so
    // the wheel rests in the V touching both.
    const Vec2 valley{0.55f, -7.5f};
    for (float side : {-1.0f, 1.0f}) {
      Vec2 c = valley + Rotate({3.0f * side, -0.5f}, 2.0f * side);
      s << R"({"name": "Floor )" << (side < 0 ? "A" : "B") << R"(", "tag": "Wall", "layer": 9, "position": [)"
        << c.x << ", " << c.y << R"(], "rotation": )" << 2.0f * side
        << R"(, "shape": {"type": "box", "size": [6, 1]}},)";
    }
  } else {
    s << R"({"name": "Floor", "tag": "Wall", "layer": 9, "position": [)" << floorCentre.x << ", "
      << floorCentre.y << R"(], "rotation": )" << a << R"(, "shape": {"type": "box", "size": [11, 1]}},)";
  }
  s << R"({"template": "truck", "name": ")" << name << R"(", "position": [)" << truck.x << ", " << truck.y
    << R"(], "rotation": )" << a << "},";
  s << R"({"template": "target", "position": [4, 6], "size": [1, 1]}]})";
  return s.str();
}

class TruckTest : public GameTest {
 protected:
  void OpenTruck(const std::string& name, Ground ground = {}) {
    Boot();
    OpenLevel(TruckLevel(name, ground), 6);
    car = Get<CarControl>(name);
    ASSERT_NE(car, nullptr);
    hud = Get<UIControl>("MainUI");
    body = car->rb2D.Get();
    anim = car->skeletonAnim.Get();
    backLoop = Get<AudioSource>("Truck_back_loop");
    Object* truck = Find(name);
    front = truck->FindChild("Wheel Front")->GetComponent<WheelJoint2D>();
    back = truck->FindChild("Wheel Back")->GetComponent<WheelJoint2D>();
    frontWheel = truck->FindChild("Wheel Front")->GetComponent<Wheel>();
    ASSERT_TRUE(body && anim && backLoop && front && back && frontWheel && hud);
    Step(90);  // settle on the wheels
  }
  Vec2 Push(float sign) { return {sign * car->moveSpeed * E().DeltaTime(), 0.0f}; }
  float MotorDrive() const { return car->moveSpeed * frontWheel->speed; }
  bool BrakeOn() const { return car->targetJoint->Enabled(); }
  // The clips shown frame by frame, as (name, game time it began).
  std::vector<std::pair<std::string, float>> RecordClips(float seconds) {
    std::vector<std::pair<std::string, float>> clips;
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      Step();
      if (clips.empty() || clips.back().first != anim->AnimationName())
        clips.push_back({anim->AnimationName(), E().Time()});
    }
    return clips;
  }

  CarControl* car = nullptr;
  UIControl* hud = nullptr;
  Rigidbody2D* body = nullptr;
  SkeletonAnimation* anim = nullptr;
  AudioSource* backLoop = nullptr;
  WheelJoint2D* front = nullptr;
  WheelJoint2D* back = nullptr;
  Wheel* frontWheel = nullptr;
};

TEST_F(TruckTest, HoldingLeftOnCarLeftDrivesForwardOnFlatGround) {
  OpenTruck("CarLeft");
  ASSERT_EQ(car->countToON, 2) << "both wheels rest on the floor";
  EXPECT_TRUE(BrakeOn());

  Press_("ButtonLeft");
  Step();
  EXPECT_TRUE(hud->moveLeft);
  EXPECT_EQ(anim->AnimationName(), "Forward");
  EXPECT_FALSE(backLoop->Enabled());
  EXPECT_FALSE(backLoop->IsPlaying());
  EXPECT_FALSE(BrakeOn());
  Vec2 v = body->Velocity();
  EXPECT_FLOAT_EQ(v.x, Push(-1).x);
  EXPECT_EQ(v.y, 0.0f);
  // The wheels write last frame's motor: still standing in the frame the button went down.
  EXPECT_EQ(front->Motor().motorSpeed, 0.0f);
  EXPECT_EQ(back->Motor().motorSpeed, 0.0f);

  // Two seconds on flat ground: the truck keeps both wheels down, so every frame is pushed.
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    SCOPED_TRACE(frame);
    ASSERT_EQ(car->countToON, 2);
    EXPECT_FLOAT_EQ(body->Velocity().x, Push(-1).x);
    EXPECT_EQ(body->Velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(front->Motor().motorSpeed, -MotorDrive());
    EXPECT_FLOAT_EQ(back->Motor().motorSpeed, -MotorDrive());
  }
  EXPECT_EQ(anim->AnimationName(), "Forward");
  EXPECT_LT(Find("CarLeft")->Position().x, -0.5f) << "the truck went left";
}

// Driven from the arrow keys: MoveWithKeyboard writes the same flags as the buttons, after
// Move, so the drive shows from the frame after the key went down.
struct FacingCase {
  const char* truck;
  bool left, right;
  const char* animation;
  bool reversing;
  float pushSign;
};

class TruckFacingTest : public TruckTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(TruckFacingTest, AnimationSoundPushAndMotorsFollowTheFacingTable) {
  const FacingCase& c = GetParam();
  OpenTruck(c.truck);
  if (c.left) KeyDown(Key::kLeft);
  if (c.right) KeyDown(Key::kRight);
  Step();
  EXPECT_EQ(hud->moveLeft, c.left);
  EXPECT_EQ(hud->moveRight, c.right);
  Step();
  EXPECT_EQ(anim->AnimationName(), c.animation);
  EXPECT_EQ(backLoop->Enabled(), c.reversing);
  EXPECT_EQ(backLoop->IsPlaying(), c.reversing);
  Vec2 v = body->Velocity();
  EXPECT_FLOAT_EQ(v.x, Push(c.pushSign).x);
  EXPECT_EQ(v.y, 0.0f);
  // Moving right wins the motors too when both flags are set.
  float motor = c.right ? MotorDrive() : -MotorDrive();
  EXPECT_FLOAT_EQ(front->Motor().motorSpeed, motor);
  EXPECT_FLOAT_EQ(back->Motor().motorSpeed, motor);

  if (c.left) KeyUp(Key::kLeft);
  if (c.right) KeyUp(Key::kRight);
  Step(2);
  EXPECT_FALSE(hud->moveLeft || hud->moveRight);
  EXPECT_FALSE(backLoop->Enabled()) << "standing switches the reversing sound off";
  EXPECT_EQ(front->Motor().motorSpeed, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TruckFacingTest,
    ::testing::Values(FacingCase{"CarLeft", true, false, "Forward", false, -1},
                      FacingCase{"CarLeft", false, true, "Backward", true, +1},
                      FacingCase{"CarRight", true, false, "Backward", true, -1},
                      FacingCase{"CarRight", false, true, "Forward", false, +1},
                      FacingCase{"CarLeft", true, true, "Backward", true, +1},  // right wins
                      FacingCase{"CarRight", true, true, "Forward", false, +1}),
    [](const auto& info) {
      const FacingCase& c = info.param;
      return std::string(c.truck) + (c.left && c.right ? "Both" : c.left ? "Left" : "Right");
    });

// A truck tilted down toward where it drives by more than about 2.3 degrees gets no push;
// level ground, gentle tilts and uphill are pushed.
struct TiltCase {
  const char* name;
  float slopeDegrees;  // counter-clockwise: the left end lower
  bool left;
  bool pushed;
};

class TruckTiltTest : public TruckTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(TruckTiltTest, PushStopsPastTheTiltLimitWhileMotorsStillTurn) {
  const TiltCase& c = GetParam();
  OpenTruck("CarLeft", {.slopeDegrees = c.slopeDegrees});
  ASSERT_EQ(car->countToON, 2);
  float expectedZ = std::sin(c.slopeDegrees * 0.5f * kDegToRad);
  ASSERT_NEAR(car->zRotation, expectedZ, 0.004f) << "the truck stands tilted with the slope";

  if (c.left)
    hud->MoveLeft();
  else
    hud->MoveRight();
  float sign = c.left ? -1.0f : 1.0f;
  // The truck rocks on its springs as it sets off, so each frame is judged by the tilt that
  // frame's Move saw; the slope alone decides the first one.
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    SCOPED_TRACE(frame);
    bool allowed = (c.left ? car->zRotation <= 0.02f : car->zRotation >= -0.02f) && car->countToON >= 2;
    if (frame == 0) {
      EXPECT_EQ(allowed, c.pushed);
    }
    Vec2 v = body->Velocity();
    if (allowed) {
      EXPECT_FLOAT_EQ(v.x, Push(sign).x);
      EXPECT_EQ(v.y, 0.0f);
    } else {
      EXPECT_NE(v, Push(sign));
      if (frame > 0) {
        EXPECT_LT(v.y, 0.0f) << "gravity and the motors take it down the slope";
      }
    }
    if (frame > 0) {
      EXPECT_FLOAT_EQ(front->Motor().motorSpeed, sign * MotorDrive());
    }
  }
  EXPECT_NE(front->JointSpeed(), 0.0f) << "the wheels turn";
}

INSTANTIATE_TEST_SUITE_P(Table, TruckTiltTest,
                         ::testing::Values(TiltCase{"LeftOnLevelGround", 0.0f, true, true},
                                           TiltCase{"LeftSlightlyDownhill", 1.5f, true, true},
                                           TiltCase{"LeftDownhill", 5.0f, true, false},
                                           TiltCase{"LeftUphill", -5.0f, true, true},
                                           TiltCase{"RightDownhill", -5.0f, false, false},
                                           TiltCase{"RightUphill", 5.0f, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every wheel contact counts, whatever it touches; the brake holds only with exactly two.
class TruckContactsTest : public TruckTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TruckContactsTest, ContactsCountPerColliderAndTheBrakeHoldsOnlyAtTwo) {
  const bool valley = GetParam();
  const int contacts = valley ? 3 : 2;
  OpenTruck("CarRight", {.valleyUnderFrontWheel = valley});
  EXPECT_EQ(car->countToON, contacts);
  EXPECT_EQ(BrakeOn(), contacts == 2);
  EXPECT_EQ(car->targetJoint->Active(), contacts == 2);
  // Driving releases the brake whatever the count; standing again decides afresh.
  hud->MoveRight();
  Step(3);
  EXPECT_FALSE(BrakeOn());
  hud->NotMove();
  Step(30);
  EXPECT_EQ(BrakeOn(), car->countToON == 2) << car->countToON << " contacts after the drive";
}

INSTANTIATE_TEST_SUITE_P(Table, TruckContactsTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FrontWheelInAValley" : "OneFloor"; });

void ExpectCycle(const std::vector<std::pair<std::string, float>>& clips,
                 const std::vector<std::string>& names, float start) {
  ASSERT_EQ(clips.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(clips[i].first, names[i]);
    // Each idle clip lasts 5 s; a change of clip lags its timer by a frame or two.
    EXPECT_NEAR(clips[i].second, start + 5.0f * static_cast<float>(i), 6 * kFrame);
  }
}

TEST_F(TruckTest, StandingAfterReleasingAButtonCyclesIdleOneToFourThenTwo) {
  OpenTruck("CarLeft");
  Press_("ButtonLeft");
  Step(60);
  ASSERT_EQ(anim->AnimationName(), "Forward");
  Release();
  Step();
  float released = E().Time();
  EXPECT_EQ(car->countTime, released) << "NotMove stamps the truck's idle timer";
  EXPECT_EQ(car->countAnim, 1);
  EXPECT_EQ(anim->AnimationName(), "Idle 1");
  auto clips = RecordClips(24.0f);
  ExpectCycle(clips, {"Idle 1", "Idle 2", "Idle 3", "Idle 4", "Idle 2"}, released);
}

TEST_F(TruckTest, ReleasingAnArrowKeyLongAfterTheLastStampStartsAtIdleTwo) {
  OpenTruck("CarLeft");
  float stamp = car->countTime;
  KeyDown(Key::kLeft);
  Step(static_cast<int>(6.0f / kFrame));
  ASSERT_EQ(anim->AnimationName(), "Forward");
  ASSERT_EQ(car->countTime, stamp) << "driving stamps nothing";
  KeyUp(Key::kLeft);
  Step();  // the key's release clears the flag after Move: still a driving frame
  float released = E().Time();
  Step();
  EXPECT_EQ(car->countAnim, 2) << "more than 5 s since the last stamp: idle 1 is skipped";
  auto clips = RecordClips(12.0f);
  ASSERT_FALSE(clips.empty());
  EXPECT_EQ(clips.front().first, "Idle 2");
  EXPECT_NEAR(clips.front().second, released + 2 * kFrame, 2 * kFrame);
  for (const auto& [name, at] : clips) EXPECT_NE(name, "Idle 1") << "at " << at;
}

}  // namespace
}  // namespace ps::testing
