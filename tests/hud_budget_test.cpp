// The stroke budget on the HUD, played with real strokes: stars held, the allowance label, the
// stroke counter and the star pictures after every stroke; and the drawing pause.
#include <string>
#include <vector>

#include "drawing/line.h"
#include "drawing/temp_draw_line.h"
#include "level/ui_control.h"
#include "platform/ui/text_label.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

std::string LevelWithBudget(const std::string& setupStar) {
  return R"({"mode": 1, "level": 1, "setupStar": )" + setupStar + R"(, "objects": [
    {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11, 1]}},
    {"template": "target", "position": [4, -7], "size": [1.5, 1.5]}]})";
}

class BudgetTest : public GameTest {
 protected:
  UIControl* Open(const std::string& setupStar) {
    Boot();
    OpenLevel(LevelWithBudget(setupStar));
    Step(2);
    return Get<UIControl>("MainUI");
  }
  // A short stroke high up, each at its own place so that none blocks the next.
  void OneStroke(int i) {
    float x = -4.5f + 0.9f * (i % 10);
    DrawStroke({{x, 7.0f}, {x + 0.3f, 7.0f}, {x + 0.6f, 7.0f}});
  }
  std::string Text(const std::string& name) { return Get<TextLabel>(name)->Text(); }
  bool Shown(const std::string& name) { return Find(name)->ActiveSelf(); }
};

struct Row {
  int stars;
  const char* allowance;
};

TEST_F(BudgetTest, StarsAndAllowanceFollowTheBudgetTable) {
  struct Budget {
    const char* setupStar;
    std::vector<Row> afterStrokes;  // index: strokes finished
  };
  const Budget budgets[] = {
      // c 1, b 1, a 2: three stars up to 2 strokes, two for 3-4, one for 5-6, none from 7.
      {"[1, 1, 2]", {{3, "2"}, {3, "2"}, {3, "2"}, {2, "4"}, {2, "4"}, {1, "6"}, {1, "6"}, {0, ""}, {0, ""}}},
      // a 0: the first stroke takes the third star.
      {"[2, 0, 0]", {{3, "0"}, {2, "1"}, {1, "4"}, {1, "4"}, {1, "4"}, {0, ""}, {0, ""}}},
  };
  for (const Budget& budget : budgets) {
    SCOPED_TRACE(budget.setupStar);
    UIControl* hud = Open(budget.setupStar);
    for (size_t strokes = 0; strokes < budget.afterStrokes.size(); ++strokes) {
      SCOPED_TRACE("strokes " + std::to_string(strokes));
      if (strokes > 0) OneStroke(static_cast<int>(strokes));
      Step();  // the HUD sees the stroke in the same frame or the next
      const Row& row = budget.afterStrokes[strokes];
      EXPECT_EQ(hud->tempCount, static_cast<int>(strokes));
      EXPECT_EQ(hud->countStar, row.stars);
      EXPECT_EQ(Text("Allowance"), row.allowance);
      EXPECT_EQ(Text("Line Count"), std::to_string(strokes));  // also once every star is lost
      EXPECT_EQ(Shown("Star1"), row.stars >= 1);
      EXPECT_EQ(Shown("Star2"), row.stars >= 2);
      EXPECT_EQ(Shown("Star3"), row.stars >= 3);
    }
    engine.reset();
  }
}

TEST_F(BudgetTest, APauseWithinATenthOfASecondOfAResumeIsUndoneWhenTheResumeWaitEnds) {
  UIControl* hud = Open("[1, 1, 1]");
  hud->PauseDrawLine();
  EXPECT_TRUE(hud->stopDrawLine);  // at once
  hud->ResumeDrawLine();
  Step(3);  // 0.05 s
  EXPECT_TRUE(hud->stopDrawLine);
  // A press while still paused begins nothing.
  Press({-2.0f, 3.0f});
  Step();
  EXPECT_FALSE(Get<TempDrawLine>("Draw Line")->line);
  Release();
  Step();
  hud->PauseDrawLine();  // 0.083 s after the resume
  EXPECT_TRUE(hud->stopDrawLine);
  Step(4);  // past 0.1 s
  EXPECT_FALSE(hud->stopDrawLine);
  EXPECT_EQ(hud->tempCount, 0);
  // Drawing works again.
  DrawStroke({{-2.0f, 3.0f}, {-1.5f, 3.0f}});
  Step();
  EXPECT_EQ(hud->tempCount, 1);
}

TEST_F(BudgetTest, PausingDuringAStrokeStopsItsGrowthButItStillCountsOnRelease) {
  UIControl* hud = Open("[1, 1, 1]");
  auto* draw = Get<TempDrawLine>("Draw Line");
  Press({-3.0f, 3.0f});
  Step();
  Move({-2.5f, 3.0f});
  Step();
  ASSERT_TRUE(draw->line);
  int points = draw->line->pointsCount;
  hud->PauseDrawLine();
  for (float x = -2.0f; x < 0.0f; x += 0.5f) {
    Move({x, 3.0f});
    Step();
  }
  EXPECT_EQ(draw->line->pointsCount, points);
  Release();
  Step(2);
  EXPECT_FALSE(draw->line);
  EXPECT_EQ(hud->tempCount, 1);
}

}  // namespace
}  // namespace ps::testing
