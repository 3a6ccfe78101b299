// The game boots, every screen opens, and a level is played by a finger through the fixture.
#include "drawing/temp_draw_line.h"
#include "level/ui_control.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

class GameSmokeTest : public GameTest {};

TEST_F(GameSmokeTest, EveryMenuScreenOpens) {
  Boot();
  // One engine serves all the screens, each opened over the one before, so leaving a screen is
  // exercised too.
  for (const char* name :
       {"Title", "Home", "Basic Mode", "Collect Wood", "Water Mode", "Space Mode", "Shop"}) {
    SCOPED_TRACE(name);
    OpenScene(std::string(name));
    Step(5);
    EXPECT_EQ(E().ActiveSceneName(), name);
  }
}

TEST_F(GameSmokeTest, AFingerDrawsAStrokeThatCounts) {
  Boot();
  OpenLevel(R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
    {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8], "shape": {"type": "box", "size": [11, 1]}},
    {"template": "box", "position": [-3, -7], "size": [0.8, 0.8]},
    {"template": "target", "position": [3, -6.5], "size": [2, 2]}]})");
  Step(2);
  // The stroke runs at y 0, well above the target, whose top is at -6.5 + 2 / 2 = -5.5, so no
  // level object is in its way.
  DrawStroke({{-2, 0}, {-1, 0}, {0, 0}, {1, 0}});
  Step(2);
  auto* hud = Get<UIControl>("MainUI");
  auto* draw = Get<TempDrawLine>("Draw Line");
  ASSERT_NE(hud, nullptr);
  // One finished stroke must show in the HUD's count, the drawer's count and the objects tagged
  // Line alike.
  EXPECT_EQ(hud->tempCount, 1);
  EXPECT_EQ(draw->countLine, 1);
  EXPECT_EQ(E().FindAllWithTag("Line").size(), 1u);
}

}  // namespace
}  // namespace ps::testing
