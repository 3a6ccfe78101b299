// The pen cursor: the selected pen's picture at the drawing point while a stroke is drawn,
// the plainer cursor that ignores the pause, and the turning effect.
#include <cmath>
#include <map>
#include <optional>

#include "drawing/pen_sprite.h"
#include "drawing/temp_draw_line.h"
#include "level/ui_control.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// A wall block in the middle of the field and a plain cursor beside the level's pen cursor.
const char* kCursorLevel = R"({"mode": 1, "level": 4, "setupStar": [1, 1, 1], "objects": [
  {"name": "Block", "tag": "Wall", "layer": 9, "position": [0, 0], "shape": {"type": "box", "size": [2, 2]}},
  {"name": "Plain Cursor", "components": [{"type": "TempPenSprite"}],
   "children": [{"name": "Plain Picture", "active": false}]},
  {"template": "target", "position": [4, 7], "size": [1, 1]}]})";

// OpenCursorLevel has to run first in a test: the pointers below are null until it has booted the
// game and loaded the level, and the helpers use them without a check.
class PenCursorTest : public GameTest {
 protected:
  // The prefs go to Boot, so a stored pen is in place before the level loads. The Step at the end
  // runs one frame, and the first checks of a test see the cursor after an update.
  void OpenCursorLevel(std::map<std::string, int> prefs = {}) {
    Boot(prefs);
    OpenLevel(kCursorLevel, 4);
    cursor = Find("Pen Cursor");
    pen = Get<PenSprite>("Pen Cursor");
    draw = Get<TempDrawLine>("Draw Line");
    hud = Get<UIControl>("MainUI");
    plain = Find("Plain Picture");
    ASSERT_TRUE(cursor && pen && draw && hud && plain);
    Step();
  }
  // The pen pictures shown, by pen number.
  std::vector<int> ShownPens() const {
    // A child's index under the cursor is its pen number. Comparing the result with a one-element
    // list also proves that no second picture is left on.
    std::vector<int> shown;
    for (size_t k = 0; k < cursor->ChildCount(); ++k)
      if (cursor->Child(k)->ActiveSelf()) shown.push_back(static_cast<int>(k));
    return shown;
  }
  // The wanted world point is matched to within 0.001, but the drawing point mousePos must be
  // matched exactly, so a cursor that worked out its own slightly different point would fail.
  void ExpectCursorAt(Vec2 world) {
    EXPECT_NEAR(cursor->Position().x, world.x, 1e-3f);
    EXPECT_NEAR(cursor->Position().y, world.y, 1e-3f);
    EXPECT_EQ(cursor->Position().z, -10.0f);
    EXPECT_EQ(cursor->Position().xy(), draw->mousePos);
  }

  Object* cursor = nullptr;
  PenSprite* pen = nullptr;
  TempDrawLine* draw = nullptr;
  UIControl* hud = nullptr;
  Object* plain = nullptr;
};

// An empty stored means that the "Pen" key is left out of the prefs, which is a different case
// from storing 0.
struct PenCase {
  std::optional<int> stored;
  int shown;
};

class PenChoiceTest : public PenCursorTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenChoiceTest, TheStoredPensPictureShowsWhileAStrokeIsDrawnAndHidesOnRelease) {
  const PenCase& c = GetParam();
  std::map<std::string, int> prefs;
  if (c.stored) prefs["Pen"] = *c.stored;
  OpenCursorLevel(prefs);
  // The picture is already chosen before the first press; only its showing waits for a stroke.
  EXPECT_EQ(pen->penSprite.Get(), cursor->Child(static_cast<size_t>(c.shown)));
  EXPECT_TRUE(ShownPens().empty());

  Press({-3, -4});
  Step();
  EXPECT_EQ(ShownPens(), std::vector<int>{c.shown});
  ExpectCursorAt({-3, -4});
  for (int i = 1; i <= 10; ++i) {
    // The path runs down and to the right and ends at (-3 + 1.5, -4 - 1) = (-1.5, -5). It stays
    // below the block, which covers -1 to 1 on both axes, so nothing interrupts the stroke.
    Vec2 p{-3.0f + 0.15f * static_cast<float>(i), -4.0f - 0.1f * static_cast<float>(i)};
    Move(p);
    Step();
    ExpectCursorAt(p);
    EXPECT_EQ(ShownPens(), std::vector<int>{c.shown});
  }
  Release();
  Step();
  EXPECT_TRUE(ShownPens().empty());
  ExpectCursorAt({-1.5f, -5.0f});  // it rests hidden where the stroke ended
}

// Stored 9 and -2 end on picture 0, just as a missing key does, while 0, 3 and 5 show their own
// pictures.
INSTANTIATE_TEST_SUITE_P(Table, PenChoiceTest,
                         ::testing::Values(PenCase{3, 3}, PenCase{std::nullopt, 0}, PenCase{5, 5},
                                           PenCase{0, 0}, PenCase{9, 0}, PenCase{-2, 0}),
                         [](const auto& info) {
                           // GoogleTest allows no minus sign in a test name, so it is spelled out:
                           // -2 becomes PenMinus2.
                           const auto& s = info.param.stored;
                           return !s       ? std::string("NeverSet")
                                  : *s < 0 ? "Pen" + std::string("Minus") + std::to_string(-*s)
                                           : "Pen" + std::to_string(*s);
                         });

TEST_F(PenCursorTest, APressOverAnObstacleShowsNoCursorUntilTheStrokeBeginsWhereTheFingerIsFree) {
  OpenCursorLevel({{"Pen", 3}});
  // The block's top edge is at y = 1, so the presses at 0.2 and 0.8 are over it and 1.6 is clear
  // of it by 0.6.
  Press({0, 0.2f});
  Step();
  EXPECT_FALSE(draw->line);
  EXPECT_TRUE(ShownPens().empty());
  ExpectCursorAt({0, 0.2f});  // it follows the drawing point hidden
  Move({0, 0.8f});
  Step();
  EXPECT_TRUE(ShownPens().empty()) << "still over the block";
  Move({0, 1.6f});
  Step();
  ASSERT_TRUE(draw->line) << "free of the block: the stroke begins here";
  EXPECT_EQ(ShownPens(), std::vector<int>{3});
  ExpectCursorAt({0, 1.6f});
  Release();
  Step();
}

TEST_F(PenCursorTest, PausingDuringAStrokeHidesThePenButNotThePlainCursor) {
  OpenCursorLevel({{"Pen", 3}});
  Press({-3, -4});
  Step();
  ASSERT_TRUE(draw->line);
  // Plain Picture is inactive in the level data, so finding it active here shows that the stroke
  // switched it on.
  EXPECT_TRUE(plain->ActiveSelf());
  hud->PauseDrawLine();
  Step();
  EXPECT_TRUE(draw->line) << "the stroke waits out the pause";
  EXPECT_TRUE(ShownPens().empty());
  EXPECT_TRUE(plain->ActiveSelf());
  hud->ResumeDrawLine();  // the pause ends 0.1 s later
  // At 60 frames a second these 3 frames last 0.05 s, still within the 0.1 s delay; the 5 after
  // them bring the total to about 0.13 s, past it.
  Step(3);
  EXPECT_TRUE(ShownPens().empty());
  Step(5);
  EXPECT_EQ(ShownPens(), std::vector<int>{3});
  Release();
  Step();
  EXPECT_TRUE(ShownPens().empty());
  EXPECT_FALSE(plain->ActiveSelf());
}

TEST_F(PenCursorTest, WithTwoFingersTheCursorStaysWhereTheDrawingPointStopped) {
  OpenCursorLevel({{"Pen", 3}});
  Press({-3, -4});
  Step();
  Move({-2, -4});
  Step();
  ExpectCursorAt({-2, -4});
  // With two touches the pointer goes on moving, as far as (-0.8, -5), but the drawing point and
  // the cursor must both stay at (-2, -4).
  SetTouches(2);
  for (int i = 0; i < 5; ++i) {
    Move({-2.0f + 0.3f * static_cast<float>(i), -5.0f});
    Step();
    ExpectCursorAt({-2, -4});
    EXPECT_EQ(ShownPens(), std::vector<int>{3}) << "the stroke is still in progress";
  }
  // From here the pointer counts again, and the cursor goes straight to its new place.
  SetTouches(-1);
  Move({-1, -3});
  Step();
  ExpectCursorAt({-1, -3});
  Release();
  Step();
}

// These tests need no level: a bare Engine with one object is enough, as EffectsPen works without
// the drawing controller.
class EffectsPenTest : public ::testing::TestWithParam<float> {};

TEST_P(EffectsPenTest, AFullTurnTakesThirtySixSecondsAtAnyFrameRate) {
  const float fps = GetParam();
  Engine engine;
  Object* o = engine.CreateObject("Turning Pen");
  // Starting at 15 degrees shows that the effect adds to the rotation it finds. The checks also
  // rely on Rotation() not wrapping, since the last one expects about 375.
  o->SetLocalRotation(15.0f);
  o->AddComponent<EffectsPen>();
  // Frames whose durations add up to `seconds`.
  auto run = [&](float seconds) {
    // Rounding keeps a product that falls just under a whole number from losing a frame. 9 s is 72
    // frames at 8 fps and 1296 at 144.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * fps)); ++i) engine.Frame(1.0f / fps);
  };
  run(9.0f);
  EXPECT_NEAR(o->Rotation() - 15.0f, 90.0f, 0.05f) << "a quarter turn in 9 s";
  run(9.0f);
  EXPECT_NEAR(o->Rotation() - 15.0f, 180.0f, 0.05f);
  run(18.0f);
  EXPECT_NEAR(o->Rotation() - 15.0f, 360.0f, 0.1f) << "a full turn in 36 s";
}

INSTANTIATE_TEST_SUITE_P(Table, EffectsPenTest, ::testing::Values(8.0f, 30.0f, 60.0f, 144.0f),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param)) + "Fps";
                         });

}  // namespace
}  // namespace ps::testing
