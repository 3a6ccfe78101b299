// The HUD's navigation and start call over the scene numbering: next level, level select, the
// page memory, the level label, the analytics event and the pen to claim; and navigation to
// scenes that are not in the build.
#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "level/ui_control.h"
#include "platform/services/analytics.h"
#include "platform/services/services.h"
#include "platform/ui/text_label.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// The HUD works from the scene index alone, so one small level serves under every index.
constexpr const char* kLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11, 1]}},
  {"template": "target", "position": [4, -7], "size": [1.5, 1.5]}]})";

constexpr int kUnchangedPage = 99;
using Destination = std::variant<std::monostate, int, std::string>;  // nothing, a level, a screen

class NavigationTest : public GameTest {
 protected:
  UIControl* Open(int index) {
    OpenLevel(kLevel, index);
    Step();
    return Get<UIControl>("MainUI");
  }
  std::vector<std::string> Analytics() { return E().GetSystem<Services>()->analytics().SentEvents(); }
  // Where the engine is after the call, given time for a background load.
  Destination After(UIControl* hud, void (UIControl::*op)(), int from) {
    (hud->*op)();
    Step(3);
    if (E().ActiveSceneIndex() == from && E().ActiveSceneName() == "Test Level") return std::monostate{};
    if (E().ActiveSceneName() == "Probe") return E().ActiveSceneIndex();
    return E().ActiveSceneName();
  }
};

std::string Describe(const Destination& d) {
  if (std::holds_alternative<std::monostate>(d)) return "nothing";
  if (const int* i = std::get_if<int>(&d)) return "scene " + std::to_string(*i);
  return "\"" + std::get<std::string>(d) + "\"";
}

TEST_F(NavigationTest, EverySceneIndexNavigatesByItsModeAndLevel) {
  struct Row {
    int index;
    Destination next;
    Destination select;
    int page;
    const char* label;
    const char* event;
  };
  const Row rows[] = {
      {1, 2, "Basic Mode", 0, "Level 1", "Playing_mode_1_level_1"},
      {7, 8, "Basic Mode", 0, "Level 7", "Playing_mode_1_level_7"},
      {15, 16, "Basic Mode", 0, "Level 15", "Playing_mode_1_level_15"},
      {16, 17, "Basic Mode", 1, "Level 16", "Playing_mode_1_level_16"},
      {89, 90, "Basic Mode", 5, "Level 89", "Playing_mode_1_level_89"},
      {90, "Basic Mode", "Basic Mode", 5, "Level 90", "Playing_mode_1_level_90"},
      {91, 92, "Collect Wood", 0, "Level 1", "Playing_mode_2_level_1"},
      {106, 107, "Collect Wood", 1, "Level 16", "Playing_mode_2_level_16"},
      {110, "Collect Wood", "Collect Wood", 1, "Level 20", "Playing_mode_2_level_20"},
      {111, 112, "Water Mode", 0, "Level 1", "Playing_mode_3_level_1"},
      {122, 123, "Water Mode", 0, "Level 12", "Playing_mode_3_level_12"},
      {130, "Water Mode", "Water Mode", 1, "Level 20", "Playing_mode_3_level_20"},
      {131, 132, "Space Mode", 0, "Level 1", "Playing_mode_4_level_1"},
      {149, 150, "Space Mode", 1, "Level 19", "Playing_mode_4_level_19"},
      {150, "Space Mode", "Space Mode", 1, "Level 20", "Playing_mode_4_level_20"},
      // Above the last level: nothing moves, nothing is stored, the label stays as built.
      {170, std::monostate{}, std::monostate{}, kUnchangedPage, "", "Playing_mode_0_level_0"},
  };
  Boot();
  for (const Row& row : rows) {
    SCOPED_TRACE("scene " + std::to_string(row.index));
    E().RegisterScene(row.index + 1, "Probe", [](Engine&) {});
    E().log().Clear();
    UIControl* hud = Open(row.index);
    ASSERT_NE(hud, nullptr);

    // The start call: the event, in the log and to analytics; the label from the start.
    EXPECT_EQ(E().log().Count(row.event), 1);
    std::vector<std::string> sent = Analytics();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), row.event), 1) << row.event;
    EXPECT_EQ(Get<TextLabel>("ShowLevelNumber")->Text(), row.label);
    Get<TextLabel>("ShowLevelNumber")->SetText("");
    hud->ShowLevelNumber();
    EXPECT_EQ(Get<TextLabel>("ShowLevelNumber")->Text(), row.label);

    E().prefs().SetInt("PageNumber", kUnchangedPage);
    hud->SceneInPage();
    EXPECT_EQ(Pref("PageNumber"), row.page);

    EXPECT_EQ(Describe(After(hud, &UIControl::SellectLevelInSetting, row.index)), Describe(row.select));
    hud = Open(row.index);
    EXPECT_EQ(Describe(After(hud, &UIControl::SellectLevelInLevelComplete, row.index)), Describe(row.select));
    hud = Open(row.index);
    EXPECT_EQ(Describe(After(hud, &UIControl::NextScene, row.index)), Describe(row.next));
    EXPECT_FALSE(E().log().Contains("is not in the build"));
  }
}

TEST_F(NavigationTest, TheNextLevelButtonOfTheWinPanelOpensTheNextLevel) {
  Boot();
  E().RegisterScene(13, "Probe", [](Engine&) {});
  Open(12);
  Find("Win Panel")->SetActive(true);
  Step(2);
  Click("ButtonNext");
  Step(2);
  EXPECT_EQ(E().ActiveSceneIndex(), 13);
}

TEST_F(NavigationTest, RetryReopensTheLevelAfterAQuarterSecondWithFreshState) {
  Boot();
  UIControl* hud = Open(4);
  DrawStroke({{-2.0f, 3.0f}, {-1.5f, 3.0f}});
  Step();
  ASSERT_EQ(hud->tempCount, 1);
  Ref<UIControl> visit(hud);  // reads none once the visit's HUD is gone
  hud->Reset();
  Step(14);  // 0.23 s: still the same visit
  EXPECT_EQ(visit.Get(), hud);
  Step(4);
  UIControl* fresh = Get<UIControl>("MainUI");
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(visit.Get(), nullptr);  // a new HUD, even where the allocator reused the old address
  EXPECT_EQ(E().ActiveSceneIndex(), 4);
  EXPECT_EQ(fresh->tempCount, 0);
  EXPECT_TRUE(E().FindAllWithTag("Line").empty());
}

TEST_F(NavigationTest, SetPenLoadPicksTheFirstPenNotOwned) {
  struct Case {
    std::vector<int> owned;
    int claimPenBefore;
    int claimPen;
  };
  const Case cases[] = {
      {{0, 1, 3}, 0, 2},          {{0}, 0, 1}, {{}, 3, 0}, {{0, 1, 2, 3, 4}, 1, 5}, {{1, 2, 3, 4, 5}, 4, 0},
      {{0, 1, 2, 3, 4, 5}, 4, 4},  // every pen owned: left as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.owned));
    std::map<std::string, int> prefs{{"ClaimPen", c.claimPenBefore}};
    for (int pen : c.owned) prefs["Pen" + std::to_string(pen)] = 1;
    Boot(prefs);
    Open(3);
    EXPECT_EQ(Pref("ClaimPen"), c.claimPen);
    engine.reset();
  }
}

// Every way out of a level when none of the scenes it leads to is in the build: each writes an
// error line and the level stays as it is.
TEST_F(NavigationTest, NavigationToScenesThatDoNotExistWritesAnErrorAndStays) {
  BootWithoutScenes();
  UIControl* hud = Open(5);
  struct Case {
    const char* name;
    void (UIControl::*op)();
    const char* missing;
  };
  const Case cases[] = {
      {"next level", &UIControl::NextScene, "Scene 6"},
      {"home", &UIControl::GoHome, "Scene 'Home'"},
      {"level select", &UIControl::SellectLevelInSetting, "Scene 'Basic Mode'"},
      {"level select from the win panel", &UIControl::SellectLevelInLevelComplete, "Scene 'Basic Mode'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    E().log().Clear();
    (hud->*c.op)();
    Step(3);
    ASSERT_EQ(Get<UIControl>("MainUI"), hud);  // the same visit of the same level
    EXPECT_EQ(E().ActiveSceneIndex(), 5);
    bool errorLine = false;
    for (const Log::Line& line : E().log().Lines())
      errorLine |= line.level == Log::Level::kError && line.text.find(c.missing) != std::string::npos;
    EXPECT_TRUE(errorLine) << "no error naming " << c.missing;
  }
  // The level still plays.
  DrawStroke({{-2.0f, 3.0f}, {-1.5f, 3.0f}});
  Step();
  EXPECT_EQ(hud->tempCount, 1);
}

}  // namespace
}  // namespace ps::testing
