/*
 * Registers the scenes of the game with the engine and turns level texts into scenes. Embedded
 * texts and files from disk both pass through ParseLevel, and the description it returns is
 * captured by a closure that calls BuildLevelScene when the scene is built. A text that ParseLevel
 * refuses never becomes a scene.
 */
#include "scenes/game.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "level/catalog.h"
#include "platform/engine.h"
#include "scenes/level_file.h"
#include "scenes/level_objects.h"
#include "scenes/level_scene.h"
#include "scenes/menu_scenes.h"

namespace ps {

// Generated from assets/levels at build time.
const std::vector<std::pair<std::string_view, std::string_view>>& EmbeddedLevelFiles();

namespace {

void RegisterLevel(Engine& engine, LevelDescription level) {
  // A level with a scene index of its own keeps it; the others derive index and name from mode and
  // level. ModeByNumber must know the mode, which ParseLevel has checked.
  int index = level.sceneIndex >= 0 ? level.sceneIndex : catalog::SceneOfLevel(level.mode, level.level);
  std::string name = level.sceneIndex >= 0 ? "Sandbox " + std::to_string(index)
                                           : std::string(catalog::ModeByNumber(level.mode)->selectScene) +
                                                 " " + std::to_string(level.level);
  // Index and name have to be ready by now, because the description is moved into the closure.
  engine.RegisterScene(index, name, [level = std::move(level)](Engine& e) { BuildLevelScene(e, level); });
}

}  // namespace

void InstallGame(Engine& engine) {
  RegisterLineTemplates(engine);
  engine.RegisterScene(catalog::kTitleScene, "Title", BuildTitleScene);
  engine.RegisterScene(catalog::kHomeScene, catalog::kHome, BuildHomeScene);
  engine.RegisterScene(catalog::kShopScene, catalog::kShop, BuildShopScene);
  for (const catalog::Mode& m : catalog::kModes) {
    // Copied so that the closure can capture it by value. Mode 1 lands on kFirstSelectScene
    // itself.
    int mode = m.number;
    engine.RegisterScene(catalog::kFirstSelectScene + mode - 1, m.selectScene,
                         [mode](Engine& e) { BuildLevelSelectScene(e, mode); });
  }
  // A bad level file is reported and left out; the rest of the game goes on.
  for (const auto& [name, text] : EmbeddedLevelFiles()) {
    try {
      RegisterLevel(engine, ParseLevel(std::string(text), "assets/levels/" + std::string(name)));
    } catch (const LevelFileError& e) {
      engine.log().Error(e.what());
    }
  }
}

void OpenLevelFile(Engine& engine, const std::string& path, int sceneIndex) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LevelFileError(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // Parsing precedes the engine calls, so a text refused here leaves the current scene untouched.
  LevelDescription level = ParseLevel(text.str(), path);
  std::string name = "Level file " + path;
  engine.LoadCustomSceneNow(sceneIndex, name, [level](Engine& e) { BuildLevelScene(e, level); });
  // The level reopens the same way on retry.
  engine.RegisterScene(sceneIndex, name, [level](Engine& e) { BuildLevelScene(e, level); });
}

}  // namespace ps
