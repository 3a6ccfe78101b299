// Wood collection: the load counted from contacts with the truck's load area, the hold that
// starts and stops the shared countdown, later entries delaying its next step, and the knocks
// of wood pieces and boxes.
#include <map>
#include <sstream>

#include "level/collect_wood_gc.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/text_label.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// A wood level with `pieces` pieces lying on the floor, away from any truck.
std::string WoodLevel(int pieces, const std::string& more = "") {
  std::ostringstream s;
  s << R"({"mode": 2, "level": 1, "setupStar": [1, 1, 1], "objects": [
    {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8], "shape": {"type": "box", "size": [11, 1]}})";
  for (int k = 1; k <= pieces; ++k)
    s << R"(, {"template": "wood", "name": "Wood )" << k << R"(", "position": [)" << -5.0f + 0.9f * k
      << R"(, -7.3], "size": [0.6, 0.3]})";
  s << more << "]}";
  return s.str();
}

class WoodTest : public GameTest {
 protected:
  void OpenWood(int pieces, const std::string& more = "") {
    Boot();
    OpenLevel(WoodLevel(pieces, more), 91);
    gc = Get<CollectWoodGC>("MainUI");
    ASSERT_NE(gc, nullptr);
    label = gc->countTime.Get();
    ASSERT_NE(label, nullptr);
    Step(30);  // the pieces settle
  }
  // A contact of piece k with the load area, as physics reports it.
  void Load(int k, Engine::ContactKind kind) {
    Object* piece = Find("Wood " + std::to_string(k));
    ASSERT_NE(piece, nullptr);
    Contact contact;
    contact.otherTag = "Truck";
    E().DeliverContact(piece, kind, contact);
  }
  void Enter(int k) { Load(k, Engine::ContactKind::kTriggerEnter); }
  void Exit(int k) { Load(k, Engine::ContactKind::kTriggerExit); }
  bool CountingDown() const { return label->Enabled(); }

  CollectWoodGC* gc = nullptr;
  TextLabel* label = nullptr;
};

struct LoadCase {
  int pieces;
  int startsAt;  // the entry that begins the hold
  int stopsAt;   // the load at which the hold ends again
};

class WoodLoadTest : public WoodTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(WoodLoadTest, TheHoldStartsAtTheWinningLoadAndStopsBelowIt) {
  const LoadCase& c = GetParam();
  OpenWood(c.pieces);
  for (int k = 1; k <= c.pieces; ++k)
    EXPECT_EQ(Get<WoodBlock>("Wood " + std::to_string(k))->woodMax, c.pieces);

  for (int k = 1; k <= c.pieces; ++k) {
    SCOPED_TRACE("entry " + std::to_string(k));
    Enter(k);
    EXPECT_EQ(gc->countWood, k);
    EXPECT_EQ(gc->beginCountTime, k >= c.startsAt);
    if (k == c.startsAt) {
      EXPECT_EQ(gc->timeLine, E().Time());
      Step(70);  // past the first step of the countdown
      EXPECT_TRUE(CountingDown());
      EXPECT_EQ(label->Text(), "2");
    }
  }
  for (int k = c.pieces; k >= 1; --k) {
    SCOPED_TRACE("exit " + std::to_string(k));
    Exit(k);
    Step();
    int load = k - 1;
    EXPECT_EQ(gc->countWood, load);
    EXPECT_EQ(gc->beginCountTime, load > c.stopsAt);
    EXPECT_EQ(CountingDown(), load > c.stopsAt);
    if (load == c.stopsAt) {
      EXPECT_EQ(label->Text(), "3") << "the countdown is back at rest";
      EXPECT_EQ(gc->threeSecond, 3.0f);
      EXPECT_EQ(gc->tempSecond, 0.0f);
    }
  }
  EXPECT_FALSE(Find("Win Panel")->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, WoodLoadTest,
                         ::testing::Values(LoadCase{1, 1, 0}, LoadCase{4, 4, 3}, LoadCase{5, 3, 2},
                                           LoadCase{6, 4, 3}, LoadCase{7, 4, 3}, LoadCase{10, 6, 5}),
                         [](const auto& info) { return std::to_string(info.param.pieces) + "Pieces"; });

TEST_F(WoodTest, EntriesAboveHalfDelayTheNextStepOfTheCountdown) {
  OpenWood(5);
  Enter(1);
  Enter(2);
  Enter(3);
  const float t0 = E().Time();
  auto runTo = [&](float t) {
    while (E().Time() + kFrame < t) Step();
  };
  runTo(t0 + 1.5f);
  ASSERT_EQ(label->Text(), "2");
  Enter(4);  // the hold begins anew: the next step comes 1 + 1 s after this entry
  const float t4 = E().Time();
  EXPECT_EQ(gc->timeLine, t4);
  EXPECT_EQ(gc->threeSecond, 2.0f);
  EXPECT_EQ(gc->tempSecond, 1.0f);
  runTo(t0 + 3.0f);
  EXPECT_EQ(label->Text(), "2") << "without the fourth piece it would read 1 by now";
  Enter(5);
  const float t5 = E().Time();
  runTo(t5 + 1.95f);
  EXPECT_EQ(label->Text(), "2");
  runTo(t5 + 2.1f);
  EXPECT_EQ(label->Text(), "1");
  runTo(t5 + 2.1f + 1.6f);
  EXPECT_TRUE(Find("Win Panel")->ActiveSelf()) << "the win sequence ran from the delayed 1";
}

TEST_F(WoodTest, WithFewerThanFivePiecesOnlyTheEntryThatMakesTheLoadFullBeginsTheHold) {
  OpenWood(4);
  for (int k = 1; k <= 4; ++k) Enter(k);
  const float began = gc->timeLine;
  Step(30);
  Enter(1);  // a second collider of a loaded piece: five contacts
  EXPECT_EQ(gc->countWood, 5);
  EXPECT_EQ(gc->timeLine, began) << "5 is not 4: the hold keeps its start";
  EXPECT_TRUE(gc->beginCountTime);
  Exit(1);
  EXPECT_TRUE(gc->beginCountTime) << "4 of 4 still loaded";
}

TEST_F(WoodTest, TheWoodCountIsFixedAtEachPiecesStartCall) {
  OpenWood(4);
  E().Destroy(Find("Wood 4"));
  E().CreateObject("Late Wood")->SetTag("Wood");
  Step(2);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Get<WoodBlock>("Wood " + std::to_string(k))->woodMax, 4);
  for (int k = 1; k <= 3; ++k) Enter(k);
  EXPECT_FALSE(gc->beginCountTime) << "three of the four pieces counted at the start: not loaded";
}

// A piece made of two planks, each a collider that fits the truck's load bed, with one more
// piece lying elsewhere in the level (two in all); it starts at `height` above the bed.
std::string DoublePlankLevel(float height) {
  std::ostringstream s;
  s << R"(,
    {"template": "truck", "name": "CarRight", "position": [2, -6.85]},
    {"name": "Double Plank", "tag": "Wood", "position": [1.7, )"
    << -6.55f + height << R"(], "body": "dynamic",
     "shape": {"type": "box", "size": [0.3, 0.14], "offset": [-0.18, 0]},
     "components": [{"type": "WoodBlock"}],
     "children": [{"name": "Second Plank", "position": [0.18, 0], "shape": {"type": "box", "size": [0.3, 0.14]}}]})";
  return WoodLevel(1, s.str());
}

TEST_F(WoodTest, APieceTouchingTheLoadAreaTwiceCountsTwice) {
  Boot();
  OpenLevel(DoublePlankLevel(1.5f), 91);
  gc = Get<CollectWoodGC>("MainUI");
  Step(5);
  ASSERT_EQ(gc->countWood, 0) << "still falling";
  Step(60);
  EXPECT_EQ(Get<WoodBlock>("Double Plank")->woodMax, 2);
  EXPECT_EQ(gc->countWood, 2) << "one contact per plank";
  EXPECT_TRUE(gc->beginCountTime) << "two contacts are a full load of two";
  Step(70);
  EXPECT_EQ(gc->countTime.Get()->Text(), "2");
}

TEST_F(WoodTest, APieceLyingInTheBedWhenTheLevelOpensCountsAndLeavesToZero) {
  Boot();
  OpenLevel(DoublePlankLevel(0.0f), 91);
  gc = Get<CollectWoodGC>("MainUI");
  Step();
  EXPECT_EQ(gc->countWood, 2) << "contacts from the first physics step count";
  Step(30);
  EXPECT_EQ(gc->countWood, 2);
  Find("Double Plank")->SetPosition({-3.0f, 2.0f, 0.0f});  // lifted off the truck
  Step(3);
  EXPECT_EQ(gc->countWood, 0);
  EXPECT_FALSE(gc->beginCountTime);
}

// Knocks: children 1 and 2 of "Wood Audios" hold the knock sounds; child 0 is given a sound
// here too, so that a knock drawn from the wrong range would be heard.
class KnockTest : public GameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Boot();
    std::string type = GetParam();
    OpenLevel(R"({"mode": 1, "level": 3, "setupStar": [1, 1, 1], "objects": [
      {"name": "Knocker", "position": [0, 0], "body": "static", "shape": {"type": "box", "size": [1, 0.4]},
       "components": [{"type": ")" +
                  type + R"("}]},
      {"template": "target", "position": [4, 6], "size": [1, 1]}]})",
              3);
    Object* holder = Find("Wood Audios");
    ASSERT_NE(holder, nullptr);
    auto* unused = holder->Child(0)->AddComponent<AudioSource>();
    unused->clip = "click";
    for (int i = 0; i < 3; ++i) sources[i] = holder->Child(i)->GetComponent<AudioSource>();
    ASSERT_TRUE(sources[1] && sources[2]);
    backend = dynamic_cast<SilentBackend*>(&E().GetSystem<AudioSystem>()->backend());
    ASSERT_NE(backend, nullptr);
    Step(40);  // past the first 0.5 s of game time
  }
  void ContactEnds() {
    Contact contact;
    contact.otherTag = "Wall";
    E().DeliverContact(Find("Knocker"), Engine::ContactKind::kCollisionExit, contact);
  }
  // Steps one frame and returns the child whose sound started in it, or -1.
  int StepAndHear() {
    uint64_t seen = lastVoice;
    Step();
    int heard = -1;
    for (int i = 0; i < 3; ++i)
      if (sources[i]->IsPlaying() && sources[i]->Position() == 0.0) {
        EXPECT_EQ(heard, -1) << "one knock at a time";
        heard = i;
      }
    // The backend sounded the same: a new voice with that child's clip.
    int voices = 0;
    for (const auto& [id, voice] : backend->Voices()) {
      if (id <= seen) continue;
      lastVoice = std::max(lastVoice, id);
      for (int i = 0; i < 3; ++i)
        if (heard == i && voice.clip == E().GetSystem<AudioSystem>()->clips().Find(sources[i]->clip))
          ++voices;
    }
    if (heard >= 0) {
      EXPECT_EQ(voices, 1);
    }
    return heard;
  }
  // Runs silent frames until the game time reaches `t` (to within a frame).
  void WaitUntil(float t) {
    while (E().Time() + 0.5f * kFrame < t) ASSERT_EQ(StepAndHear(), -1);
  }

  AudioSource* sources[3] = {};
  SilentBackend* backend = nullptr;
  uint64_t lastVoice = 0;
};

TEST_P(KnockTest, ContactsEndingWithinHalfASecondOfTheLastKnockAreSilent) {
  const float first = E().Time();
  ContactEnds();
  int heard = StepAndHear();
  EXPECT_TRUE(heard == 1 || heard == 2) << heard;
  WaitUntil(first + 0.3f);
  ContactEnds();
  EXPECT_EQ(StepAndHear(), -1) << "0.3 s after the knock";
  // The silent contact did not restart the half second: 0.6 s after the first one knocks.
  WaitUntil(first + 0.6f);
  ContactEnds();
  heard = StepAndHear();
  EXPECT_TRUE(heard == 1 || heard == 2) << "0.6 s after the knock: " << heard;
}

TEST_P(KnockTest, KnocksComeFromChildrenOneAndTwoNeverZero) {
  std::map<int, int> heard;
  for (int i = 0; i < 40; ++i) {
    const float at = E().Time();
    ContactEnds();
    ++heard[StepAndHear()];
    WaitUntil(at + 0.6f);
  }
  EXPECT_EQ(heard[0], 0);
  EXPECT_EQ(heard[-1], 0) << "every knock 0.6 s apart sounds";
  EXPECT_GT(heard[1], 5);
  EXPECT_GT(heard[2], 5);
}

INSTANTIATE_TEST_SUITE_P(Table, KnockTest, ::testing::Values("WoodBlock", "Box"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace ps::testing
