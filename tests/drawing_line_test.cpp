// A drawn line on its own: taking points, the shape it gets, and counting the contacts that
// block drawing — in a level scene, with the game's own stroke and ghost templates.
#include <string>
#include <vector>

#include "drawing/line.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// Two walls side by side over the middle of the screen, and a goal out of the way.
constexpr const char* kTwoWalls = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11, 1]}},
  {"name": "Left Wall", "tag": "Wall", "layer": 9, "position": [-1, 0], "shape": {"type": "box", "size": [0.4, 2]}},
  {"name": "Right Wall", "tag": "Wall", "layer": 9, "position": [1, 0], "shape": {"type": "box", "size": [0.4, 2]}},
  {"name": "Flag", "tag": "Target", "layer": 10, "position": [-3, 5], "trigger": true,
   "shape": {"type": "box", "size": [0.6, 0.6]}},
  {"template": "target", "position": [4, -7], "size": [1.5, 1.5]}]})";

class LineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Boot();
    OpenLevel(kTwoWalls);
    Step();
  }
  Line* NewStroke(float width = 0.25f, float minDistance = 0.5f) {
    Object* o = E().Instantiate("Stroke");
    Line* line = o->GetComponent<Line>();
    line->UsePhysics(false);
    line->SetLineWidth(width);
    line->SetPointMinDistance(minDistance);
    return line;
  }
  static std::vector<CircleCollider*> Circles(Line* line) {
    return line->object().GetComponents<CircleCollider>();
  }
};

TEST_F(LineTest, TheSamePointTwiceMakesTwoPointsAThirdIsRefused) {
  Line* line = NewStroke();
  Vec2 p{-2.0f, 3.0f};
  line->AddPoint(p);
  ASSERT_EQ(line->pointsCount, 1);
  // One point: one circle, and the edge collider still as the template made it.
  EXPECT_EQ(Circles(line).size(), 1u);
  EXPECT_EQ(line->edgeCollider->PointCount(), 0);

  line->AddPoint(p);
  line->AddPoint(p);
  EXPECT_EQ(line->pointsCount, 2);
  EXPECT_EQ(line->points, (std::vector<Vec2>{p, p}));
  EXPECT_EQ(line->lineStrip->positionCount(), 2);
  EXPECT_EQ(line->edgeCollider->Points(), (std::vector<Vec2>{p, p}));
  ASSERT_EQ(Circles(line).size(), 2u);
  for (CircleCollider* c : Circles(line)) {
    EXPECT_EQ(c->Offset(), p);
    EXPECT_FLOAT_EQ(c->Radius(), 0.125f);
  }
  EXPECT_EQ(line->GetLastPoint(), p);
  // A line whose points all lie on one spot still builds and lives through frames.
  Step(3);
  EXPECT_EQ(line->pointsCount, 2);
}

TEST_F(LineTest, APointCloserThanTheMinimumDistanceChangesNothing) {
  struct Case {
    float dx;
    bool taken;
  };
  // The minimum distance is 0.5; a point at exactly 0.5 is taken.
  const Case cases[] = {{0.0f, false}, {0.25f, false}, {0.4999f, false}, {0.5f, true}, {1.75f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Line* line = NewStroke();
    line->AddPoint({0.0f, 2.0f});
    line->AddPoint({1.0f, 2.0f});
    std::vector<Vec2> before = line->points;
    line->AddPoint({1.0f + c.dx, 2.0f});
    int expected = c.taken ? 3 : 2;
    EXPECT_EQ(line->pointsCount, expected);
    EXPECT_EQ(static_cast<int>(line->points.size()), expected);
    EXPECT_EQ(line->lineStrip->positionCount(), expected);
    EXPECT_EQ(static_cast<int>(Circles(line).size()), expected);
    EXPECT_EQ(line->edgeCollider->PointCount(), expected);
    if (c.taken) {
      EXPECT_EQ(line->lineStrip->GetPosition(2), Vec3(1.0f + c.dx, 2.0f, 0.0f));
      EXPECT_EQ(line->GetLastPoint(), (Vec2{1.0f + c.dx, 2.0f}));
    } else {
      EXPECT_EQ(line->points, before);
    }
    E().Destroy(&line->object());
    Step();
  }
}

TEST_F(LineTest, ContactsWithTheCountedTagsAreCounted) {
  struct Event {
    bool begin;
    const char* tag;
  };
  struct Case {
    const char* name;
    std::vector<Event> events;
    int count;
    bool blocked;
  };
  const Case cases[] = {
      {"two walls begun, one ended", {{true, "Wall"}, {true, "Wall"}, {false, "Wall"}}, 1, true},
      {"both ended", {{true, "Wall"}, {true, "Wall"}, {false, "Wall"}, {false, "Wall"}}, 0, false},
      {"a target", {{true, "Target"}}, 0, false},
      {"untagged", {{true, "Untagged"}, {false, "Untagged"}}, 0, false},
      {"the delivered object's check", {{true, "BoxCheck"}}, 0, false},
      {"an end with no begin", {{false, "Wall"}}, -1, false},
      {"an end with no begin while blocked",
       {{true, "Box"}, {false, "Box"}, {false, "Line"}, {true, "Car"}},
       0,
       true},
      {"a target ending does not unblock", {{true, "Wheel"}, {false, "Target"}}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line* ghost = E().Instantiate("Ghost")->GetComponent<Line>();
    for (const Event& ev : c.events)
      E().DeliverContact(&ghost->object(),
                         ev.begin ? Engine::ContactKind::kTriggerEnter : Engine::ContactKind::kTriggerExit,
                         Contact{nullptr, nullptr, ev.tag});
    EXPECT_EQ(ghost->countCollision, c.count);
    EXPECT_EQ(ghost->blocked, c.blocked);
    E().Destroy(&ghost->object());
    Step();
  }
  // Every counted tag counts, each on its own.
  for (const char* tag :
       {"Wall", "Line", "Barrier", "Wheel", "Box", "Wood", "Car", "BapBenh", "ConLac", "GaiXoay"}) {
    SCOPED_TRACE(tag);
    Line* ghost = E().Instantiate("Ghost")->GetComponent<Line>();
    E().DeliverContact(&ghost->object(), Engine::ContactKind::kTriggerEnter, Contact{nullptr, nullptr, tag});
    EXPECT_TRUE(ghost->blocked);
    EXPECT_EQ(ghost->countCollision, 1);
    E().Destroy(&ghost->object());
    Step();
  }
}

// The ghost template sees static walls through real contacts, one count per wall, and lets go
// of each as its segment leaves it; a trigger area tagged otherwise never counts.
TEST_F(LineTest, AGhostSegmentCountsTheWallsItCrosses) {
  Line* ghost = E().Instantiate("Ghost")->GetComponent<Line>();
  ghost->edgeCollider->SetEdgeRadius(0.05f);
  auto place = [&](Vec2 a, Vec2 b) {
    ghost->edgeCollider->SetPoints({a, b});
    Step(2);
  };
  place({-3.0f, 5.0f}, {-2.0f, 5.0f});  // through the "Target" flag only
  EXPECT_EQ(ghost->countCollision, 0);
  EXPECT_FALSE(ghost->blocked);

  place({-2.0f, 0.0f}, {2.0f, 0.0f});  // across both walls
  EXPECT_EQ(ghost->countCollision, 2);
  EXPECT_TRUE(ghost->blocked);

  place({0.0f, 0.0f}, {2.0f, 0.0f});  // across the right wall only
  EXPECT_EQ(ghost->countCollision, 1);
  EXPECT_TRUE(ghost->blocked);

  place({0.0f, 0.0f}, {0.0f, 3.0f});  // between them
  EXPECT_EQ(ghost->countCollision, 0);
  EXPECT_FALSE(ghost->blocked);

  // The ghost floats: no gravity, never pushed by what it overlaps.
  EXPECT_EQ(ghost->object().Position(), Vec3(0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace ps::testing
