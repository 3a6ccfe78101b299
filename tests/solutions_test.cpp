// Every recorded solution in assets/solutions replays to a win: the game binary plays the
// script headless, exactly as a player would run it, and the dump it writes is judged.
// Solutions added later are picked up by themselves (one test case per file).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "level/catalog.h"

extern char** environ;

namespace ps::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<fs::path> JsonFilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<fs::path> SolutionFiles() {
  return JsonFilesIn(fs::path(PENSTROKE_ASSETS) / "solutions");
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One run of the game binary: the script, a fresh data folder, the dump. The arguments go
// straight to the program (no shell), so no file name is ever interpreted.
struct GameRun {
  int status = -1;
  std::string output;  // stdout and stderr
  std::string dumpText;
};

GameRun Replay(const fs::path& script, const fs::path& work) {
  GameRun run;
  fs::remove_all(work);
  fs::create_directories(work / "data");
  fs::path dump = work / "dump.json", log = work / "output.txt";
  std::vector<std::string> args = {PENSTROKE_BINARY, "--headless", "--script",
                                   script.string(),  "--data-dir", (work / "data").string(),
                                   "--dump",         dump.string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, 1, 2);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    run.output = std::string("could not start ") + PENSTROKE_BINARY + ": " + std::strerror(spawned);
    return run;
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.output = ReadText(log);
  run.dumpText = ReadText(dump);
  return run;
}

const json* FindObject(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"])
    if (o.value("path", "") == path) return &o;
  return nullptr;
}

const json* FindComponent(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

std::string Where(const json& object) {
  return object.value("path", "?") + " at " + object["position"].dump();
}

// The first object whose dump differs between two runs, to say where a replay diverged.
std::string FirstDifference(const json& a, const json& b) {
  for (const char* key : {"scene", "frame", "time", "prefs", "log"})
    if (a.value(key, json()) != b.value(key, json())) return std::string("\"") + key + "\"";
  const json &oa = a["objects"], &ob = b["objects"];
  for (size_t i = 0; i < std::min(oa.size(), ob.size()); ++i)
    if (oa[i] != ob[i])
      return "object " + oa[i].value("path", "?") + ": " + oa[i].dump() + " vs " + ob[i].dump();
  return oa.size() != ob.size() ? "the number of objects" : "nothing visible";
}

class SolutionTest : public ::testing::TestWithParam<fs::path> {};

}  // namespace
}  // namespace ps::testing

// Test names show the file, not the machine's path to it.
namespace std::filesystem {
inline void PrintTo(const path& p, std::ostream* os) {
  *os << p.filename().string();
}
}  // namespace std::filesystem

namespace ps::testing {
namespace {

TEST_P(SolutionTest, ReplaysToAThreeStarWinTwiceAlike) {
  const fs::path file = GetParam();
  const std::string name = "assets/solutions/" + file.filename().string();
  json script = json::parse(ReadText(file), nullptr, /*allow_exceptions=*/false);
  ASSERT_FALSE(script.is_discarded()) << name << ": not valid JSON";
  ASSERT_TRUE(script.contains("scene") && script["scene"].is_number_integer())
      << name << ": a solution names its level by scene index (\"scene\": N)";
  const int scene = script["scene"].get<int>();
  const catalog::LevelId id = catalog::LevelOfScene(scene);
  ASSERT_NE(id.mode, 0) << name << ": scene " << scene << " is not a level";

  fs::path work = fs::temp_directory_path() /
                  ("penstroke-solution-" + std::to_string(getpid()) + "-" + file.stem().string());
  GameRun first = Replay(file, work / "1");
  ASSERT_EQ(first.status, 0) << name << ": the game exited with " << first.status << ":\n" << first.output;
  json dump = json::parse(first.dumpText, nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << name << ": the game wrote no readable dump:\n" << first.output;

  // Still in the level: nothing in the script navigated away or failed to open it.
  ASSERT_EQ(dump["scene"].value("index", -1), scene)
      << name << ": the run ended in scene " << dump["scene"].dump() << ", not in the level";

  const json* win = FindObject(dump, "MainUI/Win Panel");
  ASSERT_NE(win, nullptr) << name << ": the level has no win panel";
  EXPECT_TRUE(win->value("active", false))
      << name << ": the win panel never became active by frame " << dump.value("frame", 0)
      << " (make \"frames\" longer, or the solution no longer wins)";

  const std::string starKey = catalog::StarKey(id.mode, id.level);
  int stars = dump["prefs"].value(starKey, 0);
  int strokes = 0;
  if (const json* draw = FindObject(dump, "Draw Line"))
    if (const json* c = FindComponent(*draw, "TempDrawLine"))
      strokes = c->at("fields").value("countLine", -1);
  EXPECT_EQ(stars, 3) << name << ": " << starKey << " = " << stars << " after " << strokes
                      << " strokes; a solution must win within the three-star budget";

  // Goal modes: the delivered object is still in the goal at the end.
  if (id.mode != 2) {
    const json* target = FindObject(dump, "Target");
    ASSERT_NE(target, nullptr) << name << ": no \"Target\" in the level";
    const json* goal = FindComponent(*target, "Target");
    ASSERT_NE(goal, nullptr) << name << ": \"Target\" carries no Target component";
    std::string delivered;
    for (const json& o : dump["objects"])
      if (o.value("tag", "") == "BoxCheck") delivered += " " + Where(o);
    EXPECT_TRUE(goal->at("fields").value("beginCountTime", false))
        << name << ": the delivered object is not in the goal at the end (goal " << Where(*target)
        << "; BoxCheck:" << (delivered.empty() ? " none" : delivered) << ")";
  }

  // The same files give the same run.
  GameRun second = Replay(file, work / "2");
  ASSERT_EQ(second.status, 0) << name << ": the second run exited with " << second.status << ":\n"
                              << second.output;
  if (second.dumpText != first.dumpText) {
    json again = json::parse(second.dumpText, nullptr, false);
    ADD_FAILURE() << name << ": two runs of the same solution differ; first difference: "
                  << (again.is_discarded() ? std::string("unreadable second dump")
                                           : FirstDifference(dump, again));
  }
  if (!HasFailure()) fs::remove_all(work);
}

std::string CaseName(const ::testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Recorded, SolutionTest, ::testing::ValuesIn(SolutionFiles()), CaseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SolutionTest);

// A level without a recorded solution is a level nobody has shown to be winnable.
TEST(SolutionCoverageTest, EveryLevelFileHasASolution) {
  std::map<int, std::string> solved;
  for (const fs::path& file : SolutionFiles()) {
    json script = json::parse(ReadText(file), nullptr, false);
    if (!script.is_discarded() && script.contains("scene") && script["scene"].is_number_integer())
      solved[script["scene"].get<int>()] = file.filename().string();
  }
  const auto levels = JsonFilesIn(fs::path(PENSTROKE_ASSETS) / "levels");
  ASSERT_FALSE(levels.empty()) << "no level files found";
  for (const fs::path& file : levels) {
    json level = json::parse(ReadText(file), nullptr, false);
    if (level.is_discarded() || !level.contains("mode") || !level.contains("level") ||
        !level["mode"].is_number_integer() || !level["level"].is_number_integer()) {
      ADD_FAILURE() << "assets/levels/" << file.filename().string() << ": no integer \"mode\" and \"level\"";
      continue;
    }
    int scene = catalog::SceneOfLevel(level["mode"].get<int>(), level["level"].get<int>());
    // A file built as one of the extra scenes is a sandbox, not a level to be won.
    if (level.contains("scene") && level["scene"].is_number_integer() &&
        catalog::LevelOfScene(level["scene"].get<int>()).mode == 0)
      continue;
    EXPECT_TRUE(solved.count(scene)) << "assets/levels/" << file.filename().string() << " (scene " << scene
                                     << ") has no solution in assets/solutions";
  }
}

}  // namespace
}  // namespace ps::testing
