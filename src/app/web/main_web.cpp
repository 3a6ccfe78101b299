// The page's entry: the same store, systems and game as a desktop window run, with the frame
// loop handed to the browser. The page's address may carry the command line's options
// (index.html turns ?scene=NAME&seed=N into --scene NAME --seed N).
//
// The browser keeps calling into the game after main has returned, so everything the frames
// use lives on the heap for the page's lifetime.
#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/systems.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/services/data_dir.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_system.h"
#include "platform/window/frame_loop.h"
#include "platform/window/window.h"
#include "scenes/game.h"

namespace {

ps::Engine* gEngine = nullptr;

bool OpenFirstScene(ps::Engine& engine, const ps::Options& o) {
  std::variant<int, std::string> scene = o.scene ? *o.scene : std::variant<int, std::string>(0);
  return std::holds_alternative<int>(scene) ? engine.LoadSceneNow(std::get<int>(scene))
                                            : engine.LoadSceneNow(std::get<std::string>(scene));
}

}  // namespace

// What the page's tests and tools read: the scene, the screen, every active button and text
// label with its place in screen pixels (origin bottom-left), and the stored progress. Only
// reads; the text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* PsProbe() {
  static std::string text;
  nlohmann::json out;
  if (!gEngine) return "{}";
  ps::Engine& engine = *gEngine;
  ps::Vec2 screen = engine.ScreenSize();
  out["scene"] = engine.ActiveSceneName();
  out["frame"] = engine.FrameCount();
  out["screen"] = {screen.x, screen.y};
  nlohmann::json buttons = nlohmann::json::array(), labels = nlohmann::json::array();
  engine.ForEachObject([&](ps::Object& o) {
    if (!o.ActiveInHierarchy()) return;
    std::optional<ps::UiRect> rect = ps::ScreenRect(&o);
    if (!rect) return;
    nlohmann::json place = {{"name", o.Name()}, {"path", o.Path()},  {"x", rect->min.x},
                            {"y", rect->min.y}, {"w", rect->size.x}, {"h", rect->size.y}};
    if (auto* b = o.GetComponent<ps::Button>(); b && b->IsActiveAndEnabled()) buttons.push_back(place);
    if (auto* l = o.GetComponent<ps::TextLabel>(); l && l->IsActiveAndEnabled()) {
      place["text"] = l->Text();
      labels.push_back(place);
    }
  });
  out["buttons"] = std::move(buttons);
  out["labels"] = std::move(labels);
  out["prefs"] = engine.prefs().All();
  text = out.dump();
  return text.c_str();
}

// World units to screen pixels (origin bottom-left) through the main camera; the page's tests
// draw recorded strokes with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* PsWorldToScreen(float x, float y) {
  static std::string text;
  ps::Vec2 p{};
  if (gEngine)
    if (ps::Camera* camera = gEngine->MainCamera()) p = camera->WorldToScreen({x, y}, gEngine->ScreenSize());
  text = nlohmann::json::array({p.x, p.y}).dump();
  return text.c_str();
}

int main(int argc, char** argv) {
  ps::Options options;
  try {
    options = ps::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const ps::UsageError& e) {
    std::fprintf(stderr, "penstroke: %s\n", e.what());
  }
  auto* engine = new ps::Engine();
  gEngine = engine;
  engine->log().SetEcho(true);
  if (options.dataDir) ps::SetDataDirOverride(*options.dataDir);
  std::string dataDir = ps::DataDir();
  engine->SetPrefs(ps::OpenProgressStore(dataDir, engine->log()));
  if (options.seed) engine->random().Seed(*options.seed);
  ps::InstallSystems(*engine, {.dataDir = dataDir, .headless = false});
  ps::InstallGame(*engine);
  // The canvas is sized by the page; the window follows it (and the device's pixel ratio).
  ps::Window* window = ps::Window::Open().release();
  if (!window) {
    std::fprintf(stderr, "penstroke: no canvas to draw on (WebGL unavailable?)\n");
    return 1;
  }
  if (!OpenFirstScene(*engine, options)) {
    std::fprintf(stderr, "penstroke: no such scene; opening the title\n");
    engine->LoadSceneNow(0);
  }
  auto* ui = engine->GetSystem<ps::UiSystem>();
  ps::WindowLoopOptions loop;
  loop.gui = [ui](ps::Renderer& r) {
    if (ui) ui->RunGui(&r);
  };
  ps::RunWindowLoop(*engine, *window, loop);  // never returns in the browser
  return 0;
}
