// The goal's countdown and the win sequence, frame by frame in game time: the goal's hold is
// driven directly (entry and exit of the delivered object), or by the object itself falling in.
#include <functional>
#include <string>
#include <vector>

#include "drawing/line.h"
#include "drawing/temp_draw_line.h"
#include "level/basic_mode_gc.h"
#include "level/target.h"
#include "level/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text_label.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// The delivered box rests on a shelf far from the goal unless a test drops it in.
constexpr const char* kGoalLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11, 1]}},
  {"name": "Shelf", "tag": "Wall", "layer": 9, "position": [-3.5, 4], "shape": {"type": "box", "size": [3, 0.4]}},
  {"template": "box", "position": [-3.5, 4.7], "size": [0.8, 0.8]},
  {"template": "target", "position": [3, -7.5], "size": [2.4, 1.6]}]})";

constexpr float kSlack = 1e-4f;

class WinTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Boot();
    OpenLevel(kGoalLevel, 3);
    Step(2);
    gc = Get<BasicModeGC>("MainUI");
    target = Get<Target>("Target");
    label = E().FindPath("MainUI/Countdown")->GetComponent<TextLabel>();
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(target, nullptr);
  }
  // What the delivered object's entry does: the hold begins now.
  void Enter() {
    target->beginCountTime = true;
    target->timeLine = E().Time();
  }
  void Exit() { target->beginCountTime = false; }
  // "Countdown", "Firework" under the effects; "Music Ingame", "Music Win" under the music.
  AudioSource* Sound(const std::string& name) {
    Object* o = E().FindPath("Sounds/Audio Effects/" + name);
    if (!o) o = E().FindPath("Sounds/Music/" + name);
    return o ? o->GetComponent<AudioSource>() : nullptr;
  }
  bool Started() { return !gc->drawLine->Enabled(); }  // the win switches the drawing off first

  std::string Text() { return label->Text(); }
  bool Shown() { return label->Enabled(); }
  bool CountdownSound() { return Sound("Countdown")->Enabled(); }
  bool WinPanel() { return Find("Win Panel")->ActiveSelf(); }
  bool Fireworks() { return Find("Phao Hoa")->ActiveSelf(); }

  // Steps until `done` holds (at most `limit` frames); the game time of that frame.
  float StepUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      Step();
      if (done()) return E().Time();
    }
    ADD_FAILURE() << "never happened";
    return -1.0f;
  }

  BasicModeGC* gc = nullptr;
  Target* target = nullptr;
  TextLabel* label = nullptr;
};

TEST_F(WinTest, AtRestTheCountdownIsHiddenAndNothingOfTheWinShows) {
  Step(30);
  EXPECT_FLOAT_EQ(gc->threeSecond, 3.0f);
  EXPECT_EQ(Text(), "3");
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(CountdownSound());
  EXPECT_FALSE(Fireworks());
  EXPECT_FALSE(WinPanel());
  EXPECT_FALSE(Started());
}

TEST_F(WinTest, AHoldOfOneAndAHalfSecondsThatEndsWinsNothing) {
  Enter();
  float t = E().Time();
  Step();
  EXPECT_EQ(Text(), "3");
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(CountdownSound());
  EXPECT_TRUE(Sound("Countdown")->IsPlaying());
  float turnedTwo = StepUntil([&] { return Text() == "2"; });
  EXPECT_GT(turnedTwo, t + 1.0f);
  EXPECT_LE(turnedTwo, t + 1.0f + kFrame + kSlack);
  EXPECT_TRUE(Shown());
  while (E().Time() < t + 1.5f) Step();
  Exit();
  Step();
  EXPECT_EQ(Text(), "3");
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(CountdownSound());
  EXPECT_FLOAT_EQ(gc->threeSecond, 3.0f);
  EXPECT_FLOAT_EQ(gc->tempSecond, 0.0f);
  Step(300);
  EXPECT_FALSE(Started());
  EXPECT_FALSE(Fireworks());
  EXPECT_FALSE(WinPanel());
}

TEST_F(WinTest, AnUnbrokenHoldCountsDownOneSecondApartAndWinsTheFrameAfterOne) {
  Enter();
  float t = E().Time();
  // Frame by frame: "3" until just after t + 1, "2" until just after t + 2, then "1".
  float lastTime = t;
  std::string lastText = "3";
  while (!Started()) {
    Step();
    float now = E().Time();
    if (Text() != lastText) {
      float step = lastText == "3" ? 1.0f : 2.0f;
      SCOPED_TRACE(Text());
      EXPECT_GT(now, t + step);
      EXPECT_LE(lastTime, t + step);
      lastText = Text();
    }
    lastTime = now;
    ASSERT_LT(now, t + 3.0f) << "the win never started";
  }
  EXPECT_EQ(lastText, "1");
  EXPECT_FLOAT_EQ(gc->threeSecond, 1.0f);
  EXPECT_GT(lastTime, t + 2.0f);
  // The win starts one frame after the label turned to "1".
  EXPECT_LE(lastTime, t + 2.0f + 2 * kFrame + kSlack);
  EXPECT_TRUE(Sound("Firework")->IsPlaying());
  // The value reaches 0 in the first frame after t + 3; the label is hidden by then.
  StepUntil([&] { return gc->threeSecond == 0.0f; });
  EXPECT_GT(E().Time(), t + 3.0f);
  EXPECT_EQ(Text(), "0");
  EXPECT_FALSE(Shown());
}

TEST_F(WinTest, TheWinTimelineRunsFromTheWinStart) {
  Enter();
  StepUntil([&] { return Started(); });
  float w = E().Time();
  EXPECT_TRUE(Sound("Firework")->IsPlaying());
  EXPECT_FALSE(Fireworks());
  EXPECT_FALSE(WinPanel());

  struct Moment {
    const char* what;
    float after;
    std::function<bool()> happened;
  };
  AudioSource* music = Sound("Music Ingame");
  AudioSource* win = Sound("Music Win");
  const Moment moments[] = {
      {"fireworks shown, countdown off", 0.5f, [&] { return Fireworks() && !Shown() && !CountdownSound(); }},
      {"win panel with win music, level music off", 1.5f,
       [&] { return WinPanel() && win->IsPlaying() && !music->Enabled(); }},
      {"firework sound stopped", 4.8f, [&] { return !Sound("Firework")->IsPlaying(); }},
      {"level music back", 7.0f, [&] { return music->Enabled() && music->IsPlaying(); }},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.what);
    EXPECT_FALSE(m.happened());
    float at = StepUntil(m.happened);
    EXPECT_GE(at, w + m.after - kSlack);
    EXPECT_LE(at, w + m.after + kFrame + kSlack);
  }
  EXPECT_TRUE(Fireworks());
  EXPECT_TRUE(WinPanel());
}

TEST_F(WinTest, AnExitAfterOneReturnsTheCountdownToRestAndStillWins) {
  Enter();
  StepUntil([&] { return Text() == "1"; });
  Exit();
  Step();
  EXPECT_TRUE(Started());
  float w = E().Time();
  EXPECT_FLOAT_EQ(gc->threeSecond, 3.0f);
  EXPECT_EQ(Text(), "3");
  float fireworks = StepUntil([&] { return Fireworks(); });
  EXPECT_NEAR(fireworks - w, 0.5f, kFrame + kSlack);
  float panel = StepUntil([&] { return WinPanel(); });
  EXPECT_NEAR(panel - w, 1.5f, kFrame + kSlack);
}

TEST_F(WinTest, TheValueStayingAtOneForASecondStartsTheWinOnce) {
  // A sound started again shows as its position going back, or as playing again after it ended.
  struct Restarts {
    AudioSource* sound;
    bool wasPlaying = false;
    double position = 0.0;
    int count = 0;
    void Watch() {
      bool playing = sound->IsPlaying();
      if (playing && (!wasPlaying || sound->Position() < position)) ++count;
      wasPlaying = playing;
      position = sound->Position();
    }
  };
  Restarts firework{Sound("Firework")}, winMusic{Sound("Music Win")};
  Enter();
  StepUntil([&] { return Text() == "1"; });
  Step();
  ASSERT_TRUE(Started());
  int framesAtOne = 0;
  float w = E().Time();
  while (E().Time() < w + 3.0f) {
    firework.Watch();
    winMusic.Watch();
    if (gc->threeSecond == 1.0f) ++framesAtOne;
    Step();
  }
  EXPECT_GE(framesAtOne, 55);  // the value stayed 1 for about a second
  EXPECT_EQ(firework.count, 1);
  // A second start within that second would have replayed the win music up to a second later.
  EXPECT_EQ(winMusic.count, 1);
  EXPECT_TRUE(WinPanel());
}

TEST_F(WinTest, ASecondEntryDuringAHoldPostponesTheNextStep) {
  Enter();
  float t = E().Time();
  while (E().Time() < t + 1.5f) Step();
  ASSERT_EQ(Text(), "2");
  Enter();  // another "BoxCheck" entry at t + 1.5
  float entry = E().Time();
  float turnedOne = StepUntil([&] { return Text() == "1"; });
  EXPECT_GT(turnedOne, entry + 2.0f);
  EXPECT_LE(turnedOne, entry + 2.0f + kFrame + kSlack);
  EXPECT_GT(turnedOne, t + 3.5f - kSlack);
}

TEST_F(WinTest, OneFiveSecondFrameStepsTheCountdownOnlyOnce) {
  Enter();
  Step(5);
  ASSERT_EQ(Text(), "3");
  Step(1, 5.0f);
  EXPECT_FLOAT_EQ(gc->threeSecond, 2.0f);
  EXPECT_EQ(Text(), "2");
  EXPECT_FALSE(Started());
  // The remaining steps follow one a frame.
  Step();
  EXPECT_FLOAT_EQ(gc->threeSecond, 1.0f);
  EXPECT_EQ(Text(), "1");
  EXPECT_FALSE(Started());
  Step();
  EXPECT_TRUE(Started());
  EXPECT_FLOAT_EQ(gc->threeSecond, 0.0f);
  EXPECT_EQ(Text(), "0");
}

TEST_F(WinTest, AWinDuringAStrokeLeavesItUnfinishedAndTheLevelFrozen) {
  auto* draw = Get<TempDrawLine>("Draw Line");
  Enter();
  StepUntil([&] { return Text() == "2"; });
  Press({0.0f, 3.0f});
  Step();
  ASSERT_TRUE(draw->line);
  Line* stroke = draw->line.Get();
  float x = 0.0f;
  StepUntil([&] {
    Move({x += 0.2f, 3.0f});
    return Started();
  });
  int points = stroke->pointsCount;
  EXPECT_GT(points, 1);
  Move({x + 1.0f, 3.0f});
  Step(5);
  Release();
  Step(5);
  EXPECT_EQ(draw->line.Get(), stroke);  // never finished
  EXPECT_EQ(stroke->pointsCount, points);
  EXPECT_EQ(stroke->object().Tag(), "Untagged");
  EXPECT_FALSE(stroke->rb->Simulated());
  EXPECT_EQ(Get<UIControl>("MainUI")->tempCount, 0);
  EXPECT_EQ(Find("Box")->GetComponent<Rigidbody2D>()->BodyType(), BodyType::kStatic);
  Vec3 box = Find("Box")->Position();
  Step(60);
  EXPECT_EQ(Find("Box")->Position(), box);
}

TEST_F(WinTest, TheDeliveredBoxFallingIntoTheGoalWins) {
  // Lifted over the goal and let go: real contacts from here on.
  Find("Box")->SetPosition({3.0f, -5.0f, 0.0f});
  float fell = StepUntil([&] { return target->beginCountTime; }, 120);
  EXPECT_FLOAT_EQ(target->timeLine, fell);
  StepUntil([&] { return WinPanel(); }, 300);
  EXPECT_GT(E().Time(), fell + 3.5f - kFrame);
  EXPECT_LT(E().Time(), fell + 3.5f + 3 * kFrame);
}

TEST_F(WinTest, ElevatorFlags) {
  gc->ElevateUp();
  gc->ElevateDown();
  EXPECT_TRUE(gc->up);
  EXPECT_TRUE(gc->down);
  gc->NotElevate();
  EXPECT_FALSE(gc->up);
  EXPECT_FALSE(gc->down);
}

}  // namespace
}  // namespace ps::testing
