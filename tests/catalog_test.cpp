// Scene numbering and stored-key names.
#include "level/catalog.h"

#include <gtest/gtest.h>

namespace ps::catalog {
namespace {

TEST(CatalogTest, SceneIndexToModeLevelAndPage) {
  struct Case {
    int scene, mode, level, page;
    const char* selectScene;
  };
  // Levels restart at 1 in each mode and pages hold 15 levels counted from 0: scene 106 is level
  // 106 - 90 = 16 of mode 2, so page (16 - 1) / 15 = 1. Scenes 0 and 151 fall just outside the
  // range.
  const Case cases[] = {
      {1, 1, 1, 0, "Basic Mode"},      {15, 1, 15, 0, "Basic Mode"},  {16, 1, 16, 1, "Basic Mode"},
      {90, 1, 90, 5, "Basic Mode"},    {91, 2, 1, 0, "Collect Wood"}, {105, 2, 15, 0, "Collect Wood"},
      {106, 2, 16, 1, "Collect Wood"}, {122, 3, 12, 0, "Water Mode"}, {131, 4, 1, 0, "Space Mode"},
      {150, 4, 20, 1, "Space Mode"},   {151, 0, 0, -1, nullptr},      {0, 0, 0, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("scene " + std::to_string(c.scene));
    LevelId id = LevelOfScene(c.scene);
    EXPECT_EQ(id.mode, c.mode);
    EXPECT_EQ(id.level, c.level);
    const Mode* m = ModeOfScene(c.scene);
    // A null name marks a scene with no mode; skipping the rest avoids dereferencing the null mode
    // below.
    if (!c.selectScene) {
      EXPECT_EQ(m, nullptr);
      continue;
    }
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->selectScene, c.selectScene);
    EXPECT_EQ(PageOfLevel(id.level), c.page);
    // The round trip keeps the two mappings inverse to each other.
    EXPECT_EQ(SceneOfLevel(id.mode, id.level), c.scene);
  }
}

TEST(CatalogTest, KeyNamesHaveNoLeadingZeros) {
  EXPECT_EQ(StarKey(1, 7), "M1StarLevel7");
  EXPECT_EQ(StarKey(3, 12), "M3StarLevel12");
  EXPECT_EQ(PenKey(0), "Pen0");
  EXPECT_EQ(TutorialKey(122), "Tutorial122");
  EXPECT_EQ(UnlockModeKey(2), "UnlockMode2");
  EXPECT_STREQ(ModeByNumber(4)->unlockedKey, "SceneUnlockedSM");
  EXPECT_EQ(ModeByNumber(5), nullptr);
}

TEST(CatalogTest, NumbersInObjectNames) {
  // The second argument is the index where the digits start, here just after both spaces.
  EXPECT_EQ(NumberAt("Level  07", 7), 7);
  EXPECT_EQ(NumberAt("Claim03", 5), 3);
  EXPECT_EQ(NumberAt("Button 5 ", 7), 5);
  EXPECT_EQ(NumberAt("ClaimPen", 5), std::nullopt);
  EXPECT_EQ(NumberAt("Pen01x", 3), 1);
  // The index lies past the five characters, which must give no number.
  EXPECT_EQ(NumberAt("short", 7), std::nullopt);
}

}  // namespace
}  // namespace ps::catalog
