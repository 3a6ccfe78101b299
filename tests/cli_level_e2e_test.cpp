// End to end through the real binary: a level file and a recorded solution played headless from
// a first-run store, read back from the dump; the same run twice gives the same dump; bad files
// are refused with exit code 2 and one line naming the file, the place and the fault.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ps::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A ball rolls down a slope toward a gap; a stroke drawn across the gap carries it onto the
// landing, where it stops in the goal against a wall.
constexpr const char* kBridgeLevel = R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -8.5], "shape": {"type": "box", "size": [11.4, 1.0]}},
  {"name": "Slope", "tag": "Wall", "layer": 9, "position": [-3.3, 1.6], "rotation": -30,
   "shape": {"type": "box", "size": [4.4, 0.4]}},
  {"name": "Landing", "tag": "Wall", "layer": 9, "position": [3.4, -1.2], "shape": {"type": "box", "size": [4.0, 0.4]}},
  {"name": "Stop", "tag": "Wall", "layer": 9, "position": [5.2, 0.0], "shape": {"type": "box", "size": [0.4, 2.0]}},
  {"template": "box", "position": [-4.6, 2.8], "ball": true, "radius": 0.4},
  {"template": "target", "position": [3.6, -0.2], "size": [2.4, 1.6]}]})";

// What the home screen writes on a first run.
const json kFirstRun = {{"SceneUnlockedBM", 1}, {"ClaimPen", 1}, {"Pen0", 1}};

// The recorded solution: one straight stroke from the slope to the landing, a point a frame.
json Solution(bool withStroke = true) {
  json events = json::array();
  if (withStroke) {
    const float ax = -2.0f, ay = 1.35f, bx = 2.4f, by = -0.7f;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / (n - 1);
      events.push_back({{"frame", 2 + i},
                        {"pointer", i == 0 ? "down" : "move"},
                        {"world", {ax + (bx - ax) * t, ay + (by - ay) * t}}});
    }
    events.push_back({{"frame", 2 + n}, {"pointer", "up"}});
  }
  return {{"frames", 600}, {"prefs", kFirstRun}, {"events", events}};
}

struct Outcome {
  int exitCode = -1;
  std::string err;
};

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("penstroke-cli-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("level.json", kBridgeLevel);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return (dir_ / name).string();
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the binary without a shell; stderr goes to a file read back afterwards.
  Outcome Penstroke(std::vector<std::string> args) {
    args.insert(args.begin(), PENSTROKE_BINARY);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string errFile = (dir_ / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.err = Read("stderr.txt");
    return run;
  }
  // Plays the level with `script` in a fresh data folder and returns the dump.
  json Play(const json& script, const std::string& tag) {
    std::string scriptFile = Write("script-" + tag + ".json", script.dump());
    Outcome run = Penstroke({"--headless", "--data-dir", (dir_ / ("data-" + tag)).string(), "--scene", "1",
                             "--level-file", (dir_ / "level.json").string(), "--script", scriptFile, "--dump",
                             (dir_ / ("dump-" + tag + ".json")).string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(Read("dump-" + tag + ".json"));
  }
  static const json* Object(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
      if (o["path"] == path) return &o;
    return nullptr;
  }

  fs::path dir_;
};

TEST_F(CliTest, TheRecordedSolutionWinsFromAFirstRunStore) {
  json dump = Play(Solution(), "solved");
  EXPECT_EQ(dump["scene"]["index"], 1);
  const json& prefs = dump["prefs"];
  EXPECT_EQ(prefs.value("SceneUnlockedBM", 0), 2);
  EXPECT_EQ(prefs.value("M1StarLevel1", 0), 3);
  EXPECT_EQ(prefs.value("Coin", 0), 200);
  EXPECT_EQ(prefs.value("ShowRate", 0), 1);
  std::vector<std::string> analytics = dump["analytics"];
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "Playing_mode_1_level_1"), 1);

  const json* panel = Object(dump, "MainUI/Win Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE((*panel)["active"].get<bool>());
  const json* line = Object(dump, "MainUI/Win Panel/Win Card/Win Line");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ((*line)["text"], "Line: 1");
  const json* counter = Object(dump, "MainUI/Top Bar/Line Count");
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ((*counter)["text"], "1");
}

TEST_F(CliTest, WithoutTheStrokeTheBallFallsAndNothingIsWon) {
  json dump = Play(Solution(/*withStroke=*/false), "unsolved");
  EXPECT_EQ(dump["prefs"].value("SceneUnlockedBM", 0), 1);
  EXPECT_EQ(dump["prefs"].value("Coin", 0), 0);
  EXPECT_FALSE((*Object(dump, "MainUI/Win Panel"))["active"].get<bool>());
  EXPECT_LT((*Object(dump, "Box"))["position"][1].get<float>(), -7.0f);  // in the pit
}

TEST_F(CliTest, TheSameFilesGiveTheSameDump) {
  Play(Solution(), "first");
  Play(Solution(), "second");
  std::string first = Read("dump-first.json"), second = Read("dump-second.json");
  EXPECT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "the two runs' dumps differ";
}

TEST_F(CliTest, ABadScriptOrLevelFileIsRefusedWithOneLineNamingTheFault) {
  struct Case {
    const char* name;
    const char* script;  // null: the good solution
    const char* level;   // null: the good level
    std::vector<std::string> mention;
  };
  const Case cases[] = {
      {"not JSON", R"({"frames": )", nullptr, {"bad.json", "not valid JSON"}},
      {"unknown pointer action",
       R"({"events": [{"frame": 3, "pointer": "sideways"}]})",
       nullptr,
       {"bad.json", "events[0].pointer"}},
      {"a point with one coordinate",
       R"({"events": [{"frame": 2, "pointer": "down", "world": [1]}]})",
       nullptr,
       {"bad.json", "events[0].world"}},
      {"unknown top-level field", R"({"evnts": []})", nullptr, {"bad.json", "evnts"}},
      {"a level with an unknown field",
       nullptr,
       R"({"mode": 1, "level": 1, "setupStar": [1, 1, 1], "objects": [
          {"name": "Floor", "colour": 3, "shape": {"type": "box", "size": [1, 1]}},
          {"template": "target", "position": [0, 0]}]})",
       {"badlevel.json", "objects[0]", "colour"}},
      {"a level with two budget entries",
       nullptr,
       R"({"mode": 1, "level": 1, "setupStar": [1, 1], "objects": [{"template": "target"}]})",
       {"badlevel.json", "setupStar"}},
  };
  std::string good = Write("good.json", Solution().dump());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = c.script ? Write("bad.json", c.script) : good;
    std::string level = c.level ? Write("badlevel.json", c.level) : (dir_ / "level.json").string();
    Outcome run =
        Penstroke({"--headless", "--data-dir", (dir_ / "data-bad").string(), "--scene", "1", "--level-file",
                   level, "--script", script, "--dump", (dir_ / "dump-bad.json").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    for (const std::string& m : c.mention)
      EXPECT_NE(run.err.find(m), std::string::npos) << m << " in: " << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "dump-bad.json"));
  }
  // A bad argument is refused the same way.
  EXPECT_EQ(Penstroke({"--headless", "--frames", "many"}).exitCode, 2);
}

}  // namespace
}  // namespace ps::testing
