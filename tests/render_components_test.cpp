// World renderer components through the engine: line strip state, fields, clips, particles.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render/color_text.h"
#include "platform/render/render_system.h"
#include "platform/render/renderers.h"
#include "platform/render/sdl_renderer.h"

namespace ps {
namespace {

// Reads every field into text and writes back the ones given, as a level file and a dump do.
class TextFields : public FieldVisitor {
 public:
  // Holds each field's text as it was before any write in the same pass. After a write, the new
  // value shows only in a second pass.
  std::map<std::string, std::string> read;
  std::map<std::string, std::string> write;

  void Field(const char* name, int& v) override {
    // std::stoi and std::stof throw on text that doesn't start with a number, so a mistyped entry
    // fails the test instead of passing unnoticed.
    Visit(name, v, [](const std::string& s) { return std::stoi(s); });
  }
  void Field(const char* name, float& v) override {
    Visit(name, v, [](const std::string& s) { return std::stof(s); });
  }
  void Field(const char* name, bool& v) override {
    // Only the exact text "true" sets the flag; any other text clears it.
    Visit(name, v, [](const std::string& s) { return s == "true"; });
  }
  void Field(const char* name, std::string& v) override {
    read[name] = v;
    if (write.count(name)) v = write[name];
  }
  void Field(const char* name, std::vector<float>& v) override {
    std::string text;
    // std::to_string writes six decimals, so very small values lose precision in the dump.
    for (float f : v) text += std::to_string(f) + " ";
    read[name] = text;
    if (write.count(name)) {
      // The given list replaces the old one instead of extending it. Reading stops at the end or
      // at the first token that isn't a number.
      v.clear();
      std::istringstream in(write[name]);
      for (float f; in >> f;) v.push_back(f);
    }
  }

 private:
  template <class T, class Parse>
  void Visit(const char* name, T& v, Parse parse) {
    // std::to_string would turn a bool into "1" or "0", which the parser for bools would read back
    // as false.
    if constexpr (std::is_same_v<T, bool>)
      read[name] = v ? "true" : "false";
    else
      read[name] = std::to_string(v);
    // Comes after the read, so a visitor that writes a field still reports its former value.
    if (write.count(name)) v = parse(write[name]);
  }
};

TEST(RenderComponents, LineStripKeepsItsPositionsLikeALineRenderer) {
  Engine engine;
  auto* line = engine.CreateObject("Stroke")->AddComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 0);
  // New positions start at zero. Index 1 is never set below and shows this.
  line->SetPositionCount(3);
  line->SetPosition(0, {1, 2, 0});
  line->SetPosition(2, {5, 6, 0});
  line->SetPosition(3, {9, 9, 9});   // out of range: ignored
  line->SetPosition(-1, {9, 9, 9});  // likewise
  EXPECT_EQ(line->GetPosition(0), (Vec3{1, 2, 0}));
  EXPECT_EQ(line->GetPosition(1), (Vec3{0, 0, 0}));
  EXPECT_EQ(line->GetPosition(2), (Vec3{5, 6, 0}));
  // Reading out of range gives a zero vector, so callers need no bounds check of their own.
  EXPECT_EQ(line->GetPosition(7), (Vec3{}));
  line->SetPositionCount(4);  // growing keeps what was there
  EXPECT_EQ(line->GetPosition(2), (Vec3{5, 6, 0}));
  EXPECT_EQ(line->GetPosition(3), (Vec3{}));
  line->SetPositionCount(1);
  EXPECT_EQ(line->positionCount(), 1);
  EXPECT_EQ(line->GetPosition(0), (Vec3{1, 2, 0}));
  // A negative count is treated as zero.
  line->SetPositionCount(-5);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST(RenderComponents, FieldsReadAndWriteByName) {
  Engine engine;
  Object* o = engine.CreateObject("Thing");
  auto* line = o->AddComponent<LineRenderer>();
  auto* shape = o->AddComponent<ShapeRenderer>();

  TextFields lineFields;
  // Fields missing from this map are only read, so the rest of the line keeps its values.
  lineFields.write = {
      {"positionCount", "5"}, {"startWidth", "0.25"}, {"useWorldSpace", "false"}, {"sortingOrder", "3"}};
  line->DescribeFields(lineFields);
  EXPECT_EQ(line->positionCount(), 5);
  EXPECT_FLOAT_EQ(line->startWidth, 0.25f);
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_EQ(line->sortingOrder, 3);
  EXPECT_EQ(lineFields.read["positionCount"], "0") << "reads the value before the write";

  TextFields shapeFields;
  // Six hex digits give an opaque colour, so #FF8000 is 255, 128, 0 with alpha 255. Eight digits
  // carry their own alpha, so the 40 in #10203040 becomes 64. The six numbers of the points field
  // pair up into three points.
  shapeFields.write = {{"kind", "polygon"},
                       {"fillColor", "#FF8000"},
                       {"outlineColor", "#10203040"},
                       {"points", "0 0 2 0 1 1.5"},
                       {"dashed", "true"}};
  shape->DescribeFields(shapeFields);
  EXPECT_EQ(shape->kind, ShapeRenderer::Kind::kPolygon);
  EXPECT_EQ(shape->fillColor, (Color{255, 128, 0, 255}));
  EXPECT_EQ(shape->outlineColor, (Color{16, 32, 48, 64}));
  ASSERT_EQ(shape->points.size(), 3u);
  EXPECT_EQ(shape->points[2], (Vec2{1, 1.5f}));
  EXPECT_TRUE(shape->dashed);

  // With nothing to write, this visitor is a plain dump. Colours come out in lower case and with
  // alpha, even if they were given without it.
  TextFields dump;
  shape->DescribeFields(dump);
  EXPECT_EQ(dump.read["kind"], "polygon");
  EXPECT_EQ(dump.read["fillColor"], "#ff8000ff");
  EXPECT_EQ(shape->points.size(), 3u) << "reading does not change the points";

  // Text that is not a colour or not a kind leaves the value as it was.
  TextFields bad;
  bad.write = {{"kind", "hexagon"}, {"fillColor", "orange"}};
  shape->DescribeFields(bad);
  EXPECT_EQ(shape->kind, ShapeRenderer::Kind::kPolygon);
  EXPECT_EQ(shape->fillColor, (Color{255, 128, 0, 255}));
  Color c;
  // The rejected texts include five and seven digits, a missing # and letters outside the hex
  // range.
  for (const char* text : {"#12345", "#1234567", "12345678", "#GG0000", ""})
    EXPECT_FALSE(ParseColorHex(text, c)) << text;
}

TEST(RenderComponents, ChoosingTheRunningClipLeavesItRunning) {
  Engine engine;
  auto* anim = engine.CreateObject("Truck")->AddComponent<SkeletonAnimation>();
  std::string drawnClip;
  float drawnTime = -1;
  // The callback only notes what it was given. The start time of -1 can't be a clip time, so it
  // would reveal a callback that never ran.
  anim->paint = [&](const Painter&, const std::string& clip, float t) { drawnClip = clip, drawnTime = t; };
  anim->SetAnimation("Idle 1", true);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
  float t = anim->ClipTime();
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  anim->SetAnimation("Idle 1", true);  // every driving frame chooses again: no restart
  // Compared exactly, not within a tolerance: choosing the running clip must not touch its time at
  // all.
  EXPECT_EQ(anim->ClipTime(), t);
  EXPECT_EQ(anim->StartCount(), 1);
  // A different name does restart: the time returns to 0 and the start count goes up.
  anim->SetAnimation("Forward", true);
  EXPECT_EQ(anim->AnimationName(), "Forward");
  EXPECT_EQ(anim->ClipTime(), 0.0f);
  EXPECT_EQ(anim->StartCount(), 2);
  // Clip time is game time: a time scale of 0 holds it.
  engine.SetTimeScale(0);
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(anim->ClipTime(), 0.0f);
  engine.SetTimeScale(2);
  engine.Frame(0.25f);
  // The clip was held at 0, so a frame of 0.25 seconds at double speed brings it to 0.5.
  EXPECT_NEAR(anim->ClipTime(), 0.5f, 1e-5f);

  // Drawing hands the painter the clip and its time.
  engine.CreateObject("Cam")->AddComponent<Camera>();
  // Added only now, so the frames above advanced the clip without a render system.
  engine.AddSystem<RenderSystem>(engine);
  auto renderer = CreateNullRenderer({540, 960});
  // The null renderer has no pixels, yet paint callbacks still run with it.
  engine.RenderFrame(*renderer);
  EXPECT_EQ(drawnClip, "Forward");
  EXPECT_EQ(drawnTime, anim->ClipTime());
}

TEST(RenderComponents, ParticlesBurstFadeAndStop) {
  Engine engine;
  ParticleSystem* fx;
  {
    // Playing waits until this scope closes. Without it the first burst could come before
    // burstCount and the other fields are set.
    Engine::BuildScope scene(engine);  // scene data fills the fields before it plays
    Object* o = engine.CreateObject("Phao Hoa");
    o->SetPosition({0, 5, 0});
    fx = o->AddComponent<ParticleSystem>();
    fx->loop = false;
    fx->duration = 1.0f;
    fx->burstInterval = 0.5f;
    fx->burstCount = 20;
    fx->lifetime = 0.8f;
    EXPECT_FALSE(fx->IsPlaying());
  }
  ASSERT_TRUE(fx->IsPlaying());
  EXPECT_EQ(fx->ParticleCount(), 20) << "the first burst comes at once";
  engine.Frame(1.0f / 60);  // the engine's first frame has no duration
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
  // The bursts at 0 and 0.5 seconds overlap, because a particle lives 0.8 seconds, so 20 + 20 are
  // alive.
  EXPECT_EQ(fx->ParticleCount(), 40) << "a second burst after half a second";
  // About 1.17 seconds in, the cycle of 1 second is over and the first burst has faded, but the
  // second lives until about 1.3. That is why some particles must be left.
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60);
  EXPECT_FALSE(fx->IsPlaying()) << "a cycle of one second, not looping";
  int left = fx->ParticleCount();
  EXPECT_GT(left, 0);
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(fx->ParticleCount(), 0) << "every particle dies at the end of its lifetime";

  fx->loop = true;
  // Playing again bursts at once, just as the first start did.
  fx->Play();
  EXPECT_EQ(fx->ParticleCount(), 20);
  fx->Stop();
  // One second outlasts the lifetime of 0.8, so the last burst is gone unless a looping cycle has
  // added more.
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60);
  EXPECT_EQ(fx->ParticleCount(), 0) << "stopped: no new bursts";
}

TEST(RenderComponents, ParticleStreamsReplayTheSameAndLeaveTheGameRandomAlone) {
  // Returns the game's next random number after 90 frames. If particles drew from that stream, the
  // run with them would be further along it and give another number.
  auto run = [](bool withFireworks) {
    Engine engine;
    if (withFireworks) engine.CreateObject("Fx")->AddComponent<ParticleSystem>();
    for (int i = 0; i < 90; ++i) engine.Frame(1.0f / 60);
    return engine.random().Next();
  };
  EXPECT_EQ(run(true), run(false));
}

}  // namespace
}  // namespace ps
