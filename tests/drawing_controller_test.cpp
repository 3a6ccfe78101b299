// The drawing controller played by a scripted finger over real physics: taps, presses over a
// wall, dragging across it with the ghost segment, a second finger, a mouse click, and the
// level standing still while a stroke is drawn.
#include <string>
#include <vector>

#include "drawing/line.h"
#include "drawing/temp_draw_line.h"
#include "level/ui_control.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderers.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// A wall standing in the middle (x 1.2 to 1.8, y -2 to 2) over a floor whose top is at y -8.5.
constexpr const char* kWallLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11, 1]}},
  {"name": "Wall", "tag": "Wall", "layer": 9, "position": [1.5, 0], "shape": {"type": "box", "size": [0.6, 4]}},
  {"template": "target", "position": [4, -7], "size": [1.5, 1.5]}]})";

constexpr Vec2 kOnWall{1.5f, 0.0f};

class DrawingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Boot();
    OpenLevel(kWallLevel);
    Step(2);
    draw = Get<TempDrawLine>("Draw Line");
    hud = Get<UIControl>("MainUI");
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(hud, nullptr);
  }
  void MoveTo(Vec2 p, int frames = 1) {
    Move(p);
    Step(frames);
  }
  std::vector<Object*> Strokes() { return E().FindAllWithTag("Line"); }
  Line* Ghost() { return draw->tempLine.Get(); }
  // Drags from the left to just past the wall, one step a frame; returns the stroke.
  Line* DragIntoTheWall() {
    Press({-1.0f, 0.0f});
    Step();
    for (float x = -0.8f; x < 3.01f; x += 0.2f) MoveTo({x, 0.0f});
    return draw->line.Get();
  }

  TempDrawLine* draw = nullptr;
  UIControl* hud = nullptr;
};

TEST_F(DrawingTest, ATapMakesAOneOrTwoPointStrokeThatCountsAndFallsAsADisc) {
  struct Case {
    int heldFrames;
    int points;
  };
  // The second point has no distance test, so a finger held still gives two points, never more.
  const Case cases[] = {{1, 1}, {2, 2}, {6, 2}};
  int strokes = 0;
  float x = -4.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldFrames);
    Vec2 at{x, 4.0f};
    Press(at);
    Step(c.heldFrames);
    ASSERT_TRUE(draw->line);
    Line* stroke = draw->line.Get();
    EXPECT_FALSE(stroke->rb->Simulated());  // neither falls nor collides while drawn
    Release();
    Step();
    ++strokes;
    EXPECT_FALSE(draw->line);
    EXPECT_EQ(stroke->pointsCount, c.points);
    for (Vec2 p : stroke->points) EXPECT_TRUE(Near(p, at));
    EXPECT_EQ(stroke->object().Tag(), "Line");
    EXPECT_EQ(stroke->object().Layer(), 8);
    EXPECT_TRUE(stroke->rb->Simulated());
    EXPECT_EQ(draw->countLine, strokes);
    EXPECT_EQ(hud->tempCount, strokes);

    // It drops onto the floor and rests there on a disc of the stroke's width, where it fell.
    Step(150);
    Vec2 centre = stroke->object().TransformPoint(stroke->points[0]);
    EXPECT_NEAR(centre.y, -8.5f + draw->lineWidth * 0.5f, 0.03f);
    EXPECT_NEAR(centre.x, at.x, 0.05f);
    x += 1.5f;
  }
  EXPECT_EQ(Strokes().size(), 3u);
}

TEST_F(DrawingTest, APressOverAWallCreatesNothingUntilTheFingerIsFree) {
  // Pressed and released over the wall: nothing at all.
  Press(kOnWall);
  Step();
  EXPECT_TRUE(draw->blocked);
  EXPECT_FALSE(draw->line);
  Release();
  Step();
  EXPECT_FALSE(draw->blocked);
  EXPECT_FALSE(draw->line);
  EXPECT_EQ(CountNamed("Stroke"), 0);
  EXPECT_EQ(draw->countLine, 0);
  EXPECT_EQ(hud->tempCount, 0);

  // Pressed over the wall, then moved off its top: the stroke begins in the first free frame
  // and takes its first point, where the finger is, in the next.
  Press(kOnWall);
  Step();
  Vec2 free{1.5f, 3.0f};
  MoveTo(free);
  ASSERT_TRUE(draw->line);
  EXPECT_FALSE(draw->blocked);
  EXPECT_EQ(draw->line->pointsCount, 0);
  Step();
  ASSERT_EQ(draw->line->pointsCount, 1);
  EXPECT_TRUE(Near(draw->line->points[0], free));
  MoveTo({0.5f, 3.0f});
  EXPECT_EQ(draw->line->pointsCount, 2);
  Release();
  Step();
  EXPECT_EQ(hud->tempCount, 1);
  EXPECT_EQ(CountNamed("Ghost"), 0);
}

TEST_F(DrawingTest, DraggingAcrossAWallStopsTheStrokeAndAGhostFollowsUntilTheWayIsFree) {
  Line* stroke = DragIntoTheWall();
  ASSERT_NE(stroke, nullptr);
  // The stroke ends at its last free point, short of the wall's face by more than its radius.
  Vec2 last = stroke->GetLastPoint();
  EXPECT_LT(last.x + draw->lineWidth * 0.5f, 1.2f);
  EXPECT_GT(last.x, 0.7f);
  for (Vec2 p : stroke->points) EXPECT_LT(p.x, 1.2f);
  EXPECT_EQ(draw->lastPoint, last);
  EXPECT_TRUE(draw->blocked);

  // The finger is past the wall and free, but the ghost from the stroke's end still crosses it:
  // drawing stays blocked while the ghost follows the finger.
  ASSERT_NE(Ghost(), nullptr);
  int pointsBefore = stroke->pointsCount;
  const Vec2 stillCrossing[] = {{3.0f, 0.0f}, {3.0f, 3.0f}, {1.7f, 4.0f}};
  for (Vec2 p : stillCrossing) {
    SCOPED_TRACE(p.y);
    MoveTo(p, 3);
    ASSERT_NE(Ghost(), nullptr);
    EXPECT_TRUE(Ghost()->blocked);
    EXPECT_TRUE(draw->blocked);
    EXPECT_EQ(stroke->pointsCount, pointsBefore);
    EXPECT_TRUE(Near(draw->mousePos, p));
    EXPECT_EQ(Ghost()->lineStrip->positionCount(), 2);
    EXPECT_EQ(Ghost()->lineStrip->GetPosition(0), Vec3(last, 0.0f));
    EXPECT_EQ(Ghost()->lineStrip->GetPosition(1), Vec3(draw->mousePos, 0.0f));
    EXPECT_EQ(Ghost()->edgeCollider->Points(), (std::vector<Vec2>{last, draw->mousePos}));
    EXPECT_FLOAT_EQ(Ghost()->lineStrip->startWidth, draw->lineWidth);
    EXPECT_FLOAT_EQ(Ghost()->lineStrip->endWidth, draw->lineWidth * 0.5f);
    EXPECT_FLOAT_EQ(Ghost()->edgeCollider->EdgeRadius(), draw->lineWidth / 5.0f);
    EXPECT_EQ(Ghost()->pointsCount, 0);  // a ghost takes no points and no circles
    EXPECT_TRUE(Ghost()->object().GetComponents<CircleCollider>().empty());
  }

  // Up beside the wall the straight piece from the stroke's end passes it: drawing resumes
  // there, joined by one straight piece, and the ghost is gone.
  Vec2 clear{1.15f, 6.0f};
  MoveTo(clear, 3);
  EXPECT_FALSE(draw->blocked);
  EXPECT_EQ(draw->tempLine.Get(), nullptr);
  EXPECT_EQ(CountNamed("Ghost"), 0);
  ASSERT_EQ(stroke->pointsCount, pointsBefore + 1);
  EXPECT_EQ(stroke->points[pointsBefore - 1], last);
  EXPECT_TRUE(Near(stroke->points[pointsBefore], clear));
  MoveTo({0.5f, 6.0f});
  EXPECT_EQ(stroke->pointsCount, pointsBefore + 2);
  Release();
  Step();
  EXPECT_EQ(draw->countLine, 1);
}

TEST_F(DrawingTest, ReleasingWhileBlockedKeepsTheStrokeWithoutTheGhost) {
  Line* stroke = DragIntoTheWall();
  ASSERT_NE(stroke, nullptr);
  ASSERT_NE(Ghost(), nullptr);
  std::vector<Vec2> points = stroke->points;
  Release();
  Step();
  EXPECT_EQ(stroke->points, points);
  EXPECT_EQ(stroke->object().Tag(), "Line");
  EXPECT_FALSE(draw->blocked);
  EXPECT_EQ(CountNamed("Ghost"), 0);
  EXPECT_EQ(hud->tempCount, 1);
}

TEST_F(DrawingTest, ASecondFingerFreezesTheDrawingPoint) {
  Press({-4.0f, 5.0f});
  Step();
  MoveTo({-3.5f, 5.0f});
  MoveTo({-3.0f, 5.0f});
  Line* stroke = draw->line.Get();
  ASSERT_NE(stroke, nullptr);
  ASSERT_EQ(stroke->pointsCount, 3);

  SetTouches(2);
  for (Vec2 p : {Vec2{-2.5f, 5.0f}, Vec2{-2.0f, 5.5f}, Vec2{-1.0f, 6.0f}}) {
    MoveTo(p);
    EXPECT_EQ(stroke->pointsCount, 3);
    EXPECT_TRUE(Near(draw->mousePos, {-3.0f, 5.0f}));
    EXPECT_TRUE(draw->line);  // still open
  }
  // One finger again: the drawing point jumps to it and drawing goes on from there.
  SetTouches(-1);
  Step();
  EXPECT_TRUE(Near(draw->mousePos, {-1.0f, 6.0f}));
  ASSERT_EQ(stroke->pointsCount, 4);
  EXPECT_EQ(stroke->points[3], draw->mousePos);
  Release();
  Step();
  EXPECT_EQ(hud->tempCount, 1);
}

TEST_F(DrawingTest, AMouseClickWithNoTouchFinishesAnEmptyStrokeThatCounts) {
  Press({-3.0f, 4.0f}, /*touch=*/false);
  Step();
  ASSERT_TRUE(draw->line);
  Line* stroke = draw->line.Get();
  Step(3);
  EXPECT_EQ(stroke->pointsCount, 0);
  Release();
  Step();
  EXPECT_FALSE(draw->line);
  EXPECT_EQ(stroke->pointsCount, 0);
  EXPECT_EQ(stroke->object().Tag(), "Line");
  EXPECT_EQ(draw->countLine, 1);
  EXPECT_EQ(hud->tempCount, 1);
  // An empty stroke is a body with nothing to collide with; the level goes on around it.
  Step(60);
  DrawStroke({{-3.0f, 2.0f}, {-2.5f, 2.0f}, {-2.0f, 2.0f}});
  EXPECT_EQ(hud->tempCount, 2);
  EXPECT_EQ(Strokes().size(), 2u);
}

TEST_F(DrawingTest, APressOnAHudButtonNeverStartsAStroke) {
  Click("ButtonHint");  // nothing else happens: no video is ready
  Step(10);
  EXPECT_EQ(CountNamed("Stroke"), 0);
  EXPECT_EQ(hud->tempCount, 0);
  EXPECT_FALSE(hud->stopDrawLine);
}

// Every kind of moving body of a level, a box hanging in the air, and room to draw.
constexpr const char* kMovingLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11, 1]}},
  {"template": "box", "position": [-3, 6], "size": [0.8, 0.8]},
  {"template": "truck", "position": [-3, -8]},
  {"template": "spikes", "position": [3, -2], "radius": 0.6, "speed": 90},
  {"template": "pendulum", "position": [2, 3], "pivot": [0, 3], "radius": 0.4},
  {"template": "seesaw", "position": [0, -7], "size": [3, 0.2]},
  {"template": "wood", "position": [3, 6], "size": [1, 0.4]},
  {"template": "target", "position": [4, -7], "size": [1.5, 1.5]}]})";

class FreezeTest : public GameTest {};

TEST_F(FreezeTest, TheLevelIsStaticWhileAStrokeIsDrawnAndDynamicTheFrameAfterRelease) {
  Boot();
  OpenLevel(kMovingLevel);
  Step(2);
  auto* draw = Get<TempDrawLine>("Draw Line");
  DrawStroke({{-4.5f, 0.0f}, {-4.0f, 0.0f}, {-3.5f, 0.0f}});  // an earlier stroke, falling
  Step(5);
  Object* earlier = E().FindAllWithTag("Line").at(0);

  std::vector<Object*> frozenSet = {Find("Box"),    Find("CarRight"), Find("Spikes"), Find("Pendulum"),
                                    Find("Seesaw"), Find("Wood"),     earlier};
  auto expectAll = [&](BodyType type, const char* when) {
    for (Object* o : frozenSet) {
      SCOPED_TRACE(std::string(when) + ": " + o->Name());
      EXPECT_EQ(o->GetComponent<Rigidbody2D>()->BodyType(), type);
    }
  };
  expectAll(BodyType::kDynamic, "before");

  // The freeze rule runs before the press is handled: the set turns static in the frame after.
  Press({0.0f, 8.0f});
  Step();
  ASSERT_TRUE(draw->line);
  expectAll(BodyType::kDynamic, "press frame");
  Step();
  expectAll(BodyType::kStatic, "second frame of the stroke");
  // Nothing moves while the stroke is drawn: not the box in mid-air, not the earlier stroke.
  std::vector<Vec3> at;
  for (Object* o : frozenSet) at.push_back(o->Position());
  for (int i = 0; i < 30; ++i) {
    Move({0.1f * i, 8.0f});
    Step();
  }
  expectAll(BodyType::kStatic, "while drawing");
  for (size_t i = 0; i < frozenSet.size(); ++i) {
    SCOPED_TRACE(frozenSet[i]->Name());
    EXPECT_EQ(frozenSet[i]->Position(), at[i]);
  }
  Object* stroke = &draw->line->object();

  // The freeze runs before the release is handled: the release frame is still static.
  Release();
  Step();
  expectAll(BodyType::kStatic, "release frame");
  EXPECT_EQ(stroke->GetComponent<Rigidbody2D>()->BodyType(), BodyType::kDynamic);  // not frozen yet
  Step();
  frozenSet.push_back(stroke);
  expectAll(BodyType::kDynamic, "the frame after");
  // And they move again from rest: the box falls.
  Vec3 boxAt = Find("Box")->Position();
  Step(10);
  EXPECT_LT(Find("Box")->Position().y, boxAt.y - 0.1f);
}

}  // namespace
}  // namespace ps::testing

namespace ps::testing {
namespace {

// A thin shelf low down and a thin stroke-catching floor; strokes and the box fall a long way.
constexpr const char* kDropLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11, 1]}},
  {"name": "Shelf", "tag": "Wall", "layer": 9, "position": [-3, -6], "shape": {"type": "box", "size": [4, 0.05]}},
  {"template": "box", "position": [3, 9], "size": [0.5, 0.5]},
  {"template": "target", "position": [4, 5], "size": [1.5, 1.5]}]})";

class FallTest : public GameTest {};

// Finished strokes fall fast from the top of the screen: they stop on a thin wall, and a fast
// box stops on a stroke lying on the floor.
TEST_F(FallTest, NothingFastTunnelsThroughAThinWallOrAStroke) {
  Boot();
  OpenLevel(kDropLevel);
  Step(2);
  DrawStroke({{-4.0f, 9.5f}, {-3.5f, 9.5f}, {-3.0f, 9.5f}, {-2.5f, 9.5f}, {-2.0f, 9.5f}});
  Object* high = E().FindAllWithTag("Line").at(0);
  DrawStroke({{1.8f, -8.3f}, {2.4f, -8.3f}, {3.0f, -8.3f}, {3.6f, -8.3f}, {4.2f, -8.3f}});
  Find("Box")->GetComponent<Rigidbody2D>()->SetVelocity({0.0f, -40.0f});
  Step(240);
  Vec2 onShelf = high->TransformPoint(high->GetComponent<Line>()->points[2]);
  EXPECT_NEAR(onShelf.y, -6.0f + 0.025f + 0.125f, 0.05f);
  EXPECT_GT(Find("Box")->Position().y, -8.5f + 0.25f + 0.2f);  // resting on the stroke, not under it
}

}  // namespace
}  // namespace ps::testing
