// The level-select screens: the snapping pager driven by a finger and by the next and back
// buttons, the remembered page, and the level buttons with their locks, best stars and loads.
#include "menus/level_select.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text_label.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

bool Shown(Object* o) {
  return o && o->ActiveSelf();
}

// A point of the pager between level buttons (no button takes the press there), screen pixels.
constexpr Vec2 kPagerGap{390.0f, 1360.0f};

class LevelSelectTest : public GameTest {
 protected:
  void Open(const std::string& screen, const std::map<std::string, int>& prefs = {}) {
    Boot(prefs);
    // Stand-ins for the level scenes, so that a load is seen whatever levels the game ships.
    for (int index : {1, 2, 95, 131, 150})
      E().RegisterScene(index, "Stub " + std::to_string(index),
                        [](Engine& e) { e.CreateObject("Stub Camera")->AddComponent<Camera>(); });
    OpenScene(screen);
    Step();
  }
  SwipeMenu& Pager() { return *E().FindComponent<SwipeMenu>(); }
  float Value() { return Pager().scrollbar.Get()->Value(); }
  float PageScale(int page) { return Pager().object().Child(page)->LocalScale().x; }
  // A finger on the pager's gap, moved `dx` pixels in `steps` frames, then lifted.
  void Swipe(float dx, int steps = 6) {
    PressScreen(kPagerGap);
    Step();
    for (int i = 1; i <= steps; ++i) {
      MoveScreen(kPagerGap + Vec2{dx * static_cast<float>(i) / static_cast<float>(steps), 0.0f});
      Step();
    }
    Release();
    Step();
  }
  Level& Button(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "Button %02d", level);
    Level* l = Get<Level>(name);
    EXPECT_NE(l, nullptr) << name;
    return *l;
  }
};

TEST_F(LevelSelectTest, ReleasingOnABandBorderSelectsNoPage) {
  Open("Collect Wood");
  Step(30);
  const float scale0 = PageScale(0), scale1 = PageScale(1);
  Swipe(-540.0f);  // half the scroll range: the border of the two bands
  ASSERT_EQ(Value(), 0.5f);
  Step(60);
  EXPECT_EQ(Value(), 0.5f) << "the scroll stays where the finger left it";
  EXPECT_EQ(Pager().pageNumber, 0);
  EXPECT_EQ(PageScale(0), scale0) << "no page changes scale";
  EXPECT_EQ(PageScale(1), scale1);

  // The same swipe a little further lands in page 2's band and glides there.
  Swipe(-60.0f);
  Step(200);
  EXPECT_EQ(Pager().pageNumber, 1);
  EXPECT_NEAR(Value(), 1.0f, 1e-3f);
  EXPECT_NEAR(PageScale(1), 1.0f, 1e-3f);
  EXPECT_NEAR(PageScale(0), 0.6f, 1e-3f);
}

TEST_F(LevelSelectTest, NextAndBackStopAtTheEnds) {
  struct Case {
    const char* screen;
    int storedPage;
    const char* button;
    int expectedPage;
    float expectedValue;
  };
  const Case cases[] = {
      {"Basic Mode", 5, "ButtonNext", 5, 1.0f},  // the last page
      {"Basic Mode", 0, "ButtonBack", 0, 0.0f},  // the first
      {"Collect Wood", 1, "ButtonNext", 1, 1.0f},
      {"Basic Mode", 0, "ButtonNext", 1, 0.2f},  // and where there is a page to go to
      {"Basic Mode", 3, "ButtonBack", 2, 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " page " + std::to_string(c.storedPage) + " " + c.button);
    Open(c.screen, {{"PageNumber", c.storedPage}});
    Step(5);
    Click(c.button);
    const bool moves = c.expectedPage != c.storedPage;
    EXPECT_EQ(Pager().useButton, moves);
    EXPECT_EQ(Pager().pageNumber, c.expectedPage);
    Step(150);
    EXPECT_NEAR(Value(), c.expectedValue, 1e-4f);
    // The page marks: the current page's entry is hidden, every other one shown.
    for (size_t i = 0; i < Pager().page.size(); ++i)
      EXPECT_EQ(Shown(Pager().page[i].Get()), static_cast<int>(i) != c.expectedPage) << "mark " << i;
    engine.reset();
  }
}

TEST_F(LevelSelectTest, ButtonPagingGrowsTheNewPageAndShrinksTheOldOne) {
  Open("Basic Mode");
  Step(60);
  ASSERT_NEAR(PageScale(0), 1.0f, 1e-3f);
  Click("ButtonNext");
  const float before = Value();
  Step();
  EXPECT_NEAR(Value(), before + (0.2f - before) * 0.1f, 1e-6f) << "a tenth of the way each frame";
  Step(100);
  EXPECT_NEAR(PageScale(1), 1.0f, 1e-3f);
  EXPECT_NEAR(PageScale(0), 0.6f, 1e-3f);
}

TEST_F(LevelSelectTest, ATouchDuringButtonPagingCancelsIt) {
  Open("Basic Mode");
  Step(5);
  Click("ButtonNext");
  Click("ButtonNext");  // on its way to page 3 (0.4)
  ASSERT_EQ(Pager().pageNumber, 2);
  Step(3);
  PressScreen(kPagerGap);
  Step();
  EXPECT_FALSE(Pager().useButton);
  const float atTouch = Value();
  ASSERT_GT(atTouch, 0.1f);
  ASSERT_LT(atTouch, 0.3f) << "the scroll is still in page 2's band";
  Step(10);
  EXPECT_EQ(Value(), atTouch) << "a finger that does not move holds the scroll";
  Release();
  Step(200);
  EXPECT_EQ(Pager().pageNumber, 1) << "snapped to the page whose band held the release";
  EXPECT_NEAR(Value(), 0.2f, 1e-3f);
}

TEST_F(LevelSelectTest, TheStoredPageOpensWhereTheScreenHasIt) {
  struct Case {
    const char* screen;
    int stored;
    int page;
    float value;
  };
  const Case cases[] = {
      {"Basic Mode", 2, 2, 0.4f}, {"Collect Wood", 2, 0, 0.0f}, {"Basic Mode", 5, 5, 1.0f},
      {"Water Mode", 1, 1, 1.0f}, {"Space Mode", -1, 0, 0.0f},  {"Basic Mode", 6, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " with PageNumber " + std::to_string(c.stored));
    Open(c.screen, {{"PageNumber", c.stored}});
    EXPECT_EQ(Pager().pageNumber, c.page);
    EXPECT_NEAR(Value(), c.value, 1e-6f) << "opens on the page at once";
    Step(30);
    EXPECT_NEAR(Value(), c.value, 1e-6f);
    EXPECT_EQ(Pref("PageNumber"), c.stored) << "the pager never stores the key";
    engine.reset();
  }
}

TEST_F(LevelSelectTest, OnAFirstRunOnlyLevelOneIsOpen) {
  for (const char* screen : {"Basic Mode", "Collect Wood", "Water Mode", "Space Mode"}) {
    SCOPED_TRACE(screen);
    Boot();
    OpenScene("Home");
    Step(2);
    OpenScene(std::string(screen));
    Step(2);
    EXPECT_FALSE(Shown(Button(1).locked.Get()));
    EXPECT_EQ(Button(1).levelNumber.Get()->Text(), "1");
    for (int level : {2, 3, 15}) {
      EXPECT_TRUE(Shown(Button(level).locked.Get())) << level;
      EXPECT_EQ(Button(level).levelNumber.Get()->Text(), "") << level;
    }
    engine.reset();
  }
}

TEST_F(LevelSelectTest, ALockedButtonDoesNothingAndAnOpenOneLoadsItsLevel) {
  Open("Basic Mode", {{"SceneUnlockedBM", 1}});
  Click("Button 02");
  Step(3);
  EXPECT_EQ(E().ActiveSceneName(), "Basic Mode");
  Click("Button 01");
  Step();
  EXPECT_EQ(E().ActiveSceneIndex(), 1);
}

TEST_F(LevelSelectTest, BestStarsShowAsStored) {
  struct Case {
    std::optional<int> best;  // none: the key is absent
    int shown;
  };
  const Case cases[] = {{std::nullopt, 0}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best ? std::to_string(*c.best) : "absent");
    std::map<std::string, int> prefs{{"SceneUnlockedBM", 30}};
    if (c.best) prefs["M1StarLevel17"] = *c.best;
    Open("Basic Mode", prefs);
    Level& l = Button(17);
    // Stars are hidden from the third down: n shown stars are the first n.
    EXPECT_EQ(Shown(l.star1.Get()), c.shown >= 1);
    EXPECT_EQ(Shown(l.star2.Get()), c.shown >= 2);
    EXPECT_EQ(Shown(l.star3.Get()), c.shown >= 3);
    engine.reset();
  }
}

TEST_F(LevelSelectTest, EachModeLoadsItsOwnSceneNumbers) {
  struct Case {
    const char* screen;
    std::map<std::string, int> prefs;
    const char* button;
    int scene;
  };
  const Case cases[] = {
      {"Collect Wood", {{"SceneUnlockedCW", 5}}, "Button 05", 95},
      {"Space Mode", {{"SceneUnlockedSM", 20}, {"PageNumber", 1}}, "Button 20", 150},
      {"Space Mode", {{"SceneUnlockedSM", 1}}, "Button 01", 131},
      {"Basic Mode", {{"SceneUnlockedBM", 2}}, "Button 02", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button + std::string(" of ") + c.screen);
    Open(c.screen, c.prefs);
    Step(2);
    Click(c.button);
    Step();
    EXPECT_EQ(E().ActiveSceneIndex(), c.scene);
    engine.reset();
  }
}

}  // namespace
}  // namespace ps::testing
