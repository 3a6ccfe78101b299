// A booted game for tests: the engine with every system (headless), the game's scenes and
// templates, an in-memory store, and a scripted finger and keyboard in world coordinates.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "app/systems.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/services/services.h"
#include "platform/ui/layout.h"
#include "scenes/game.h"
#include "scenes/level_file.h"
#include "scenes/level_objects.h"
#include "scenes/level_scene.h"

namespace ps {
// Readable failure messages for positions.
inline void PrintTo(const Vec2& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace ps

namespace ps::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Positions that went through the screen and back agree to a small fraction of a pixel.
inline ::testing::AssertionResult Near(Vec2 a, Vec2 b, float tolerance = 1e-4f) {
  if (std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") is not within " << tolerance
                                       << " of (" << b.x << ", " << b.y << ")";
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = std::filesystem::temp_directory_path() /
               ("penstroke-test-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir_);
    std::filesystem::create_directories(dataDir_);
  }
  void TearDown() override {
    engine.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // Boots the game with these stored values; call once per test before opening anything.
  void Boot(const std::map<std::string, int>& prefs = {}) {
    engine = std::make_unique<Engine>();
    for (const auto& [k, v] : prefs) engine->prefs().SetInt(k, v);
    InstallSystems(*engine, {.dataDir = dataDir_.string(), .headless = true});
    InstallGame(*engine);
  }
  // The systems and the stroke templates but no scene at all: every navigation leads nowhere.
  void BootWithoutScenes(const std::map<std::string, int>& prefs = {}) {
    engine = std::make_unique<Engine>();
    for (const auto& [k, v] : prefs) engine->prefs().SetInt(k, v);
    InstallSystems(*engine, {.dataDir = dataDir_.string(), .headless = true});
    RegisterLineTemplates(*engine);
  }
  Engine& E() { return *engine; }
  Services& Svc() { return *engine->GetSystem<Services>(); }

  // The data folder of this test: the settings and remote files a run reads. Write them before
  // Boot (the services read the settings when they are installed).
  const std::filesystem::path& DataDir() const { return dataDir_; }
  void WriteDataFile(const std::string& name, const std::string& text) {
    std::ofstream(dataDir_ / name) << text;
  }

  // Opens a level from JSON text as scene `sceneIndex` (1 = basic level 1).
  void OpenLevel(const std::string& json, int sceneIndex = 1) {
    LevelDescription level = ParseLevel(json, "test-level.json");
    engine->RegisterScene(sceneIndex, "Test Level", [level](Engine& e) { BuildLevelScene(e, level); });
    ASSERT_TRUE(engine->LoadSceneNow(sceneIndex));
  }
  void OpenScene(int index) { ASSERT_TRUE(engine->LoadSceneNow(index)); }
  void OpenScene(const std::string& name) { ASSERT_TRUE(engine->LoadSceneNow(name)); }

  // Runs frames with the current scripted input; pressed/released flags last one frame.
  void Step(int frames = 1, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) {
      InputFrame in = input_;
      int count = touchOverride_ >= 0 ? touchOverride_ : (in.pointerHeld && touch_ ? 1 : 0);
      in.touches.clear();
      for (int t = 0; t < count; ++t) in.touches.push_back(in.pointerPosition + Vec2{40.0f * t, 0.0f});
      engine->input().SetFrame(in);
      engine->Frame(dt);
      input_.pointerPressed = input_.pointerReleased = false;
      input_.keysPressed = {};
      input_.keysReleased = {};
    }
  }

  Vec2 ToScreen(Vec2 world) {
    Camera* cam = engine->MainCamera();
    return cam ? cam->WorldToScreen(world, engine->ScreenSize()) : world;
  }
  // A finger (or, with touch = false, a mouse button) at world coordinates.
  void Press(Vec2 world, bool touch = true) { PressScreen(ToScreen(world), touch); }
  void PressScreen(Vec2 screen, bool touch = true) {
    input_.pointerPressed = true;
    input_.pointerHeld = true;
    input_.pointerPosition = screen;
    touch_ = touch;
  }
  void Move(Vec2 world) { input_.pointerPosition = ToScreen(world); }
  void MoveScreen(Vec2 screen) { input_.pointerPosition = screen; }
  void Release() {
    input_.pointerReleased = true;
    input_.pointerHeld = false;
  }
  void SetTouches(int count) { touchOverride_ = count; }  // -1: the pointer's own count
  void KeyDown(Key k) {
    input_.keysHeld[static_cast<int>(k)] = true;
    input_.keysPressed[static_cast<int>(k)] = true;
  }
  void KeyUp(Key k) {
    input_.keysHeld[static_cast<int>(k)] = false;
    input_.keysReleased[static_cast<int>(k)] = true;
  }
  // Draws a stroke through `points`, one point a frame, and releases it.
  void DrawStroke(const std::vector<Vec2>& points) {
    Press(points.front());
    Step();
    for (size_t i = 1; i < points.size(); ++i) {
      Move(points[i]);
      Step();
    }
    Release();
    Step();
  }
  // Presses a UI button by object name at its centre, as a finger would; releases a frame later.
  void Click(const std::string& name) {
    Press_(name);
    Step();
    Release();
    Step();
  }
  void Press_(const std::string& name) {
    Object* o = engine->Find(name);
    ASSERT_NE(o, nullptr) << "no active object " << name;
    PressScreen(ScreenCentre(o));
  }

  Object* Find(const std::string& name) { return engine->FindAnywhere(name); }
  template <class T>
  T* Get(const std::string& objectName) {
    Object* o = engine->FindAnywhere(objectName);
    return o ? o->GetComponent<T>() : nullptr;
  }
  int Pref(const std::string& key) { return engine->prefs().GetInt(key); }
  // Live objects with this name, active or not, not counting those destroyed this frame.
  int CountNamed(const std::string& name) {
    int n = 0;
    engine->ForEachObject([&](Object& o) { n += o.Name() == name && !o.DestroyPending(); });
    return n;
  }

  std::unique_ptr<Engine> engine;

 private:
  std::filesystem::path dataDir_;
  InputFrame input_;
  bool touch_ = true;
  int touchOverride_ = -1;
};

}  // namespace ps::testing
