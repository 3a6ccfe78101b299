// penstroke: plays in a window, or runs headless from a script and writes a dump.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/systems.h"
#include "platform/automation/dump.h"
#include "platform/automation/player.h"
#include "platform/automation/script.h"
#include "platform/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/screenshot.h"
#include "platform/services/data_dir.h"
#include "platform/services/local_ads.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/joystick.h"
#include "platform/ui/layout.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "platform/window/frame_loop.h"
#include "platform/window/window.h"
#include "scenes/game.h"

namespace {

// Status 2 marks a run that could not start; `RunHeadless` returns 1 when an output file can't be
// written.
int Fail(const std::string& message) {
  std::fprintf(stderr, "penstroke: %s\n", message.c_str());
  return 2;
}

// Opens the first scene: the level file, the command line's scene, the script's, or the title.
bool OpenFirstScene(ps::Engine& engine, const ps::Options& o, const ps::Script& script, std::string& error) {
  std::optional<std::variant<int, std::string>> scene = o.scene ? o.scene : script.scene;
  if (o.levelFile) {
    // With a level file the scene only supplies the index passed along with it. A scene given by
    // name has no number to offer, so the index falls back to 1.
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

// The store, the systems and the game, the same for window and headless runs.
void Prepare(ps::Engine& engine, const ps::Options& o, bool headless) {
  // The override has to be set before `DataDir()` is asked on the next line, as that path goes to
  // both the progress store and the services.
  if (o.dataDir) ps::SetDataDirOverride(*o.dataDir);
  std::string dataDir = ps::DataDir();
  engine.SetPrefs(ps::OpenProgressStore(dataDir, engine.log()));
  // Seeded before the systems and the game are installed, so random numbers drawn from here on,
  // the first scene's included, follow the seed.
  if (o.seed) engine.random().Seed(*o.seed);
  ps::InstallSystems(engine, {.dataDir = dataDir, .headless = headless});
  ps::InstallGame(engine);
}

// Loads the script before building an engine, so a bad script ends the run early. Then it prepares
// the engine, opens the scene, plays the frames, and last writes the dump and the screenshot,
// which therefore show the state after the final frame. Returns 0 on success, 2 if the run can't
// start and 1 if an output fails.
int RunHeadless(const ps::Options& o) {
  ps::Script script;
  if (o.script) {
    try {
      script = ps::LoadScriptFile(*o.script);
    } catch (const ps::ScriptError& e) {
      return Fail(e.what());
    }
  }
  ps::Engine engine;
  Prepare(engine, o, /*headless=*/true);
  if (o.size) engine.SetScreenSize({static_cast<float>(o.size->first), static_cast<float>(o.size->second)});
  // Needs the store that `Prepare` installed, and comes before the first scene opens so that the
  // scene already sees these values. They overwrite stored values under the same keys.
  for (const auto& [key, value] : script.prefs) engine.prefs().SetInt(key, value);

  std::string error;
  if (!OpenFirstScene(engine, o, script, error)) return Fail(error);

  auto* ui = engine.GetSystem<ps::UiSystem>();
  std::optional<ps::Vec2> joystick;
  ps::AutomationHooks hooks;
  // An object without a button gives no position, so the player can tell it apart from one that
  // can be pressed. The parameter `o` hides the options of the same name.
  hooks.buttonCentre = [](ps::Object& o) -> std::optional<ps::Vec2> {
    if (!o.GetComponent<ps::Button>()) return std::nullopt;
    return ps::ScreenCentre(&o);
  };
  // Only records the direction; the frame loop below applies it. `joystick` is captured by
  // reference, so it must outlive the player.
  hooks.setJoystick = [&joystick](std::optional<ps::Vec2> d) { joystick = d; };
  hooks.setAds = [&engine](const ps::AdsBehaviour& b) {
    auto* services = engine.GetSystem<ps::Services>();
    if (!services) return;
    ps::AdScript ads;
    ads.ready = b.ready;
    // Any outcome other than "closed" or "late" counts as earned, an empty string included.
    ads.outcome = b.outcome == "closed" ? ps::AdOutcome::kClosed
                  : b.outcome == "late" ? ps::AdOutcome::kLate
                                        : ps::AdOutcome::kEarned;
    services->localAds().SetScript(ads);
  };
  ps::ScriptPlayer player(engine, script, hooks);
  // The command line wins over the script, and the script over the defaults: 600 frames of 1/60 s,
  // or ten seconds of play.
  int frames = o.frames ? *o.frames : script.frames.value_or(600);
  float dt = o.dt ? *o.dt : script.dt.value_or(1.0f / 60.0f);
  for (int f = 0; f < frames; ++f) {
    // The script acts before the engine steps, so its input counts in this same frame. The length
    // it returns, not `dt` itself, is what the engine advances by.
    float duration = player.BeginFrame(f, dt);
    // The scripted direction sits on whichever joystick is active this frame.
    if (joystick)
      if (ps::Joystick* j = ps::FirstActiveJoystick(engine)) j->SetScriptedDirection(joystick);
    engine.Frame(duration);
    // The GUI pass runs every frame even though there is no renderer to draw with.
    if (ui) ui->RunGui(nullptr);
  }

  if (o.dump) {
    ps::DumpHooks dumpHooks;
    // Adds keys only for the components an object has, so a reader of the dump must expect "body",
    // "velocity" and "text" to be absent.
    dumpHooks.objectExtras.push_back([](const ps::Object& obj, nlohmann::json& e) {
      if (auto* body = obj.GetComponent<ps::Rigidbody2D>()) {
        e["body"] = body->BodyTypeName();
        ps::Vec2 v = body->Velocity();
        e["velocity"] = {v.x, v.y};
      }
      if (auto* label = obj.GetComponent<ps::TextLabel>()) e["text"] = label->Text();
    });
    dumpHooks.analyticsEvents = [&engine] {
      auto* services = engine.GetSystem<ps::Services>();
      return services ? services->analytics().SentEvents() : std::vector<std::string>{};
    };
    // A failed dump ends the run here, before any screenshot is taken.
    if (!ps::WriteJsonFile(*o.dump, ps::Dump(engine, dumpHooks))) return 1;
  }
  if (o.screenshot) {
    // Unlike the frame loop, this hands the GUI a real renderer, so that the interface appears in
    // the picture.
    auto gui = [ui](ps::Renderer& r) {
      if (ui) ui->RunGui(&r);
    };
    if (!ps::SaveScreenshot(engine, *o.screenshot, gui)) return 1;
  }
  return 0;
}

int RunWindow(const ps::Options& o) {
  ps::Engine engine;
  engine.log().SetEcho(true);
  Prepare(engine, o, /*headless=*/false);
  // Declared after the engine and so destroyed before it when the function returns.
  std::unique_ptr<ps::Window> window = ps::Window::Open();
  if (!window) return Fail("could not open a window (is a display available?)");
  std::string error;
  // An empty script names no scene, which leaves the choice to the command line and then to scene
  // 0.
  if (!OpenFirstScene(engine, o, ps::Script{}, error)) return Fail(error);
  auto* ui = engine.GetSystem<ps::UiSystem>();
  ps::WindowLoopOptions loop;
  loop.gui = [ui](ps::Renderer& r) {
    if (ui) ui->RunGui(&r);
  };
  ps::RunWindowLoop(engine, *window, loop);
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
  // Checked only once parsing has succeeded, so a bad argument beside `--help` still ends in the
  // usage error and status 2.
  if (options.help) {
    std::printf("%s", ps::UsageText());
    return 0;
  }
  if (options.headless) return RunHeadless(options);
  return RunWindow(options);
}
