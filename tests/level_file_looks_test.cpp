// Level files: picture looks (text, hand, arrow) and their faults, the goal required by name,
// and the tutorial of basic level 1 wired to its objects.
#include <string>

#include "drawing/temp_draw_line.h"
#include "level/tutorial.h"
#include "platform/physics/colliders.h"
#include "platform/render/renderers.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// The argument is pasted between the brackets as raw JSON, so callers supply the commas between
// objects and leave none after the last.
std::string Level(const std::string& objects) {
  return R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [)" + objects + "]}";
}
// A mode 1 level is refused without a goal named Target. The template supplies that name as long
// as the object does not set its own.
const std::string kGoal = R"({"template": "target", "position": [3, -6], "size": [2, 2]})";

// Returns the parser's message, or an empty string when the text parses. An exception of another
// type is not caught here and fails the test.
std::string ParseError(const std::string& text) {
  try {
    ParseLevel(text, "bad.json");
  } catch (const LevelFileError& e) {
    return e.what();
  }
  return "";
}

TEST(LevelFileLooksTest, BadLooksAndAMissingGoalAreReportedWithTheirPlace) {
  struct Case {
    const char* what;
    std::string objects;
    const char* message;
  };
  // Each faulty object comes first, which is why the messages say objects[0], and the valid goal
  // after it keeps the missing goal from being the error reported. The last two cases leave kGoal
  // out because the goal itself is what they test.
  const Case cases[] = {
      {"unknown kind", R"({"name": "A", "look": {"kind": "sticker"}},)" + kGoal,
       "bad.json: objects[0].look.kind: unknown look 'sticker'"},
      {"text without text", R"({"name": "A", "look": {"kind": "text"}},)" + kGoal,
       "bad.json: objects[0].look: missing field 'text'"},
      {"arrow of one point", R"({"name": "A", "look": {"kind": "arrow", "points": [[0, 0]]}},)" + kGoal,
       "bad.json: objects[0].look.points: needs at least 2 points"},
      {"key of another kind",
       R"({"name": "A", "look": {"kind": "text", "text": "Hi", "points": [[0, 0], [1, 1]]}},)" + kGoal,
       "bad.json: objects[0].look.points: not used by a 'text' look"},
      {"picture with a shape",
       R"({"name": "A", "shape": {"type": "circle", "radius": 1}, "look": {"kind": "hand"}},)" + kGoal,
       "bad.json: objects[0].look: a picture look draws no shape"},
      {"shape look without a shape", R"({"name": "A", "look": {"fill": "#ff0000"}},)" + kGoal,
       "bad.json: objects[0].look: a shape look needs a shape"},
      {"hand of no size", R"({"name": "A", "look": {"kind": "hand", "height": 0}},)" + kGoal,
       "bad.json: objects[0].look.height: must be positive"},
      {"goal tagged but not named Target",
       R"({"name": "Goal", "tag": "Target", "shape": {"type": "box", "size": [1, 1]}, "trigger": true})",
       "bad.json: objects: a level of this mode needs a goal named \"Target\""},
      {"goal template renamed", R"({"template": "target", "name": "Finish"})",
       "bad.json: objects: a level of this mode needs a goal named \"Target\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error = ParseError(Level(c.objects));
    // The expected text only has to occur somewhere in the message, so the parser may add words
    // around it.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << (error.empty() ? "no error" : error);
  }
}

TEST(LevelFileLooksTest, AHintIsOneStrokeOrSeveral) {
  auto withHint = [](const std::string& hint) {
    return R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "hint": )" + hint + ", \"objects\": [" + kGoal +
           "]}";
  };
  // A flat list of points is read as a single stroke, so two points give one hint entry, not two.
  EXPECT_EQ(ParseLevel(withHint("[[0, 0], [1, 1]]"), "h.json").hint.size(), 1u);
  LevelDescription two = ParseLevel(withHint("[[[0, 0], [1, 1]], [[2, 2], [3, 3], [4, 2]]]"), "h.json");
  ASSERT_EQ(two.hint.size(), 2u);
  EXPECT_EQ(two.hint[1].size(), 3u);
  // An empty list means no hint and is accepted, unlike a stroke with too few points.
  EXPECT_TRUE(ParseLevel(withHint("[]"), "h.json").hint.empty());
  // In the nested form the error carries the index of the short stroke; the flat form below has no
  // index to give, so it names just the hint.
  EXPECT_NE(ParseError(withHint("[[[0, 0]], [[1, 1], [2, 2]]]"))
                .find("bad.json: hint[0]: a hint stroke needs at least 2"),
            std::string::npos);
  EXPECT_NE(ParseError(withHint("[[0, 0]]")).find("bad.json: hint: a hint stroke needs at least 2"),
            std::string::npos);
}

class LevelFileLooksSceneTest : public GameTest {};

TEST_F(LevelFileLooksSceneTest, PicturesAreDrawnWithoutCollidersAndNeverBlockDrawing) {
  Boot();
  OpenLevel(Level(R"(
    {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8], "shape": {"type": "box", "size": [11, 1]}},
    {"name": "Sign", "position": [0, 2], "look": {"kind": "text", "text": "Draw a line!", "height": 0.8}},
    {"name": "Pointer", "position": [-2, 0], "look": {"kind": "arrow", "points": [[0, 0], [1, -1]], "dashed": true}},
    {"name": "Hand", "position": [2, 0], "look": {"kind": "hand"}},
    {"template": "box", "position": [-3, -7], "size": [0.8, 0.8]},)" +
                  kGoal));
  // Each picture must have something that draws it and no collider, since a collider could get in
  // the way of a stroke or a body.
  for (const char* name : {"Sign", "Pointer", "Hand"}) {
    SCOPED_TRACE(name);
    Object* o = Find(name);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(o->GetComponent<Collider>(), nullptr);
  }
  Step(2);
  // A press right on the sign begins a stroke at once.
  Press({0, 2});
  // A single frame is enough: the line must exist in the first frame after the press, at the
  // sign's own position.
  Step();
  auto* draw = Get<TempDrawLine>("Draw Line");
  ASSERT_NE(draw, nullptr);
  EXPECT_TRUE(draw->line);
  EXPECT_FALSE(draw->blocked);
}

TEST_F(LevelFileLooksSceneTest, LevelOneTutorialShowsUntilTheFirstTouchAndTheHandTracesTheBridge) {
  Boot();
  // This opens the game's real scene 1, not a level written in the test, so the references checked
  // below come from the shipped wiring.
  OpenScene(1);
  Step(2);
  auto* tutorial = Get<Tutorial>("Tutorial");
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->tuto.size(), 3u);
  // The references must resolve now, or the check for null after the touch would pass without
  // anything having been removed.
  for (const ObjectRef& hint : tutorial->tuto) EXPECT_NE(hint.Get(), nullptr);
  ASSERT_EQ(tutorial->noOFF.size(), 1u);
  EXPECT_EQ(tutorial->win.Get(), E().FindPath("MainUI/Win Panel"));

  // The hand sets out from the stroke's start towards its end.
  Object* hand = E().FindPath("Tutorial Hand/Hand");
  Object* from = E().FindPath("Tutorial Hand/From");
  Object* to = E().FindPath("Tutorial Hand/To");
  ASSERT_TRUE(hand && from && to);
  // The starting distance is taken after the hand has already had two frames, so the test compares
  // progress between two moments and does not assume that the hand still rests on From.
  float before = Distance(hand->Position().xy(), to->Position().xy());
  Step(20);
  float after = Distance(hand->Position().xy(), to->Position().xy());
  // Over 20 frames, a third of a second, the hand must come more than half a unit closer to To.
  // The next check, on its distance from From, shows that it has really left the start.
  EXPECT_LT(after, before - 0.5f);
  EXPECT_GT(Distance(hand->Position().xy(), from->Position().xy()), 0.5f);

  // A touch anywhere takes the hints away; the hand stays until the win.
  Press({-4, -5});
  // The finger is still down here, so it is the press that removes the hints, not the release.
  Step(2);
  for (const ObjectRef& hint : tutorial->tuto) EXPECT_EQ(hint.Get(), nullptr);
  EXPECT_NE(E().FindPath("Tutorial Hand"), nullptr);
}

}  // namespace
}  // namespace ps::testing
