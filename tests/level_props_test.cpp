// Level props: rotating spikes that stand still while a stroke is drawn, the elevator moved by
// its buttons and the arrow keys, bodies that float up in water, and controls that shrink
// while pressed.
#include <cmath>
#include <sstream>

#include "drawing/temp_draw_line.h"
#include "level/props.h"
#include "platform/physics/rigidbody.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

const char* kGoal = R"({"template": "target", "position": [4, 7], "size": [1, 1]})";

std::string BasicLevel(const std::string& objects, int mode = 1) {
  return R"({"mode": )" + std::to_string(mode) + R"(, "level": 2, "setupStar": [1, 1, 1], "objects": [)" +
         objects + ", " + kGoal + "]}";
}

// ---------------------------------------------------------------------------- spikes

struct SpinCase {
  bool counterClockwise;
  float fps;
};

class SpikesTest : public GameTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SpikesTest, SpikesTurnFiftyDegreesASecondExceptWhileAStrokeIsDrawn) {
  const SpinCase& c = GetParam();
  const float dt = 1.0f / c.fps;
  const float perFrame = (c.counterClockwise ? 50.0f : -50.0f) * dt;
  Boot();
  OpenLevel(BasicLevel(R"({"template": "spikes", "name": "Spikes", "position": [0, 3], "radius": 0.6,
                            "counterClockwise": )" +
                       std::string(c.counterClockwise ? "true" : "false") + "}"));
  Object* spikes = Find("Spikes");
  ASSERT_NE(spikes, nullptr);
  Step(1, dt);
  for (int i = 0; i < static_cast<int>(c.fps); ++i) {
    float before = spikes->Rotation();
    Step(1, dt);
    ASSERT_NEAR(spikes->Rotation() - before, perFrame, 1e-3f) << "frame " << i;
  }

  // A stroke drawn well away from the spikes: not one frame turns while it is in progress.
  auto* draw = Get<TempDrawLine>("Draw Line");
  float held = spikes->Rotation();
  Press({-3, -4});
  Step(1, dt);
  ASSERT_TRUE(draw->line);
  for (int i = 0; i < 30; ++i) {
    Move({-3.0f + 0.1f * static_cast<float>(i), -4.0f});
    Step(1, dt);
    // Only the body's own rounding of the pose may show (radians to degrees and back).
    ASSERT_NEAR(spikes->Rotation(), held, 1e-4f) << "while drawing, frame " << i;
  }
  Release();
  Step(1, dt);  // the stroke ends before the spikes' frame update: they turn again at once
  EXPECT_NEAR(spikes->Rotation() - held, perFrame, 1e-3f);
  Step(1, dt);
  EXPECT_NEAR(spikes->Rotation() - held, 2.0f * perFrame, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Table, SpikesTest,
                         ::testing::Values(SpinCase{true, 60.0f}, SpinCase{false, 60.0f},
                                           SpinCase{true, 30.0f}, SpinCase{false, 144.0f}),
                         [](const auto& info) {
                           return std::string(info.param.counterClockwise ? "CounterClockwise"
                                                                          : "Clockwise") +
                                  std::to_string(static_cast<int>(info.param.fps)) + "fps";
                         });

// ---------------------------------------------------------------------------- elevator

class ElevatorTest : public GameTest {
 protected:
  // A platform at (0, -2) between stops `up` units above and 3 units below.
  void OpenElevator(float up = 3.0f) {
    Boot();
    std::ostringstream s;
    s << R"({"template": "elevator", "position": [0, -2], "size": [2, 0.3], "up": [0, )" << -2.0f + up
      << R"(], "down": [0, -5]})";
    OpenLevel(BasicLevel(s.str()));
    platform = Find("Platform");
    top = Find("Elevator Top");
    ASSERT_TRUE(platform && top);
    Step();
  }
  void HoldFor(float seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

  Object* platform = nullptr;
  Object* top = nullptr;
};

TEST_F(ElevatorTest, TheUpButtonHeldTenSecondsRisesTwoUnits) {
  OpenElevator(3.0f);
  Press_("ButtonUp");
  HoldFor(10.0f);
  EXPECT_NEAR(platform->Position().y, 0.0f, 1e-4f);
  EXPECT_EQ(platform->Position().x, 0.0f);
  EXPECT_EQ(platform->Position().z, 0.0f);
  Release();
  Step(30);
  EXPECT_NEAR(platform->Position().y, 0.0f, 1e-4f) << "it stops with the button";
}

TEST_F(ElevatorTest, ThePlatformLandsExactlyOnTheStopAndStaysThere) {
  OpenElevator(1.5f);
  Press_("ButtonUp");
  HoldFor(10.0f);
  EXPECT_EQ(platform->Position(), top->Position());
  HoldFor(2.0f);
  EXPECT_EQ(platform->Position(), top->Position());
}

TEST_F(ElevatorTest, ButtonAndKeyTogetherMoveTwiceAsFast) {
  OpenElevator(3.0f);
  Press_("ButtonUp");
  KeyDown(Key::kUp);
  HoldFor(1.0f);
  EXPECT_NEAR(platform->Position().y, -2.0f + 0.4f, 1e-4f);
  KeyUp(Key::kUp);
  HoldFor(1.0f);
  EXPECT_NEAR(platform->Position().y, -2.0f + 0.6f, 1e-4f) << "the button alone: 0.2 a second";
}

// Each move starts where the one before it left the platform: up then down, every frame.
struct OpposedCase {
  const char* name;
  const char* button;  // null: keys only
  std::vector<Key> keys;
};

class ElevatorOpposedTest : public ElevatorTest, public ::testing::WithParamInterface<OpposedCase> {};

TEST_P(ElevatorOpposedTest, UpAndDownTogetherMakeNoHeadway) {
  const OpposedCase& c = GetParam();
  OpenElevator(3.0f);
  if (c.button) Press_(c.button);
  for (Key k : c.keys) KeyDown(k);
  for (int i = 0; i < 120; ++i) {
    Step();
    ASSERT_NEAR(platform->Position().y, -2.0f, 1e-5f) << "frame " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ElevatorOpposedTest,
                         ::testing::Values(OpposedCase{"ButtonUpKeyDown", "ButtonUp", {Key::kDown}},
                                           OpposedCase{"ButtonDownKeyUp", "ButtonDown", {Key::kUp}},
                                           OpposedCase{"BothKeys", nullptr, {Key::kUp, Key::kDown}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Controls with EffectsUpDown (every HUD button) shrink to 80 % while pressed.
TEST_F(ElevatorTest, PressingAControlTwiceReturnsItExactlyToItsRestSize) {
  OpenElevator();
  Object* button = Find("ButtonUp");
  const Vec3 rest = button->LocalScale();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Press_("ButtonUp");
    Step();
    EXPECT_EQ(button->LocalScale(), (Vec3{0.8f * rest.x, 0.8f * rest.y, 0.0f}));
    Release();
    Step();
    EXPECT_EQ(button->LocalScale(), (Vec3{rest.x, rest.y, 0.0f}));
  }
}

TEST(EffectsUpDownTest, PressEffectsNeverCompound) {
  Engine engine;
  Object* control = engine.CreateObject("Control");
  control->SetLocalScale({1.3f, 0.7f, 1.0f});
  auto* effect = control->AddComponent<EffectsUpDown>();
  engine.Frame(kFrame);
  for (int round = 0; round < 3; ++round) {
    effect->DownEffects();
    effect->DownEffects();  // a second press before the release
    EXPECT_EQ(control->LocalScale(), (Vec3{0.8f * 1.3f, 0.8f * 0.7f, 0.0f}));
    effect->UpEffects();
    EXPECT_EQ(control->LocalScale(), (Vec3{1.3f, 0.7f, 0.0f}));
  }
}

// ---------------------------------------------------------------------------- floating

class FloatTest : public GameTest {
 protected:
  // A water level with one finished stroke-like body that floats, and room to draw below it.
  void OpenWater() {
    Boot();
    OpenLevel(BasicLevel(R"({"name": "Float", "tag": "Line", "layer": 8, "position": [0, 0],
                             "body": {"type": "dynamic", "gravityScale": 0},
                             "shape": {"type": "box", "size": [1, 0.2]},
                             "components": [{"type": "LineInsideWater"}]})",
                         3),
              111);
    floater = Get<LineInsideWater>("Float");
    body = Find("Float")->GetComponent<Rigidbody2D>();
    ASSERT_TRUE(floater && body);
  }
  void ExpectRisingAt(float speed) {
    EXPECT_FLOAT_EQ(floater->speed, speed);
    EXPECT_EQ(body->Velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->Velocity().y, speed);
  }

  LineInsideWater* floater = nullptr;
  Rigidbody2D* body = nullptr;
};

TEST_F(FloatTest, TheRisingSpeedEasesTowardTwoUnitsASecond) {
  OpenWater();
  // 2 (1 - (59/60)^n) after n frames.
  Step(60);
  EXPECT_NEAR(floater->speed, 1.2704f, 1e-3f);
  EXPECT_EQ(body->Velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(body->Velocity().y, floater->speed);
  Step(60);
  EXPECT_NEAR(floater->speed, 1.7338f, 1e-3f);
  // A push from the side is taken back in the next frame: the body only rises.
  body->SetVelocity({3.0f, -1.0f});
  float s = floater->speed;
  Step();
  ExpectRisingAt(s + (2.0f - s) * kFrame);
}

TEST_F(FloatTest, AFrozenBodyKeepsItsSpeedAndResumesAtIt) {
  OpenWater();
  Step(30);
  Press({-3, -6});  // another stroke: every finished stroke is frozen while it is drawn
  Step();           // the freeze starts in the frame after the press
  const float kept = floater->speed;
  Step();
  ASSERT_EQ(body->BodyType(), BodyType::kStatic);
  EXPECT_EQ(floater->speed, kept);
  for (int i = 0; i < 180; ++i) {
    Move({-3.0f + 0.02f * static_cast<float>(i), -6.0f});
    Step();
    ASSERT_EQ(floater->speed, kept) << "frame " << i;
  }
  Release();
  Step();  // the freeze lifts in the frame after the release
  EXPECT_EQ(floater->speed, kept);
  Step();
  ASSERT_EQ(body->BodyType(), BodyType::kDynamic);
  ExpectRisingAt(kept + (2.0f - kept) * kFrame);
}

TEST_F(FloatTest, AFrameLongerThanASecondSetsTheFullSpeedAtOnce) {
  OpenWater();
  Step(10);
  Step(1, 1.5f);
  ExpectRisingAt(2.0f);
}

}  // namespace
}  // namespace ps::testing
