// Tutorials: hints that go at the first touch, tutorial objects that go with the win, the
// stored completion, the demonstration hand, and the S / R switch of the interface.
#include "level/tutorial.h"

#include <cmath>
#include <sstream>

#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"
#include "tests/game_fixture.h"
#include "vehicles/gravity_car.h"

namespace ps::testing {
namespace {

// Basic level 1 with a tutorial: "Hint Arrow" goes at the first touch, "Guide" with the win.
// With `boxInGoal` the box rests inside the goal, so the level wins by itself.
std::string TutorialLevel(bool boxInGoal) {
  std::ostringstream s;
  // The floor's top is at -8 + 0.5 = -7.5 and the box's underside at -7.1 - 0.4 = -7.5, so the box
  // starts at rest. At x = 3 it stands within the target's 2 by 2 area; at x = -3 it is 6 units
  // away and stays out.
  s << R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
    {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8], "shape": {"type": "box", "size": [11, 1]}},
    {"template": "box", "position": [)"
    << (boxInGoal ? 3.0f : -3.0f) << R"(, -7.1], "size": [0.8, 0.8]},
    {"template": "target", "position": [3, -6.8], "size": [2, 2]},
    {"name": "Hint Arrow", "position": [0, 2], "shape": {"type": "box", "size": [1, 0.2]}, "layer": 5},
    {"name": "Guide", "position": [0, 3], "shape": {"type": "box", "size": [1, 0.2]}, "layer": 5},
    {"name": "Tutorial", "components": [{"type": "Tutorial",
      "fields": {"tuto": ["Hint Arrow"], "noOFF": ["Guide"], "win": "MainUI/Win Panel"}}]}]})";
  return s.str();
}

class TutorialTest : public GameTest {
 protected:
  // Press and release get a frame of their own, so the level sees a complete touch when this
  // returns.
  void Touch() {
    Press({-4, 4});
    Step();
    Release();
    Step();
  }
  // False for an object that is gone as well as for an inactive one. Tests that need the object to
  // be gone compare Find with nullptr instead.
  bool Shown(const char* name) {
    Object* o = Find(name);
    return o && o->ActiveInHierarchy();
  }
};

// Follows one level through three stages: both objects shown, the hint gone after a touch, then
// the guide gone after the win. The key must stay 0 through the touch, since touching is not
// completing.
TEST_F(TutorialTest, FirstPlayHintsGoAtTheFirstTouchAndTheRestWithTheWin) {
  Boot();
  OpenLevel(TutorialLevel(true));
  Step(10);
  EXPECT_TRUE(Shown("Hint Arrow"));
  EXPECT_TRUE(Shown("Guide"));
  Touch();
  EXPECT_EQ(Find("Hint Arrow"), nullptr);
  EXPECT_TRUE(Shown("Guide")) << "tutorial objects outlive touches";
  EXPECT_EQ(Pref("Tutorial1"), 0);

  Object* win = Find("Win Panel");
  int frames = 0;
  // The counter stops the loop after 600 frames, so a level that does not win fails at the
  // assertion below instead of hanging the run.
  while (!win->ActiveSelf() && frames++ < 600) {
    Step();
    // This also runs after the step that opens the panel, so the guide must survive that frame; it
    // goes in the next one.
    ASSERT_TRUE(Shown("Guide")) << "until the win panel opens";
  }
  ASSERT_TRUE(win->ActiveSelf()) << "the box in the goal wins the level";
  // The panel is open but the tutorial has not reacted yet. The single step that follows must
  // write the key, log the line and remove the guide together.
  EXPECT_FALSE(E().log().Contains("Tat tutorial"));
  Step();
  EXPECT_EQ(Pref("Tutorial1"), 5);
  EXPECT_TRUE(E().log().Contains("Tat tutorial"));
  EXPECT_EQ(Find("Guide"), nullptr);
  // It repeats every frame while the panel stays open, to the same effect.
  Step(3);
  EXPECT_EQ(Pref("Tutorial1"), 5);
  // One line from the first step after the win and three from the steps above make at least 4.
  EXPECT_GE(E().log().Count("Tat tutorial"), 4);
}

class TutorialStoredTest : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialStoredTest, ACompletedTutorialNeverShows) {
  const int stored = GetParam();
  Boot({{"Tutorial1", stored}});
  // The box starts outside the goal, so no win can write the key during the test and hide a wrong
  // reaction to the stored value.
  OpenLevel(TutorialLevel(false));
  Step();
  // Whatever is not 0 counts as completed, not just the 5 that a win writes: 3 and -1 must
  // suppress the tutorial as well.
  bool completed = stored != 0;
  EXPECT_EQ(Shown("Hint Arrow"), !completed);
  EXPECT_EQ(Shown("Guide"), !completed);
  if (completed) {
    EXPECT_EQ(Find("Hint Arrow"), nullptr);
    EXPECT_EQ(Find("Guide"), nullptr);
  }
  Step(30);
  // The stored value has to come through unchanged, so -1 stays -1 and is not turned into 5 or 0.
  EXPECT_EQ(Pref("Tutorial1"), stored) << "only a win writes the key";
}

// GoogleTest does not accept a minus sign in a parameter name, so -1 becomes "StoredMinus1" while
// 5 becomes "Stored5".
INSTANTIATE_TEST_SUITE_P(Table, TutorialStoredTest, ::testing::Values(0, 5, 3, -1), [](const auto& info) {
  int v = info.param;
  return v < 0 ? "StoredMinus" + std::to_string(-v) : "Stored" + std::to_string(v);
});

// Leaving before the win keeps the key at 0: the next visit shows the whole tutorial again.
class TutorialLeaveTest : public TutorialTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialLeaveTest, LeavingBeforeTheWinShowsTheTutorialAgain) {
  const bool viaHome = GetParam();
  Boot();
  OpenLevel(TutorialLevel(false));
  Step(5);
  Touch();
  // The touch must really have removed the hint; otherwise finding it after the return would prove
  // nothing.
  ASSERT_EQ(Find("Hint Arrow"), nullptr);
  // Two ways out: through the settings to the home scene and back into scene 1, or a reset that
  // loads the level again in place. Both must end in scene 1 with the hint restored.
  if (viaHome) {
    Click("ButtonSetting");
    Click("ButtonHome");
    Step(3);
    ASSERT_EQ(E().ActiveSceneName(), "Home");
    OpenScene(1);
  } else {
    Click("ButtonReset");
    Step(30);
  }
  ASSERT_EQ(E().ActiveSceneIndex(), 1);
  Step();
  EXPECT_EQ(Pref("Tutorial1"), 0);
  EXPECT_TRUE(Shown("Hint Arrow"));
  EXPECT_TRUE(Shown("Guide"));
}

INSTANTIATE_TEST_SUITE_P(Table, TutorialLeaveTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Home" : "Retry"; });

// ---------------------------------------------------------------------------- the hand

class TutorialDrawTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Boot();
    // The hand starts at (5, 5), away from the path, so finding it on W1 later shows that it was
    // placed there. Both legs, W1 to W2 and W2 to W3, are 1 unit long.
    OpenLevel(R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
      {"template": "target", "position": [4, 7], "size": [1, 1]},
      {"name": "Hand Path", "components": [{"type": "TutorialDraw", "fields": {"speed": 1.9}}], "children": [
        {"name": "Hand", "position": [5, 5]},
        {"name": "W1", "position": [-1, 0]}, {"name": "W2", "position": [0, 0]}, {"name": "W3", "position": [0, 1]}]}]})");
    draw = Get<TutorialDraw>("Hand Path");
    hand = Find("Hand");
    for (const char* w : {"W1", "W2", "W3"}) waypoints.push_back(Find(w)->Position());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use both
    // pointers unchecked.
    ASSERT_TRUE(draw && hand);
  }
  // The comparison is exact on purpose of the frame counts: a hand that stopped just short of a
  // waypoint or ran past it would give -1.
  int AtWaypoint() const {
    for (size_t i = 0; i < waypoints.size(); ++i)
      if (hand->Position() == waypoints[i]) return static_cast<int>(i);
    return -1;
  }

  TutorialDraw* draw = nullptr;
  Object* hand = nullptr;
  std::vector<Vec3> waypoints;
};

TEST_F(TutorialDrawTest, TheHandTracesTheWaypointsHidesForASecondAndStartsAgain) {
  Step();
  EXPECT_EQ(hand->Position(), waypoints[0]) << "placed on the first waypoint at the start call";
  EXPECT_EQ(draw->location, 1) << "already there: it turns to the next one";

  const float step = 1.9f * kFrame;
  // At 60 frames per second a step is about 0.0317 units and 1 / 0.0317 = 31.6, so the 32nd step
  // arrives and 31 frames lie between. As 31.6 is far from a whole number, rounding cannot shift
  // the arrival by a frame.
  const int between = static_cast<int>(std::ceil(1.0f / step)) - 1;  // frames short of a waypoint 1 unit on
  // Frame by frame, where the hand stands: a waypoint's index, -1 between them, -2 hidden.
  std::vector<int> where;
  Vec3 last = hand->Position();
  for (int i = 0; i < 400; ++i) {
    Step();
    if (!hand->ActiveSelf()) {
      where.push_back(-2);
      continue;
    }
    Vec3 p = hand->Position();
    // The frame after hiding is exempt, because the hand jumps from W3 back to W1, about 1.41
    // units. In other frames it may move one step at most, with a small allowance for rounding.
    if (where.empty() || where.back() != -2) {
      EXPECT_LE(Distance(p.xy(), last.xy()), step * 1.0001f) << "frame " << i;
    }
    EXPECT_EQ(p.z, 0.0f);
    last = p;
    where.push_back(AtWaypoint());
  }
  // Compress into runs: (place, frames).
  std::vector<std::pair<int, int>> runs;
  // For example, the frames -1, -1, 1, 1, -1 become (-1, 2), (1, 2), (-1, 1).
  for (int w : where) {
    if (runs.empty() || runs.back().first != w)
      runs.push_back({w, 1});
    else
      ++runs.back().second;
  }
  // The checks below index up to runs[9], so a shorter list must end the test here. The ten runs
  // take about 190 of the 400 frames.
  ASSERT_GE(runs.size(), 10u);
  // Toward W2 (1 unit), one frame standing on it, toward W3, then hidden for a second.
  EXPECT_EQ(runs[0].first, -1);
  EXPECT_EQ(runs[0].second, between);
  EXPECT_EQ(runs[1], (std::pair<int, int>{1, 2})) << "arrive, turn: then set off";
  EXPECT_EQ(runs[2].first, -1);
  // One frame here against two on W2: the frame after the arrival hides the hand instead of
  // turning it to a next waypoint.
  EXPECT_EQ(runs[3], (std::pair<int, int>{2, 1})) << "arrives on the last one";
  EXPECT_EQ(runs[4].first, -2);
  EXPECT_NEAR(runs[4].second, 60, 2) << "hidden for one second";
  // Back on the first waypoint, shown, and off again along the same path.
  EXPECT_EQ(runs[5], (std::pair<int, int>{0, 2})) << "reappears, turns: then sets off";
  EXPECT_EQ(runs[6].first, -1);
  EXPECT_EQ(runs[6].second, between);
  EXPECT_EQ(runs[7], (std::pair<int, int>{1, 2}));
  EXPECT_EQ(runs[8].first, -1);
  EXPECT_EQ(runs[9], (std::pair<int, int>{2, 1}));
}

// ---------------------------------------------------------------------------- S and R

std::string SpaceLevel() {
  return R"({"mode": 4, "level": 1, "setupStar": [1, 1, 1], "objects": [
    {"template": "spaceCar", "name": "CarRight", "position": [0, 0]},
    {"template": "target", "position": [4, 7], "size": [1.5, 1.5]}]})";
}

class UIoffTest : public TutorialTest {
 protected:
  // The keys go down together before one step, so the code under test sees them in the same frame.
  // The second step sees them released, which lets a later call press them anew.
  void Keys(std::initializer_list<Key> keys) {
    for (Key k : keys) KeyDown(k);
    Step();
    for (Key k : keys) KeyUp(k);
    Step();
  }
};

TEST_F(UIoffTest, SHidesTheInterfaceAndHandsTheCarToTheStandByJoystick) {
  Boot();
  OpenLevel(SpaceLevel(), 131);
  Step();
  EXPECT_FALSE(Shown("Temp Fixed Joystick")) << "stand-by until S";
  Keys({Key::kS});
  EXPECT_FALSE(Shown("Top Bar"));
  EXPECT_FALSE(Shown("Joystick"));
  EXPECT_TRUE(Shown("Temp Fixed Joystick"));
  // The car takes the first active joystick afresh every frame.
  auto* car = Get<GravityCar>("CarRight");
  // The scripted direction stands in for a finger on the stick. An upward speed after one step
  // then shows that the car really steers by the stand-by joystick.
  Get<Joystick>("Temp Fixed Joystick")->SetScriptedDirection(Vec2{0, 1});
  Step();
  EXPECT_EQ(car->joy, Get<Joystick>("Temp Fixed Joystick"));
  EXPECT_GT(car->rb.Get()->Velocity().y, 0.0f);
  Keys({Key::kR});
  EXPECT_TRUE(Shown("Top Bar"));
  EXPECT_TRUE(Shown("Joystick"));
  EXPECT_FALSE(Shown("Temp Fixed Joystick"));
  // The car must let go of the stand-by joystick once that is hidden, and return to the normal
  // one.
  EXPECT_EQ(car->joy, Get<Joystick>("Joystick"));
}

TEST_F(UIoffTest, SAndRInOneFrameLeaveTheInterfaceShown) {
  Boot();
  OpenLevel(SpaceLevel(), 131);
  Step();
  // With both keys in one frame the outcome has to be that of R, whichever state S would have
  // left.
  Keys({Key::kS, Key::kR});
  EXPECT_TRUE(Shown("Top Bar"));
  EXPECT_TRUE(Shown("Joystick"));
  EXPECT_FALSE(Shown("Temp Fixed Joystick"));
}

TEST_F(UIoffTest, SWithNothingTaggedChangesNothing) {
  Boot();
  OpenLevel(SpaceLevel(), 131);
  // S finds the interface by this tag, so retagging the objects leaves it nothing to hide although
  // they are still in the scene.
  for (Object* o : E().FindAllWithTag("uiOFF")) o->SetTag("Untagged");
  Step();
  Keys({Key::kS});
  EXPECT_TRUE(Shown("Top Bar"));
  EXPECT_TRUE(Shown("Joystick"));
  EXPECT_FALSE(Shown("Temp Fixed Joystick")) << "the stand-by joystick is switched once per interface object";
}

TEST_F(UIoffTest, WithoutAStandByJoystickSAndROnlySwitchTheInterface) {
  Boot();
  OpenLevel(R"({"mode": 1, "level": 6, "setupStar": [1, 1, 1], "objects": [
    {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8], "shape": {"type": "box", "size": [11, 1]}},
    {"template": "truck", "name": "CarLeft", "position": [0, -6.9]},
    {"template": "target", "position": [4, 7], "size": [1, 1]}]})",
            6);
  Step();
  // This is the premise of the test: the scene has no stand-by joystick, and S and R must still
  // work without one.
  ASSERT_EQ(Find("Temp Fixed Joystick"), nullptr);
  Keys({Key::kS});
  for (const char* name : {"Top Bar", "ButtonLeft", "ButtonRight"}) EXPECT_FALSE(Shown(name)) << name;
  // The car is no part of the interface, so S must leave it visible.
  EXPECT_TRUE(Shown("CarLeft"));
  Keys({Key::kR});
  for (const char* name : {"Top Bar", "ButtonLeft", "ButtonRight"}) EXPECT_TRUE(Shown(name)) << name;
}

}  // namespace
}  // namespace ps::testing
