/*
 * Checks the local rewarded-video ads in scripted and on-screen mode, and the panel that covers
 * the game while a video plays. Completions arrive during a pump rather than inside the call that
 * asked for them, so the tests count pumps and compare each notification with the pump it came at.
 * The order is initialise, pump, load, pump, show, pump. Initialisation completes on the game
 * thread, while the closed and earned handlers run on the worker's thread. The final test takes
 * the same path through a whole engine, one frame at a time.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "platform/render/renderer.h"
#include "platform/services/ad_panel.h"
#include "platform/services/local_ads.h"
#include "platform/services/services.h"
#include "platform/services/worker.h"
#include "services_test_server.h"

namespace ps {
namespace {

// What a video's handlers saw: which notification, at which pump, on which thread.
struct Notice {
  std::string kind;
  int pump;
  std::thread::id thread;
};

// Members are built in declaration order, so worker has to stand before ads, which is constructed
// with it. Destruction runs in reverse and keeps the worker alive until ads is gone.
struct AdsFixture {
  Worker worker;
  LocalAds ads;
  int pump = 0;
  std::vector<Notice> notices;
  std::mutex mutex;

  explicit AdsFixture(LocalAds::Mode mode, AdTiming timing = {}) : ads(worker, mode, timing) {}

  void Pump(float seconds = 1.0f / 60.0f) {
    // Counted before the ads run, so a notification raised during this pump carries this pump's
    // number.
    ++pump;
    ads.Pump(seconds);
  }
  std::unique_ptr<RewardedVideo> Video() {
    auto video = ads.CreateRewardedVideo("unit");
    // The handlers capture the fixture, not the video, so they can still record after a test has
    // dropped the handle.
    video->OnClosed([this] { Record("closed"); });
    video->OnEarnedReward([this] { Record("earned"); });
    return video;
  }
  void Record(const char* kind) {
    std::lock_guard<std::mutex> lock(mutex);
    notices.push_back({kind, pump, std::this_thread::get_id()});
  }
  std::vector<std::string> Kinds() {
    std::vector<std::string> out;
    for (auto& n : notices) out.push_back(n.kind + "@" + std::to_string(n.pump));
    return out;
  }
  // Uses up pump 1, so the caller's own pumps start at 2. A failed ASSERT leaves only this helper,
  // not the calling test. On screen it needs initSeconds to fit within one default pump.
  void Initialize() {
    bool done = false;
    ads.Initialize([&] { done = true; });
    Pump();
    ASSERT_TRUE(done);
  }
};

TEST(ScriptedAds, InitialisationAndLoadingFinishAFrameLaterOnTheGameThread) {
  AdsFixture f(LocalAds::Mode::kScripted);
  f.ads.SetScript({.ready = true});
  std::thread::id initThread;
  int initPump = -1;
  f.ads.Initialize([&] {
    initThread = std::this_thread::get_id();
    initPump = f.pump;
  });
  EXPECT_EQ(initPump, -1) << "initialisation must not complete inside the call";
  auto early = f.Video();
  early->Load({});  // before initialisation: fails for good
  f.Pump();
  EXPECT_EQ(initPump, 1);
  EXPECT_EQ(initThread, std::this_thread::get_id());
  EXPECT_TRUE(f.ads.Initialized());

  auto video = f.Video();
  video->Load(AdRequest{});
  EXPECT_FALSE(video->IsLoaded());
  f.Pump();
  EXPECT_TRUE(video->IsLoaded());
  f.Pump();
  // The script has been ready all along, so a load that was merely delayed would have finished by
  // now.
  EXPECT_FALSE(early->IsLoaded());
}

TEST(ScriptedAds, ReadinessFollowsTheScript) {
  AdsFixture f(LocalAds::Mode::kScripted);
  f.Initialize();
  auto video = f.Video();
  // With the script still at its defaults this load stays waiting instead of failing, which is why
  // SetScript below can finish it without a second Load.
  video->Load({});
  f.Pump();
  f.Pump();
  EXPECT_FALSE(video->IsLoaded());
  video->Show();  // not loaded: nothing happens, then or later
  f.Pump();
  EXPECT_TRUE(f.notices.empty());

  f.ads.SetScript({.ready = true});
  EXPECT_FALSE(video->IsLoaded()) << "the load finishes at the next frame";
  f.Pump();
  EXPECT_TRUE(video->IsLoaded());
  // Withdrawing readiness acts at once, even on a loaded video, whereas granting it takes a pump.
  f.ads.SetScript({.ready = false});
  EXPECT_FALSE(video->IsLoaded());
}

TEST(ScriptedAds, ShowEndsByTheOutcomeWithNotificationsFromAnotherThread) {
  struct Case {
    AdOutcome outcome;
    std::vector<std::string> expected;
  };
  // Initialisation takes pump 1 and loading pump 2, so the pump after Show is number 3. kLate
  // sends the reward one pump after the close, at 4.
  const Case cases[] = {
      {AdOutcome::kEarned, {"earned@3", "closed@3"}},
      {AdOutcome::kClosed, {"closed@3"}},
      {AdOutcome::kLate, {"closed@3", "earned@4"}},
  };
  for (const Case& c : cases) {
    AdsFixture f(LocalAds::Mode::kScripted);
    f.ads.SetScript({.ready = true, .outcome = c.outcome});
    f.Initialize();
    auto video = f.Video();
    video->Load({});
    f.Pump();
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    EXPECT_FALSE(video->IsLoaded()) << "a shown video is used up";
    EXPECT_TRUE(f.notices.empty()) << "nothing arrives inside Show";
    f.Pump();
    // For kLate the reward is still due here, so its handler has to run without the handle.
    video.reset();  // the game drops the handle when it handles the close
    f.Pump();
    f.Pump();
    EXPECT_EQ(f.Kinds(), c.expected);
    for (const Notice& n : f.notices) {
      EXPECT_NE(n.thread, std::this_thread::get_id());
      EXPECT_EQ(n.thread, f.worker.ThreadId());
    }
  }
}

TEST(OnScreenAds, VideoPlaysForItsTimeOrClosesWithoutReward) {
  const AdTiming timing{.initSeconds = 0.5f, .loadSeconds = 1.0f, .videoSeconds = 3.0f};
  for (bool closeEarly : {false, true}) {
    AdsFixture f(LocalAds::Mode::kOnScreen, timing);
    bool initialised = false;
    f.ads.Initialize([&] { initialised = true; });
    // 0.25 + 0.2 = 0.45 s falls short of the 0.5 s for initialisation, and 0.1 s more passes it.
    // Loading works the same way below: 0.6 s is under 1.0 s, 1.2 s is over.
    f.Pump(0.25f);
    f.Pump(0.2f);
    EXPECT_FALSE(initialised);
    f.Pump(0.1f);
    ASSERT_TRUE(initialised);
    auto video = f.Video();
    video->Load({});
    f.Pump(0.6f);
    EXPECT_FALSE(video->IsLoaded());
    f.Pump(0.6f);
    ASSERT_TRUE(video->IsLoaded());

    video->Show();
    EXPECT_TRUE(f.ads.Showing());
    // Pump 6 leaves 3.0 - 1.0 = 2.0 s. A requested close takes effect at pump 7; left alone, the
    // video runs out at pump 8 and sends the reward before the close. Pump 9 shows that nothing is
    // sent twice.
    f.Pump(1.0f);
    EXPECT_FLOAT_EQ(f.ads.SecondsLeft(), 2.0f);
    if (closeEarly) f.ads.RequestClose();
    f.Pump(1.0f);
    EXPECT_EQ(f.ads.Showing(), !closeEarly);
    f.Pump(1.0f);
    f.Pump(1.0f);
    EXPECT_FALSE(f.ads.Showing());
    if (closeEarly)
      EXPECT_EQ(f.Kinds(), (std::vector<std::string>{"closed@7"}));
    else
      EXPECT_EQ(f.Kinds(), (std::vector<std::string>{"earned@8", "closed@8"}));
    for (const Notice& n : f.notices) EXPECT_NE(n.thread, std::this_thread::get_id());
  }
}

TEST(AdPanel, CoversInputAndClosesOnItsButton) {
  const Vec2 screen{1080, 1920};
  AdPanelLayout layout = LayoutAdPanel(screen);
  EXPECT_GE(layout.close.width, 120.0f);
  // Layout and pointer measure y from opposite edges, so the centre is flipped: 100 in the layout
  // would be 1920 - 100 = 1820 for the pointer.
  Vec2 closeCentre{layout.close.x + layout.close.width / 2,
                   screen.y - (layout.close.y + layout.close.height / 2)};

  // The pumps here last 1/60 s each, so the 5 s video cannot run out and the close has to come
  // from the button.
  AdsFixture f(LocalAds::Mode::kOnScreen, {.initSeconds = 0, .loadSeconds = 0, .videoSeconds = 5});
  f.Initialize();
  auto video = f.Video();
  video->Load({});
  f.Pump();
  f.Pump();
  ASSERT_TRUE(video->IsLoaded());

  Input input;
  InputFrame press;
  press.pointerPressed = press.pointerHeld = true;
  press.pointerPosition = {540, 960};
  press.touches = {press.pointerPosition};
  input.SetFrame(press);
  EXPECT_FALSE(GuardAdInput(f.ads, input, screen)) << "no video: the game keeps its input";
  EXPECT_TRUE(input.PointerDown());

  video->Show();
  // The guard returns true when it has taken the input away from the game. A press on the button
  // only requests the close; the next pump carries it out.
  EXPECT_TRUE(GuardAdInput(f.ads, input, screen));
  EXPECT_FALSE(input.PointerDown());
  EXPECT_EQ(input.TouchCount(), 0);
  f.Pump();
  EXPECT_TRUE(f.ads.Showing()) << "a press beside the close button does not close";

  press.pointerPosition = closeCentre;
  input.SetFrame(press);
  EXPECT_TRUE(GuardAdInput(f.ads, input, screen));
  f.Pump();
  EXPECT_FALSE(f.ads.Showing());
  EXPECT_EQ(f.Kinds(), (std::vector<std::string>{"closed@5"}));
}

// Draws nothing, but counts the triangle batches and keeps one bounding box around the vertices of
// all calls. Nothing resets either, so results add up over several renders.
class CountingRenderer : public Renderer {
 public:
  Vec2 OutputSize() const override { return {1080, 1920}; }
  void Clear(Color) override {}
  void DrawTriangles(std::span<const Vertex> vertices, std::span<const int>, TextureId) override {
    for (const Vertex& v : vertices) {
      minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
      minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    ++calls;
  }
  TextureId CreateTexture(int, int, const uint8_t*) override { return 0; }
  void DestroyTexture(TextureId) override {}
  TextImage Text(const std::string&, int, bool) override { return {}; }
  void Present() override {}
  bool SavePng(const std::string&) override { return false; }
  int calls = 0;
  // Each bound starts far out on the wrong side, so the first vertex replaces it.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
};

TEST(AdPanel, OverlayDrawsOverTheWholeScreenOnlyWhileShowing) {
  AdsFixture f(LocalAds::Mode::kOnScreen, {.initSeconds = 0, .loadSeconds = 0, .videoSeconds = 5});
  AdOverlay overlay(f.ads);
  CountingRenderer r;
  overlay.Render(r);
  EXPECT_EQ(r.calls, 0);
  f.Initialize();
  auto video = f.Video();
  video->Load({});
  f.Pump();
  f.Pump();
  video->Show();
  overlay.Render(r);
  EXPECT_GT(r.calls, 1);
  EXPECT_LE(r.minX, 0.0f);
  EXPECT_LE(r.minY, 0.0f);
  EXPECT_GE(r.maxX, 1080.0f);
  EXPECT_GE(r.maxY, 1920.0f);
}

// The steps share one script, so each starts from what the last one left. After the second step it
// holds ready and kClosed, and rejected input must keep exactly that: a number for a boolean, an
// unknown outcome, an unknown field, or an array instead of an object.
TEST(ScriptedAds, ScriptJsonSetsReadinessAndOutcome) {
  AdScript script;
  std::string error;
  ASSERT_TRUE(
      ApplyAdScriptJson(nlohmann::json::parse(R"({"ready": true, "outcome": "late"})"), script, error));
  EXPECT_TRUE(script.ready);
  EXPECT_EQ(script.outcome, AdOutcome::kLate);
  ASSERT_TRUE(ApplyAdScriptJson(nlohmann::json::parse(R"({"outcome": "closed"})"), script, error));
  EXPECT_TRUE(script.ready) << "a field left out keeps its value";
  EXPECT_EQ(script.outcome, AdOutcome::kClosed);
  for (const char* bad : {R"({"ready": 1})", R"({"outcome": "maybe"})", R"({"wait": 3})", R"([true])"}) {
    AdScript before = script;
    EXPECT_FALSE(ApplyAdScriptJson(nlohmann::json::parse(bad), script, error)) << bad;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(script.ready, before.ready);
    EXPECT_EQ(script.outcome, before.outcome);
  }
}

// Through the engine: the flags a handler sets are in place when the next frame's components run.
TEST(ScriptedAds, FlagsAreSetBeforeTheNextFrame) {
  test::TempDir dir;
  Engine engine;
  Services* services = InstallServices(engine, {.dataDir = dir.path(), .headless = true});
  services->localAds().SetScript({.ready = true, .outcome = AdOutcome::kEarned});
  std::unique_ptr<RewardedVideo> video;
  // Atomic because the handlers write these on the worker thread while the test thread reads them.
  std::atomic<bool> closed{false}, earned{false};
  // The video is created inside the callback, so the pointer stays null until a frame has
  // completed the initialisation.
  services->ads().Initialize([&] {
    video = services->ads().CreateRewardedVideo(services->settings().rewardedAdUnitId);
    video->OnClosed([&] { closed = true; });
    video->OnEarnedReward([&] { earned = true; });
    video->Load({});
  });
  engine.Frame(1.0f / 60);
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(video);
  engine.Frame(1.0f / 60);
  ASSERT_TRUE(video->IsLoaded());
  video->Show();
  EXPECT_FALSE(closed);
  // This one frame has to deliver both notifications and wait for their handlers, or the flags
  // could be read too early.
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(earned);
  EXPECT_EQ(services->localAds().CreatedAdUnits(), std::vector<std::string>{"penstroke-rewarded-local"});
}

}  // namespace
}  // namespace ps
