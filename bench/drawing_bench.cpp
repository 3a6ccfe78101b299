// The cost of a frame while a stroke is being drawn (the freeze rule over the whole level, the
// cast at the finger, one more point on the stroke) against an ordinary frame, in a level that
// already holds 60 finished strokes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/systems.h"
#include "drawing/line.h"
#include "drawing/temp_draw_line.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "scenes/game.h"
#include "scenes/level_file.h"
#include "scenes/level_scene.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFinishedStrokes = 60;
constexpr int kPointsPerStroke = 100;  // a long stroke across the screen, then a fresh one

constexpr const char* kLevel = R"({"mode": 1, "level": 1, "setupStar": [20, 20, 20], "objects": [
  {"name": "Floor", "tag": "Wall", "layer": 9, "position": [0, -9], "shape": {"type": "box", "size": [11.4, 1]}},
  {"name": "Left", "tag": "Wall", "layer": 9, "position": [-5.5, -3], "shape": {"type": "box", "size": [0.4, 12]}},
  {"name": "Right", "tag": "Wall", "layer": 9, "position": [5.5, -3], "shape": {"type": "box", "size": [0.4, 12]}},
  {"template": "box", "position": [0, -8], "size": [0.8, 0.8]},
  {"template": "target", "position": [4, 8], "size": [1.5, 1.5]}]})";

// A booted level with a scripted finger, in world coordinates.
class Level {
 public:
  Level() {
    dataDir_ = std::filesystem::temp_directory_path() / "penstroke-drawing-bench";
    std::filesystem::create_directories(dataDir_);
    ps::InstallSystems(engine_, {.dataDir = dataDir_.string(), .headless = true});
    ps::InstallGame(engine_);
    ps::LevelDescription level = ps::ParseLevel(kLevel, "bench-level.json");
    engine_.LoadCustomSceneNow(1, "Bench Level", [level](ps::Engine& e) { ps::BuildLevelScene(e, level); });
    Frame();
    draw_ = engine_.Find("Draw Line")->GetComponent<ps::TempDrawLine>();
  }
  ~Level() { std::filesystem::remove_all(dataDir_); }

  void Press(ps::Vec2 world) {
    in_.pointerPressed = in_.pointerHeld = true;
    in_.pointerPosition = ToScreen(world);
  }
  void Move(ps::Vec2 world) { in_.pointerPosition = ToScreen(world); }
  void Release() {
    in_.pointerReleased = true;
    in_.pointerHeld = false;
  }
  void Frame() {
    in_.touches.clear();
    if (in_.pointerHeld) in_.touches.push_back(in_.pointerPosition);
    engine_.input().SetFrame(in_);
    engine_.Frame(kFrame);
    in_.pointerPressed = in_.pointerReleased = false;
  }
  // Strokes of `points` points, a point a frame, each released and left to fall.
  void DrawFinished(int count, int points) {
    for (int s = 0; s < count; ++s) {
      float y = 7.0f - 0.6f * (s % 8);
      Press({-4.5f, y});
      Frame();
      for (int p = 1; p < points; ++p) {
        Move({-4.5f + 7.0f * p / (points - 1), y + 0.3f * ((p / 4) % 2)});
        Frame();
      }
      Release();
      Frame();
      for (int i = 0; i < 20; ++i) Frame();
    }
  }
  // One frame of drawing: the finger moves on and the stroke takes a point; after
  // kPointsPerStroke points the stroke is thrown away (untimed) and a new one begins.
  void DrawingFrame(benchmark::State* state) {
    if (!draw_->line || point_ >= kPointsPerStroke) {
      if (state) state->PauseTiming();
      Drop();
      Begin();
      if (state) state->ResumeTiming();
    }
    ++point_;
    Move({-4.5f + 8.5f * point_ / kPointsPerStroke, 8.5f + 0.4f * ((point_ / 5) % 2)});
    Frame();
  }
  // Presses the finger for a new stroke.
  void Begin() {
    point_ = 0;
    Press({-4.5f, 8.5f});
    Frame();
  }
  // Lifts the finger with the stroke in progress dropped unfinished, so that the level keeps
  // exactly its finished strokes.
  void Drop() {
    if (ps::Line* stroke = draw_->line.Get()) {
      engine_.Destroy(&stroke->object());
      draw_->line = nullptr;
    }
    if (in_.pointerHeld) {
      Release();
      Frame();
    }
  }
  int StrokesInLevel() const { return static_cast<int>(engine_.FindAllWithTag("Line").size()); }
  int PointsOfCurrentStroke() const { return draw_->line ? draw_->line->pointsCount : 0; }

 private:
  ps::Vec2 ToScreen(ps::Vec2 world) {
    return engine_.MainCamera()->WorldToScreen(world, engine_.ScreenSize());
  }

  std::filesystem::path dataDir_;
  ps::Engine engine_;
  ps::InputFrame in_;
  ps::TempDrawLine* draw_ = nullptr;
  int point_ = 0;
};

std::unique_ptr<Level> PreparedLevel() {
  auto level = std::make_unique<Level>();
  level->DrawFinished(kFinishedStrokes, 30);
  for (int i = 0; i < 600; ++i) level->Frame();  // the pile settles
  return level;
}

void BM_FrameDrawing(benchmark::State& state) {
  auto level = PreparedLevel();
  for (auto _ : state) level->DrawingFrame(&state);
  if (level->PointsOfCurrentStroke() == 0) state.SkipWithError("the stroke in progress took no points");
  state.counters["strokes"] = level->StrokesInLevel();
}
BENCHMARK(BM_FrameDrawing)->Unit(benchmark::kMicrosecond);

void BM_FrameNotDrawing(benchmark::State& state) {
  auto level = PreparedLevel();
  for (auto _ : state) level->Frame();
  state.counters["strokes"] = level->StrokesInLevel();
}
BENCHMARK(BM_FrameNotDrawing)->Unit(benchmark::kMicrosecond);

// Both kinds of frame in one run, alternating in batches, so that their ratio is measured under
// the same conditions: a stroke of 99 points, then the frames after the finger lifts (the level
// waking from the freeze), then frames of the level at rest again.
void BM_DrawingOverNotDrawing(benchmark::State& state) {
  auto level = PreparedLevel();
  using Clock = std::chrono::steady_clock;
  constexpr int kAfterRelease = 30;
  constexpr int kSettle = 120;
  Clock::duration drawing{}, afterRelease{}, atRest{};
  int64_t batches = 0;
  for (auto _ : state) {
    level->Begin();
    auto t0 = Clock::now();
    for (int i = 0; i < kPointsPerStroke - 1; ++i) level->DrawingFrame(nullptr);
    auto t1 = Clock::now();
    level->Drop();
    auto t2 = Clock::now();
    for (int i = 0; i < kAfterRelease; ++i) level->Frame();
    auto t3 = Clock::now();
    for (int i = 0; i < kSettle; ++i) level->Frame();
    auto t4 = Clock::now();
    for (int i = 0; i < kPointsPerStroke - 1; ++i) level->Frame();
    auto t5 = Clock::now();
    drawing += t1 - t0;
    afterRelease += t3 - t2;
    atRest += t5 - t4;
    ++batches;
  }
  auto us = [batches](Clock::duration d, int frames) {
    return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(batches * frames);
  };
  double drawingUs = us(drawing, kPointsPerStroke - 1), restUs = us(atRest, kPointsPerStroke - 1);
  state.counters["drawing_us"] = drawingUs;
  state.counters["after_release_us"] = us(afterRelease, kAfterRelease);
  state.counters["not_drawing_us"] = restUs;
  state.counters["ratio"] = drawingUs / restUs;
  state.counters["strokes"] = level->StrokesInLevel();
}
BENCHMARK(BM_DrawingOverNotDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
