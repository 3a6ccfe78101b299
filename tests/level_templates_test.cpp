// The prop templates as players meet them: the elevator's HUD buttons drive its platform, and the
// truck drives level and keeps its load in the bed.
#include <cmath>

#include "tests/game_fixture.h"
#include "vehicles/car_control.h"

namespace ps::testing {
namespace {

class LevelTemplatesTest : public GameTest {};

TEST_F(LevelTemplatesTest, ElevatorButtonsMoveThePlatformBothWays) {
  Boot();
  OpenLevel(R"({"mode": 1, "level": 10, "setupStar": [1, 1, 1], "objects": [
    {"template": "elevator", "position": [0, -2], "size": [2, 0.3], "up": [0, 0], "down": [0, -2]},
    {"template": "target", "position": [3, 3], "size": [1, 1]}]})",
            10);
  Step(2);
  Object* platform = Find("Platform");
  ASSERT_NE(platform, nullptr);
  struct Case {
    const char* button;
    float dy;  // after one second held
  };
  for (Case c : {Case{"ButtonUp", 0.2f}, Case{"ButtonDown", -0.2f}}) {
    SCOPED_TRACE(c.button);
    float before = platform->Position().y;
    Press_(c.button);
    Step(60);
    Release();
    Step(1);
    EXPECT_NEAR(platform->Position().y - before, c.dy, 0.01f);
  }
}

// A truck driven right for two seconds on flat ground stays level (no wheelie from its motors)
// and a box riding in its bed is still there when it stops.
TEST_F(LevelTemplatesTest, TruckDrivesLevelAndKeepsItsLoad) {
  for (int speed : {90, 120}) {
    SCOPED_TRACE(speed);
    Boot();
    OpenLevel(R"({"mode": 1, "level": 6, "setupStar": [1, 1, 1], "objects": [
      {"name": "Road", "tag": "Wall", "layer": 9, "position": [0, -2.5], "shape": {"type": "box", "size": [30, 1]}},
      {"template": "truck", "name": "CarRight", "position": [-4, -1.43], "speed": )" +
                  std::to_string(speed) + R"(},
      {"template": "box", "name": "Box", "position": [-4.2, -0.92], "size": [0.6, 0.6]},
      {"template": "target", "position": [3, 3], "size": [1, 1]}]})",
              6);
    Step(30);
    Object* truck = Find("CarRight");
    Object* box = Find("Box");
    ASSERT_NE(truck, nullptr);
    float start = truck->Position().x;
    float maxTilt = 0.0f;
    Press_("ButtonRight");
    for (int i = 0; i < 120; ++i) {
      Step(1);
      maxTilt = std::max(maxTilt, std::fabs(truck->Rotation()));
    }
    Release();
    Step(90);
    EXPECT_LT(maxTilt, 8.0f);
    EXPECT_NEAR(truck->Position().x - start, 2.0f * speed / 60.0f, 0.35f);
    // Still in the bed: between the tail and the cab, resting on the chassis.
    float inBed = box->Position().x - truck->Position().x;
    EXPECT_GT(inBed, -0.9f);
    EXPECT_LT(inBed, 0.13f);
    EXPECT_GT(box->Position().y, truck->Position().y + 0.3f);
    engine.reset();
  }
}

}  // namespace
}  // namespace ps::testing
