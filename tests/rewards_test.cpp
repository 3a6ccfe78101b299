// The win panel's bookkeeping and its pen-claim bar, in a level scene whose panel opens the way
// the win sequence opens it: unlocks, best stars, coins, the double-coins video, which claim
// panel shows, the bar filling, claiming a pen; and stored values outside their ranges.
#include <map>
#include <string>
#include <vector>

#include "level/ui_control.h"
#include "platform/audio/audio_source.h"
#include "platform/services/local_ads.h"
#include "platform/services/services.h"
#include "platform/ui/animator.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_image.h"
#include "rewards/level_complete.h"
#include "rewards/load_pen_claim.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// The screen works from the scene index alone, so one small level serves under every index.
constexpr const char* kLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11, 1]}},
  {"template": "target", "position": [4, -7], "size": [1.5, 1.5]}]})";

using Prefs = std::map<std::string, int>;

// Shared steps for the win panel tests. A test calls Win once per booted engine, and one that
// loops over cases resets the engine before the next call, so prefs and panels from one case
// cannot reach another.
class RewardsTest : public GameTest {
 protected:
  // Plays scene `index` to a win with `stars` held and opens the win panel.
  LevelComplete* Win(int index, int stars, const Prefs& prefs) {
    Boot(prefs);
    // A ready video that pays is scripted as the default; a test that needs another outcome sets
    // its own script after Win returns.
    E().GetSystem<Services>()->localAds().SetScript({.ready = true, .outcome = AdOutcome::kEarned});
    OpenLevel(kLevel, index);
    Step(2);
    // The star count is written straight into the level's UI control, so no play is needed to earn
    // it. This must come before the panel is activated, because the panel does its bookkeeping as
    // it opens.
    Get<UIControl>("MainUI")->countStar = stars;
    Find("Win Panel")->SetActive(true);
    Step();
    return Get<LevelComplete>("Win Panel");
  }
  std::string CoinText() { return Get<TextLabel>("Win Coin")->Text(); }
  bool Active(const std::string& name) { return Find(name)->ActiveSelf(); }
  // Plays the double-coins video and waits for it to pay.
  void WatchVideo() {
    Click("ButtonX2");
    // Gives the video time to finish. Nothing is asserted here, so the helper also serves for a
    // video that ends without paying.
    Step(30);
  }
};

TEST_F(RewardsTest, TheWinPanelUnlocksRecordsAndPaysByTheTables) {
  // The fields from after to tempCoin hold once the panel has opened; videoText and coinAfterVideo
  // hold once the video has been watched. Only the keys listed in after are compared.
  struct Row {
    const char* name;
    int index;
    int stars;
    Prefs before;
    Prefs after;
    const char* coinText;
    int tempCoin;
    const char* videoText;
    int coinAfterVideo;
  };
  // Only stars above the stored best pay: 50 for the first, 50 for the second and 100 for the
  // third. From none to three is 200, from one to three 150, from two to three 100. Scene indices
  // run on across modes: 93 is stored as M2 level 3, 130 as M3 level 20 and 135 as M4 level 5. A
  // win raises the unlock count only from the newest level, and not past the mode's last, so 90
  // and 20 stay put.
  const Row rows[] = {
      {"first three-star win of basic 12",
       12,
       3,
       {{"SceneUnlockedBM", 12}, {"Coin", 500}},
       {{"SceneUnlockedBM", 13}, {"M1StarLevel12", 3}, {"Coin", 700}},
       "+200",
       200,
       "+400",
       900},
      {"replaying basic 12 with three stars",
       12,
       3,
       {{"SceneUnlockedBM", 13}, {"M1StarLevel12", 3}, {"Coin", 700}},
       {{"SceneUnlockedBM", 13}, {"M1StarLevel12", 3}, {"Coin", 700}},
       "+0",
       0,
       "+0",
       700},
      {"basic 12 below its best",
       12,
       1,
       {{"SceneUnlockedBM", 13}, {"M1StarLevel12", 3}},
       {{"SceneUnlockedBM", 13}, {"M1StarLevel12", 3}, {"Coin", 0}},
       "+0",
       0,
       "+0",
       0},
      {"collect-wood 3 from one star to two",
       93,
       2,
       {{"SceneUnlockedCW", 5}, {"M2StarLevel3", 1}},
       {{"SceneUnlockedCW", 5}, {"M2StarLevel3", 2}, {"Coin", 50}},
       "+50",
       50,
       "+100",
       100},
      {"collect-wood 3 won first",
       93,
       1,
       {{"SceneUnlockedCW", 3}},
       {{"SceneUnlockedCW", 4}, {"M2StarLevel3", 1}, {"Coin", 50}},
       "+50",
       50,
       "+100",
       100},
      {"water 20, the mode's last level",
       130,
       2,
       {{"SceneUnlockedWM", 20}},
       {{"SceneUnlockedWM", 20}, {"M3StarLevel20", 2}, {"Coin", 100}},
       "+100",
       100,
       "+200",
       200},
      {"space 5 from two stars to three",
       135,
       3,
       {{"SceneUnlockedSM", 9}, {"M4StarLevel5", 2}, {"Coin", 1}},
       {{"SceneUnlockedSM", 9}, {"M4StarLevel5", 3}, {"Coin", 101}},
       "+100",
       100,
       "+200",
       201},
      {"basic 90 from one star to three",
       90,
       3,
       {{"SceneUnlockedBM", 90}, {"M1StarLevel90", 1}},
       {{"SceneUnlockedBM", 90}, {"M1StarLevel90", 3}, {"Coin", 150}},
       "+150",
       150,
       "+300",
       300},
      {"zero stars",
       7,
       0,
       {{"SceneUnlockedBM", 7}, {"Coin", 40}},
       {{"SceneUnlockedBM", 8}, {"M1StarLevel7", 0}, {"Coin", 40}},
       "+0",
       0,
       "+0",
       40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Prefs before = row.before;
    // Added to a copy because the rows are const; starting from 2 makes a single increment visible
    // as 3.
    before["ShowRate"] = 2;
    LevelComplete* panel = Win(row.index, row.stars, before);
    ASSERT_NE(panel, nullptr);
    for (const auto& [key, value] : row.after) EXPECT_EQ(Pref(key), value) << key;
    EXPECT_EQ(Pref("ShowRate"), 3);  // every win counts toward the rating prompt
    EXPECT_EQ(CoinText(), row.coinText);
    EXPECT_EQ(panel->tempCoin, row.tempCoin);
    EXPECT_EQ(Active("Win Star1"), row.stars >= 1);
    EXPECT_EQ(Active("Win Star2"), row.stars >= 2);
    EXPECT_EQ(Active("Win Star3"), row.stars >= 3);
    EXPECT_EQ(Get<TextLabel>("Win Line")->Text(), "Line: 0");

    WatchVideo();
    EXPECT_EQ(CoinText(), row.videoText);
    // The video pays tempCoin a second time, on top of what the win already paid: 500 + 200 + 200
    // = 900 in the first row. A replay that earned nothing doubles zero and leaves the coins
    // alone.
    EXPECT_EQ(Pref("Coin"), row.coinAfterVideo);
    EXPECT_TRUE(E().log().Contains("x2 Coin"));
    EXPECT_EQ(Pref("ShowRate"), 3);  // the bookkeeping ran once
    engine.reset();
  }
}

TEST_F(RewardsTest, TheStrokeCountIsTheLevelsFinishedStrokes) {
  Boot();
  OpenLevel(kLevel, 4);
  Step(2);
  // Three separate strokes, each 0.4 long and starting 1.0 apart, so they leave gaps of 0.6. They
  // are drawn before the panel opens because the line label is filled in then.
  for (int i = 0; i < 3; ++i) DrawStroke({{-3.0f + i, 5.0f}, {-2.6f + i, 5.0f}});
  Find("Win Panel")->SetActive(true);
  Step();
  EXPECT_EQ(Get<TextLabel>("Win Line")->Text(), "Line: 3");
}

TEST_F(RewardsTest, NoVideoReadyMeansTheDoubleCoinsButtonDoesNothing) {
  LevelComplete* panel = Win(12, 3, {{"SceneUnlockedBM", 12}});
  ASSERT_EQ(panel->tempCoin, 200);
  E().GetSystem<Services>()->localAds().SetScript({.ready = false});
  Step(60);
  E().GetSystem<Services>()->localAds().SetScript({.ready = true, .outcome = AdOutcome::kClosed});
  WatchVideo();  // closed without the reward
  EXPECT_EQ(CoinText(), "+200");
  // The 200 coins are the win's own pay, credited when the panel opened; a closed video withholds
  // only the second 200.
  EXPECT_EQ(Pref("Coin"), 200);
  EXPECT_FALSE(E().log().Contains("x2 Coin"));
}

TEST_F(RewardsTest, ClaimPenChoosesTheOneClaimPanelShown) {
  struct Case {
    const char* name;
    Prefs prefs;
    std::vector<bool> shown;  // Claim01 to Claim05
  };
  // The claim goes to the lowest pen not owned, so owning 0 to 2 gives pen 3. Panels exist for
  // pens 1 to 5 only; a claim number of 0 or 6 matches none of them, and then all five stay shown.
  const Case cases[] = {
      {"pens 0 to 2 owned: claim pen 3",
       {{"Pen0", 1}, {"Pen1", 1}, {"Pen2", 1}},
       {false, false, true, false, false}},
      {"pen 0 owned: claim pen 1", {{"Pen0", 1}}, {true, false, false, false, false}},
      {"no pen owned: claim pen 0", {}, {true, true, true, true, true}},
      {"every pen owned, ClaimPen 6",
       {{"Pen0", 1}, {"Pen1", 1}, {"Pen2", 1}, {"Pen3", 1}, {"Pen4", 1}, {"Pen5", 1}, {"ClaimPen", 6}},
       {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Win(5, 3, c.prefs);
    for (int pen = 1; pen <= 5; ++pen)
      EXPECT_EQ(Active("Claim0" + std::to_string(pen)), c.shown[pen - 1]) << "Claim0" << pen;
    Step(200);  // every shown panel fills without trouble
    engine.reset();
  }
}

class PenClaimTest : public RewardsTest {
 protected:
  LoadPenClaim* Panel(int pen) { return Get<LoadPenClaim>("Claim0" + std::to_string(pen)); }
  Slider* Bar(int pen) { return Panel(pen)->slider.Get(); }
  std::string Percent(int pen) { return Get<TextLabel>("Claim0" + std::to_string(pen) + " Percent")->Text(); }
  // True only when the whole switch to the claim state has happened: the button has replaced the
  // bar, the black background is up, and the popup sound has taken over from the win music. One
  // part out of step makes it false.
  bool Full(int pen) {
    std::string name = "Claim0" + std::to_string(pen);
    return Active(name + " ButtonClaim") && !Active(name + " Bar") && Active("Black Background") &&
           !Panel(pen)->backgroundOFF->Enabled() && Panel(pen)->anim->CurrentState() == "claim_pen" &&
           Panel(pen)->prizePopup->Enabled() && !Panel(pen)->musicWin->Enabled();
  }
  // Steps until filling has begun; the next frame is the first filling step.
  void UntilFilling(int pen) {
    // The limit of 120 frames turns a panel that never starts into a failed assertion instead of
    // an endless loop. A failed ASSERT leaves this helper only, not the test that called it.
    for (int i = 0; i < 120 && !Panel(pen)->beginLoad; ++i) Step();
    ASSERT_TRUE(Panel(pen)->beginLoad);
  }
  // Marks pens 0 to pens - 1 as owned, which makes the argument itself the pen to claim: Owning(3)
  // owns 0, 1 and 2 and brings up Claim03. Other prefs are passed through in more.
  static Prefs Owning(int pens, Prefs more = {}) {
    for (int p = 0; p < pens; ++p) more["Pen" + std::to_string(p)] = 1;
    return more;
  }
};

TEST_F(PenClaimTest, AThreeStarWinFillsPenOnesBarFromNinetyToFullAndOffersThePen) {
  Win(8, 3, Owning(1, {{"PenLoad", 90}}));
  EXPECT_FLOAT_EQ(Bar(1)->Value(), 90.0f);
  EXPECT_EQ(Percent(1), "90%");
  // Nothing fills for 1.2 s.
  Step(60);
  EXPECT_FALSE(Panel(1)->beginLoad);
  EXPECT_EQ(Pref("PenLoad"), 90);
  UntilFilling(1);
  Step();
  // The stored value jumps from 90 to 110 on the first filling step, while the bar is still
  // moving, so the gain does not depend on the animation being watched to its end.
  EXPECT_EQ(Pref("PenLoad"), 110);  // the whole gain at once, not limited to 100
  EXPECT_FALSE(Full(1));
  for (int i = 0; i < 60 && !Full(1); ++i) Step();
  EXPECT_TRUE(Full(1));
  EXPECT_FLOAT_EQ(Bar(1)->Value(), 100.0f);
  EXPECT_EQ(Percent(1), "100%");

  // Claiming: the pen is owned and selected, the bar empties, the next panel comes up.
  Click("Claim01 ButtonClaim");
  EXPECT_EQ(Pref("Pen1"), 1);
  EXPECT_EQ(Pref("Pen"), 1);
  EXPECT_EQ(Pref("PenLoad"), 0);
  EXPECT_EQ(Pref("ClaimPen"), 2);
  // The claimed panel's object is gone, so Panel(1), Bar(1) and Full(1) must not be used from here
  // on.
  EXPECT_EQ(CountNamed("Claim01"), 0);
  EXPECT_FALSE(Active("Black Background"));
  Step(30);
  // Checked again after more frames, to show that no leftover filling writes the old load back.
  EXPECT_EQ(Pref("PenLoad"), 0);
}

TEST_F(PenClaimTest, AFullBarLeftUnclaimedIsFullFromTheFirstFrameOfTheNextWin) {
  Win(9, 2, Owning(1, {{"PenLoad", 110}}));
  EXPECT_TRUE(Full(1));
  // The label shows the stored load as it is, while the slider stops at its maximum of 100.
  EXPECT_EQ(Percent(1), "110%");
  EXPECT_FLOAT_EQ(Bar(1)->Value(), 100.0f);
}

TEST_F(PenClaimTest, ClaimingPenFiveGivesItButMovesOnToNoOtherPanel) {
  // A load of exactly 100 already counts as full, so no filling is waited for.
  Win(10, 3, Owning(5, {{"PenLoad", 100}}));
  EXPECT_EQ(Pref("ClaimPen"), 5);
  ASSERT_TRUE(Full(5));
  Click("Claim05 ButtonClaim");
  EXPECT_EQ(Pref("Pen5"), 1);
  EXPECT_EQ(Pref("Pen"), 5);
  EXPECT_EQ(Pref("PenLoad"), 0);
  // Pen 5 is the last with a panel, so the claim number stays at 5, where claiming pen 1 moved it
  // on to 2.
  EXPECT_EQ(Pref("ClaimPen"), 5);
}

TEST_F(PenClaimTest, WinsFillTheBarByThePensTable) {
  struct Case {
    int pen;
    int stars;
    int from;
    int to;
  };
  // The gain depends on both pen and stars: pen 3 gets 5 for one star and 10 for three, pen 5 gets
  // 2 for two stars and 5 for three. Zero stars can still pay, as pen 4 shows. Every case ends
  // below 100, so bar, label and stored load agree and no claim is offered.
  const Case cases[] = {{3, 1, 40, 45}, {3, 3, 40, 50}, {2, 2, 10, 20},
                        {4, 0, 0, 5},   {5, 3, 0, 5},   {5, 2, 96, 98}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pen " + std::to_string(c.pen) + ", stars " + std::to_string(c.stars));
    Win(11, c.stars, Owning(c.pen, {{"PenLoad", c.from}}));
    // Confirms that the owned pens led to the intended panel before its bar is read.
    ASSERT_EQ(Pref("ClaimPen"), c.pen);
    UntilFilling(c.pen);
    Step(60);
    EXPECT_EQ(Pref("PenLoad"), c.to);
    EXPECT_FLOAT_EQ(Bar(c.pen)->Value(), static_cast<float>(c.to));
    EXPECT_EQ(Percent(c.pen), std::to_string(c.to) + "%");
    EXPECT_FALSE(Full(c.pen));
    engine.reset();
  }
}

TEST_F(PenClaimTest, AGainOfTwentyTakesAHundredFrames) {
  Win(6, 3, Owning(1));
  UntilFilling(1);
  // UntilFilling stops just before the first filling step, so these are filling frames 1 to 99 and
  // the single Step below is the hundredth.
  Step(99);
  EXPECT_LT(Bar(1)->Value(), 20.0f);
  EXPECT_EQ(Percent(1), "20%");  // the label shows the bar's value rounded up
  Step();
  EXPECT_FLOAT_EQ(Bar(1)->Value(), 20.0f);
  EXPECT_EQ(Percent(1), "20%");
}

// No stored value can crash the level, its win panel or its claim bar.
TEST_F(RewardsTest, StoredValuesOutsideTheirRangesAreHarmless) {
  // Covers pen numbers outside the set, claim numbers with no panel, ownership flags other than 0
  // and 1, negative and huge bar loads, and star, unlock and coin values out of range. A ShowRate
  // of 2000000000 still fits an int after one more win is counted.
  const Prefs cases[] = {
      {{"Pen", 9}},
      {{"Pen", -4}, {"Pen0", 1}},
      {{"ClaimPen", 0}},
      {{"ClaimPen", 6}, {"Pen0", 7}, {"Pen1", 1}, {"Pen2", 1}, {"Pen3", 1}, {"Pen4", 1}, {"Pen5", 1}},
      {{"ClaimPen", -3}, {"Pen0", 1}, {"Pen1", 1}, {"Pen2", 1}, {"Pen3", 1}, {"Pen4", 1}, {"Pen5", -1}},
      {{"PenLoad", -50}, {"Pen0", 1}},
      {{"PenLoad", 100000}, {"Pen0", 1}},
      {{"M1StarLevel2", 7}, {"SceneUnlockedBM", -5}, {"Coin", -100}},
      {{"M1StarLevel2", -2}, {"ShowRate", 2000000000}},
  };
  for (const Prefs& prefs : cases) {
    SCOPED_TRACE(::testing::PrintToString(prefs));
    Boot(prefs);
    OpenLevel(kLevel, 2);
    Step(2);
    DrawStroke({{-2.0f, 3.0f}, {-1.5f, 3.0f}, {-1.0f, 3.0f}});
    Find("Win Panel")->SetActive(true);
    // Long enough to pass the wait before filling and run the bar for a while, so the odd values
    // go through that code too.
    Step(200);
    // Which panels exist depends on the prefs, so the first claim button found is clicked. The
    // loop stops there because a claim changes the panels.
    for (int pen = 1; pen <= 5; ++pen) {
      std::string button = "Claim0" + std::to_string(pen) + " ButtonClaim";
      if (E().Find(button)) {
        Click(button);
        break;
      }
    }
    Step(30);
    // The one stroke drawn is still counted once, whatever pen was stored, and claiming a pen does
    // not change the count.
    EXPECT_EQ(Get<UIControl>("MainUI")->tempCount, 1);
    engine.reset();
  }
}

}  // namespace
}  // namespace ps::testing
