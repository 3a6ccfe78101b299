// Cost of drawing: tessellating strokes, and a whole level-like frame on the software rasteriser
// (the headless screenshot path; a window's GPU renderer only does less work per frame).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/tessellate.h"

namespace ps {
namespace {

// Spaces `n` points evenly from `x0` to `x0 + len`. Since `t` divides by `n - 1`, `n` must be at
// least 2; the last point then lands exactly on the far end. The factor 14 is in radians, a little
// over two full waves.
std::vector<Vec2> Wave(int n, float x0, float y0, float len, float amp) {
  std::vector<Vec2> pts;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n - 1);
    pts.push_back({x0 + len * t, y0 + amp * std::sin(t * 14)});
  }
  return pts;
}

void BM_TessellateStroke(benchmark::State& state) {
  std::vector<Vec2> pts = Wave(static_cast<int>(state.range(0)), 20, 300, 500, 80);
  Mesh m;
  for (auto _ : state) {
    // Without this the mesh would keep growing from pass to pass, and the triangle count taken
    // after the loop would cover more than one stroke.
    m.Clear();
    AddPolyline(m, pts, 14, 7, {{0, 0, 0, 255}, {40, 40, 200, 255}});
    benchmark::DoNotOptimize(m.indices.data());
  }
  state.counters["triangles"] = static_cast<double>(m.indices.size() / 3);
}
BENCHMARK(BM_TessellateStroke)->Arg(100)->Arg(500);

void BM_SoftwareFrame(benchmark::State& state) {
  Engine engine;
  engine.SetScreenSize({540, 960});
  engine.AddSystem<RenderSystem>(engine);
  engine.CreateObject("Cam")->AddComponent<Camera>();
  int strokes = static_cast<int>(state.range(0));
  for (int s = 0; s < strokes; ++s) {
    auto* line = engine.CreateObject("Stroke")->AddComponent<LineRenderer>();
    std::vector<Vec3> pos;
    // Spreads the strokes upwards from y = -9: with 30 of them they lie 0.6 apart, the last at
    // 8.4.
    for (Vec2 p : Wave(100, -5, -9 + 18.0f * s / std::max(strokes, 1), 10, 0.6f)) pos.push_back(Vec3(p));
    line->SetPositions(pos);
    line->startWidth = line->endWidth = 0.2f;
  }
  for (int k = 0; k < 10; ++k) {
    Object* o = engine.CreateObject("Box");
    o->SetPosition({-4.0f + k, 0, 0});
    auto* shape = o->AddComponent<ShapeRenderer>();
    shape->kind = ShapeRenderer::Kind::kRoundedBox;
    shape->size = {0.8f, 0.8f};
  }
  auto renderer = CreateSoftwareRenderer(540, 960);
  // The engine is never stepped here, so each pass draws the same scene and only rendering and
  // presenting are timed.
  for (auto _ : state) {
    engine.RenderFrame(*renderer);
    renderer->Present();
  }
}
// With 0 strokes just the ten boxes are drawn, a baseline for the 30-stroke run.
BENCHMARK(BM_SoftwareFrame)->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ps
