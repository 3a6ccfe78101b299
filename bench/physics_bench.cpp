// Physics layer costs, each against its own baseline in the same run:
//  - one frame with N finished strokes resting on the ground, against the same fixtures stepped
//    with raw Box2D (counter `ratio`, target ≤ 1.15);
//  - the frame right after 60 frozen strokes turn dynamic again (target under 4 ms);
//  - extending the stroke being drawn (not simulated) by one point at 50, 200 and 500 points.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kRadius = 0.1f;  // half the line width

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// A hand-drawn 100-point stroke, 4 m long, gently wavy.
std::vector<ps::Vec2> StrokePoints(ps::Vec2 origin, int n, float phase) {
  std::vector<ps::Vec2> pts;
  for (int i = 0; i < n; ++i) {
    float x = 0.04f * static_cast<float>(i);
    pts.push_back({origin.x + x, origin.y + 0.15f * std::sin(0.13f * static_cast<float>(i) + phase)});
  }
  return pts;
}

// What the drawn line puts on its object: a body, an edge collider along all points and a covered
// circle per point.
ps::Object* AddStroke(ps::Engine& e, const std::vector<ps::Vec2>& pts, bool sleepingAllowed) {
  ps::Object* o = e.CreateObject("stroke");
  o->SetTag("Line");
  o->SetLayer(8);
  auto* rb = o->AddComponent<ps::Rigidbody2D>();
  rb->SetSleepingAllowed(sleepingAllowed);
  auto* edge = o->AddComponent<ps::EdgeCollider>();
  edge->SetEdgeRadius(kRadius);
  for (ps::Vec2 p : pts) {
    auto* c = o->AddComponent<ps::CircleCollider>();
    c->SetOffset(p);
    c->SetRadius(kRadius);
    c->SetCoveredByEdge(true);
  }
  edge->SetPoints(pts);
  return o;
}

struct StrokeScene {
  ps::Engine engine;
  ps::PhysicsSystem* physics = engine.AddSystem<ps::PhysicsSystem>();
  std::vector<ps::Object*> strokes;

  StrokeScene(int count, bool sleepingAllowed) {
    engine.LoadCustomSceneNow(1, "bench", [&](ps::Engine& e) {
      ps::Object* ground = e.CreateObject("ground");
      ground->SetTag("Wall");
      ground->SetPosition({0.0f, -0.5f});
      ground->AddComponent<ps::BoxCollider>()->SetSize({200.0f, 1.0f});
      // Columns of ten strokes, a little apart, so that they settle into low piles.
      for (int i = 0; i < count; ++i) {
        int column = i / 10, row = i % 10;
        ps::Vec2 origin{-95.0f + 5.0f * static_cast<float>(column), 0.3f + 0.45f * static_cast<float>(row)};
        strokes.push_back(
            AddStroke(e, StrokePoints(origin, 100, 0.7f * static_cast<float>(i)), sleepingAllowed));
      }
    });
    for (int i = 0; i < 240; ++i) engine.Frame(kDt);  // let them come to rest
  }
};

// The same bodies and fixtures in a plain Box2D world, no listener, no layer around it.
// Bodies are cloned in creation order (Box2D lists them newest first) so that both worlds solve
// in the same order.
std::unique_ptr<b2World> CloneWorld(const b2World& source) {
  auto world = std::make_unique<b2World>(source.GetGravity());
  std::vector<const b2Body*> bodies;
  for (const b2Body* b = source.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
    const b2Body* b = *it;
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.awake = b->IsAwake();
    def.allowSleep = b->IsSleepingAllowed();
    def.bullet = b->IsBullet();
    def.enabled = b->IsEnabled();
    def.gravityScale = b->GetGravityScale();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.fixedRotation = b->IsFixedRotation();
    b2Body* copy = world->CreateBody(&def);
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto fit = fixtures.rbegin(); fit != fixtures.rend(); ++fit) {
      const b2Fixture* f = *fit;
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
    }
    if (def.type == b2_dynamicBody) {
      b2MassData md;
      b->GetMassData(&md);
      copy->SetMassData(&md);
    }
  }
  return world;
}

void BM_RestingStrokesFrame(benchmark::State& state) {
  StrokeScene scene(static_cast<int>(state.range(0)), /*sleepingAllowed=*/false);
  auto raw = CloneWorld(*scene.physics->World());
  auto rawStep = [&] {
    raw->Step(kDt, ps::PhysicsSystem::kVelocityIterations, ps::PhysicsSystem::kPositionIterations);
  };
  for (int i = 0; i < 60; ++i) {  // both worlds warm: contacts found, caches filled
    scene.engine.Frame(kDt);
    rawStep();
  }
  double ours = 0.0, baseline = 0.0;
  bool oursFirst = true;
  for (auto _ : state) {
    // Alternating which goes first keeps cache effects out of the ratio.
    auto t0 = Clock::now();
    if (oursFirst)
      scene.engine.Frame(kDt);
    else
      rawStep();
    auto t1 = Clock::now();
    if (oursFirst)
      rawStep();
    else
      scene.engine.Frame(kDt);
    auto t2 = Clock::now();
    ours += Seconds(oursFirst ? t1 - t0 : t2 - t1);
    baseline += Seconds(oursFirst ? t2 - t1 : t1 - t0);
    oursFirst = !oursFirst;
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = ours / n * 1e3;
  state.counters["raw_box2d_ms"] = baseline / n * 1e3;
  state.counters["ratio"] = ours / baseline;
  state.counters["fixtures"] = scene.physics->FixtureCount();
}
BENCHMARK(BM_RestingStrokesFrame)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_FrameAfterUnfreeze(benchmark::State& state) {
  StrokeScene scene(60, /*sleepingAllowed=*/true);
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {  // a stroke being drawn: the set is set static every frame
      for (ps::Object* s : scene.strokes)
        s->GetComponent<ps::Rigidbody2D>()->SetBodyType(ps::BodyType::kStatic);
      scene.engine.Frame(kDt);
    }
    auto t0 = Clock::now();
    for (ps::Object* s : scene.strokes)
      s->GetComponent<ps::Rigidbody2D>()->SetBodyType(ps::BodyType::kDynamic);
    scene.engine.Frame(kDt);
    state.SetIterationTime(Seconds(Clock::now() - t0));
    for (int i = 0; i < 60; ++i) scene.engine.Frame(kDt);  // back to sleep before the next round
  }
  state.counters["fixtures"] = scene.physics->FixtureCount();
}
BENCHMARK(BM_FrameAfterUnfreeze)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// What the drawn line does per taken point while the stroke is not simulated: a fresh copy of all
// points into the edge collider, one more circle collider, and the physics pass of the next frame.
void BM_ExtendStrokeBeingDrawn(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ps::Engine engine;
  auto* physics = engine.AddSystem<ps::PhysicsSystem>();
  engine.LoadCustomSceneNow(1, "bench", [](ps::Engine&) {});
  double release = 0.0;
  for (auto _ : state) {
    std::vector<ps::Vec2> pts = StrokePoints({0.0f, 5.0f}, n + 1, 0.0f);
    ps::Object* o = engine.CreateObject("stroke");
    auto* rb = o->AddComponent<ps::Rigidbody2D>();
    rb->SetSimulated(false);
    std::vector<ps::Vec2> taken(pts.begin(), pts.end() - 1);
    auto* edge = o->AddComponent<ps::EdgeCollider>();
    edge->SetEdgeRadius(kRadius);
    for (ps::Vec2 p : taken) {
      auto* c = o->AddComponent<ps::CircleCollider>();
      c->SetOffset(p);
      c->SetRadius(kRadius);
      c->SetCoveredByEdge(true);
    }
    edge->SetPoints(taken);
    physics->Prepare();

    auto t0 = Clock::now();
    taken.push_back(pts.back());
    edge->SetPoints(taken);
    auto* c = o->AddComponent<ps::CircleCollider>();
    c->SetOffset(pts.back());
    c->SetRadius(kRadius);
    c->SetCoveredByEdge(true);
    physics->Prepare();
    auto t1 = Clock::now();
    state.SetIterationTime(Seconds(t1 - t0));

    // The release, for scale: the simplified shape is built once, with the mass.
    rb->SetSimulated(true);
    physics->Prepare();
    release += Seconds(Clock::now() - t1);
    engine.Destroy(o);
    engine.Frame(kDt);
  }
  state.counters["release_us"] = release / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_ExtendStrokeBeingDrawn)
    ->Arg(50)
    ->Arg(200)
    ->Arg(500)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000);

}  // namespace
