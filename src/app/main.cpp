// penstroke: plays in a window, or runs headless from a script and writes a dump.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/automation/dump.h"
#include "platform/automation/player.h"
#include "platform/automation/script.h"
#include "platform/engine.h"
#include "scenes/game.h"

namespace {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/penstroke";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/penstroke";
  return ".penstroke";
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "penstroke: %s\n", message.c_str());
  return 2;
}

// Opens the first scene: the level file, the command line's scene, the script's, or the title.
bool OpenFirstScene(ps::Engine& engine, const ps::Options& o, const ps::Script& script, std::string& error) {
  std::optional<std::variant<int, std::string>> scene = o.scene ? o.scene : script.scene;
  if (o.levelFile) {
    int index = scene && std::holds_alternative<int>(*scene) ? std::get<int>(*scene) : 1;
    try {
      ps::OpenLevelFile(engine, *o.levelFile, index);
      return true;
    } catch (const ps::LevelFileError& e) {
      error = e.what();
      return false;
    }
  }
  if (!scene) scene = 0;
  bool ok = std::holds_alternative<int>(*scene) ? engine.LoadSceneNow(std::get<int>(*scene))
                                                : engine.LoadSceneNow(std::get<std::string>(*scene));
  if (!ok)
    error = "no scene " + (std::holds_alternative<int>(*scene) ? std::to_string(std::get<int>(*scene))
                                                               : "'" + std::get<std::string>(*scene) + "'");
  return ok;
}

int RunHeadless(const ps::Options& o) {
  ps::Script script;
  if (o.script) {
    try {
      script = ps::LoadScriptFile(*o.script);
    } catch (const ps::ScriptError& e) {
      return Fail(e.what());
    }
  }
  std::string dataDir = o.dataDir ? *o.dataDir : DefaultDataDir();
  ps::Engine engine;
  engine.SetPrefs(ps::OpenProgressStore(dataDir, engine.log()));
  if (o.seed) engine.random().Seed(*o.seed);
  ps::InstallGame(engine);
  for (const auto& [key, value] : script.prefs) engine.prefs().SetInt(key, value);

  std::string error;
  if (!OpenFirstScene(engine, o, script, error)) return Fail(error);

  ps::AutomationHooks hooks;
  ps::ScriptPlayer player(engine, script, hooks);
  int frames = o.frames ? *o.frames : script.frames.value_or(600);
  float dt = o.dt ? *o.dt : script.dt.value_or(1.0f / 60.0f);
  for (int f = 0; f < frames; ++f) engine.Frame(player.BeginFrame(f, dt));

  if (o.dump) {
    ps::DumpHooks dumpHooks;
    if (!ps::WriteJsonFile(*o.dump, ps::Dump(engine, dumpHooks))) return 1;
  }
  if (o.screenshot) return Fail("--screenshot: no renderer in this build");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ps::Options options;
  try {
    options = ps::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ps::UsageError& e) {
    std::fprintf(stderr, "penstroke: %s\n%s", e.what(), ps::UsageText());
    return 2;
  }
  if (options.help) {
    std::printf("%s", ps::UsageText());
    return 0;
  }
  if (options.headless) return RunHeadless(options);
  return Fail("window play needs the desktop platform, which is not built yet");
}
