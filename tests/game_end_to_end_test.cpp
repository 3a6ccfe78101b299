// One run of the real binary from a fresh store, played only through the screens' buttons and a
// finger: title, home, the basic mode's level select, level 1 won with one stroke, next level,
// home. The dump at the end tells what a first win leaves in the store.
//
// Level 1 is a small level of this test's own (the shipped one may change its design), given
// with --level-file; that option opens the level first, so the run begins by leaving it through
// the pause menu's home button and the home screen's title button.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "scenes/game.h"
#include "tests/services_test_server.h"

extern char** environ;

namespace ps {
namespace {

using nlohmann::json;

// Two pillars inside the goal; the box falls through the goal unless a stroke bridges them.
constexpr const char* kLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 2, 3], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8.5], "shape": {"type": "box", "size": [11, 1]}},
  {"name": "Left Pillar", "tag": "Wall", "layer": 9, "position": [-2.2, -5], "shape": {"type": "box", "size": [0.6, 4]}},
  {"name": "Right Pillar", "tag": "Wall", "layer": 9, "position": [2.2, -5], "shape": {"type": "box", "size": [0.6, 4]}},
  {"template": "box", "name": "Box", "position": [0, 0], "size": [0.8, 0.8]},
  {"template": "target", "position": [0, -2.4], "size": [5, 2.4]}]})";

int RunBinary(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);
}

// Events in script order, each a number of frames after the one before.
class ScriptBuilder {
 public:
  void After(int frames, json event) {
    frame_ += frames;
    event["frame"] = frame_;
    events_.push_back(std::move(event));
  }
  void Click(int after, const std::string& button) { After(after, {{"click", button}}); }
  json Script() const { return {{"frames", frame_ + 60}, {"events", events_}}; }

 private:
  int frame_ = 0;
  json events_ = json::array();
};

bool GameHasScene(int index) {
  Engine engine;
  InstallGame(engine);
  return engine.FindScene(index) != nullptr;
}

TEST(EndToEnd, AFirstWinFromAFreshStoreThroughTheRealButtons) {
  test::TempDir dir;
  std::ofstream(dir.File("level.json")) << kLevel;

  ScriptBuilder s;
  // Out of the level file to the title screen.
  s.Click(5, "ButtonSetting");
  s.Click(10, "ButtonHome");
  s.Click(10, "ButtonTitle");
  // The title: the start button comes up after the spin.
  s.Click(150, "ButtonStart");
  s.Click(15, "Card Basic");
  s.Click(15, "Button 01");
  // Level 1: the finger draws a bridge over the pillars while the box hangs frozen above it.
  s.After(3, {{"pointer", "down"}, {"world", {-2.4, -2.6}}});
  for (int i = 1; i <= 16; ++i) s.After(1, {{"pointer", "move"}, {"world", {-2.4 + 0.3 * i, -2.6}}});
  s.After(1, {{"pointer", "up"}});
  // The countdown, the fireworks and the win panel.
  s.Click(400, "ButtonNext");
  const bool nextLevelExists = GameHasScene(2);
  if (nextLevelExists) {
    s.Click(15, "ButtonSetting");
    s.Click(10, "ButtonHome");
  } else {
    // No level 2 is shipped yet: the button does nothing, and the way home is by level select.
    s.Click(15, "ButtonSelect");
    s.Click(15, "ButtonHome");
  }
  std::ofstream(dir.File("script.json")) << s.Script().dump(1);

  const std::string dump = dir.File("dump.json");
  ASSERT_EQ(RunBinary({PENSTROKE_BINARY, "--headless", "--data-dir", dir.File("data"), "--scene", "1",
                       "--level-file", dir.File("level.json"), "--script", dir.File("script.json"), "--dump",
                       dump}),
            0);
  json d = ReadJson(dump);
  ASSERT_TRUE(d.is_object());
  EXPECT_EQ(d["scene"]["name"], "Home");
  for (const auto& line : d["log"])
    EXPECT_EQ(line.get<std::string>().rfind("script:", 0), std::string::npos) << line;

  // Every screen was reached: the level was started twice (the file, then from level select);
  // the app-open event follows the dependency check, a frame after the first level start.
  std::vector<std::string> analytics = d["analytics"];
  std::vector<std::string> expected = {"Playing_mode_1_level_1", "app_open", "Playing_mode_1_level_1"};
  if (nextLevelExists) expected.push_back("Playing_mode_1_level_2");
  EXPECT_EQ(analytics, expected);

  // The store after one three-star win of level 1 from a fresh install.
  const json& prefs = d["prefs"];
  auto pref = [&](const char* key) { return prefs.contains(key) ? prefs[key].get<int>() : 0; };
  EXPECT_EQ(pref("M1StarLevel1"), 3);
  EXPECT_EQ(pref("Coin"), 200) << prefs.dump();
  EXPECT_EQ(pref("SceneUnlockedBM"), 2);
  EXPECT_EQ(pref("ShowRate"), 1);
  for (const char* key : {"SceneUnlockedCW", "SceneUnlockedWM", "SceneUnlockedSM", "ClaimPen", "Pen0"})
    EXPECT_EQ(pref(key), 1) << key;
  EXPECT_EQ(pref("Rate"), 0);
  EXPECT_EQ(pref("PageNumber"), 0);
  EXPECT_GT(pref("PenLoad"), 0) << "the pen-claim bar moved";
}

TEST(EndToEnd, HeadlessRunsTakeTheScreenSizeFromTheCommandLine) {
  test::TempDir dir;
  struct Case {
    const char* size;
    int exit, width, height;
  };
  const Case cases[] = {{"540x960", 0, 540, 960}, {"1080x1920", 0, 1080, 1920}, {"540", 2, 0, 0},
                        {"0x960", 2, 0, 0},       {"-540x960", 2, 0, 0},        {"540x960x2", 2, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string png = dir.File(std::string("shot-") + c.size + ".png");
    ASSERT_EQ(RunBinary({PENSTROKE_BINARY, "--headless", "--data-dir", dir.File("data"), "--scene", "Home",
                         "--frames", "3", "--size", c.size, "--screenshot", png}),
              c.exit);
    if (c.exit != 0) continue;
    SDL_Surface* image = IMG_Load(png.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, c.width);
    EXPECT_EQ(image->h, c.height);
    SDL_FreeSurface(image);
  }
}

}  // namespace
}  // namespace ps
