/*
 * Runs the services against a real Engine and a temporary data folder. One test sends callbacks
 * through the analytics check and a remote config fetch and expects the chain to finish inside one
 * frame; the other loads a rewarded video and expects it to keep pointer presses from the game
 * while it shows. Both install the services into the engine first and then move everything on by
 * calling Frame, so what an expectation sees depends on the frames run before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/services/ad_panel.h"
#include "platform/services/local_ads.h"
#include "platform/services/local_analytics.h"
#include "platform/services/services.h"
#include "services_test_server.h"

namespace ps {
namespace {

using namespace std::chrono_literals;

// The start-up chain of the analytics component: check, then (when available) the app-open
// event and a fetch whose completion reads the values on the game thread.
TEST(Services, StartUpChainLandsInTheFirstFrame) {
  for (bool available : {true, false}) {
    test::TempDir dir;
    std::ofstream(dir.File("settings.json"))
        << R"({"remoteConfigSource": "remote.json", "analyticsAvailable": )" << (available ? "true" : "false")
        << "}";
    std::ofstream(dir.File("remote.json")) << R"({"image_url_game": "https://example.com/i.png"})";
    Engine engine;
    Services& services = *InstallServices(engine, {.dataDir = dir.path(), .headless = true});
    // Stays -1 if the fetch callback never runs. Zero cannot serve for that, because it is the
    // number of the first frame.
    int completedInFrame = -1;
    std::thread::id completionThread;
    std::string imageUrl;
    services.analytics().CheckAndFixDependencies([&](DependencyStatus status) {
      if (status != DependencyStatus::kAvailable) {
        engine.log().Error(std::string("analytics unavailable: ") + DependencyStatusName(status));
        return;
      }
      services.analytics().LogEvent(AnalyticsSdk::kAppOpenEvent);
      services.remoteConfig().FetchAsync(0s, [&](FetchOutcome) {
        completedInFrame = engine.FrameCount();
        completionThread = std::this_thread::get_id();
        // The value is read straight after this call with no wait on its result, so the test also
        // requires activation to take effect at once.
        services.remoteConfig().ActivateAsync();
        imageUrl = services.remoteConfig().GetString("image_url_game");
      });
    });
    // One frame must carry the check, the event and the fetch; a chain that needed a second frame
    // would leave completedInFrame at -1.
    engine.Frame(1.0f / 60);
    if (available) {
      EXPECT_EQ(completedInFrame, 0);
      EXPECT_EQ(completionThread, std::this_thread::get_id());
      EXPECT_EQ(imageUrl, "https://example.com/i.png");
      EXPECT_EQ(services.analytics().SentEvents(), std::vector<std::string>{"app_open"});
      EXPECT_TRUE(std::filesystem::exists(dir.File(kAnalyticsFileName)));
    } else {
      EXPECT_EQ(completedInFrame, -1);
      EXPECT_TRUE(engine.log().Contains("analytics unavailable: UnavailableMissing"));
      EXPECT_TRUE(services.analytics().SentEvents().empty());
    }
  }
}

class PointerProbe : public Component {
  PS_COMPONENT(PointerProbe)
 public:
  void Update() override { presses += engine().input().PointerDown() ? 1 : 0; }
  int presses = 0;
};

TEST(Services, AVideoOnScreenCoversTheGamesInput) {
  test::TempDir dir;
  Engine engine;
  Services& services = *InstallServices(engine, {.dataDir = dir.path(), .headless = false});
  auto* probe = engine.CreateObject("probe")->AddComponent<PointerProbe>();
  std::unique_ptr<RewardedVideo> video;
  bool closed = false;
  services.ads().Initialize([&] {
    video = services.ads().CreateRewardedVideo("unit");
    video->OnClosed([&] { closed = true; });
    video->Load({});
  });
  // Limits the wait to 600 frames, ten seconds of game time, so a video that never loads fails the
  // assertion instead of hanging the test. The video pointer is null until the Initialize callback
  // has run, hence the null test in the loop.
  auto deadline = engine.FrameCount() + 600;
  while (!(video && video->IsLoaded()) && engine.FrameCount() < deadline) engine.Frame(1.0f / 60);
  ASSERT_TRUE(video && video->IsLoaded());

  auto pressAt = [&](Vec2 topDown) {
    InputFrame f;
    f.pointerPressed = f.pointerHeld = true;
    // Callers give y from the top, as the panel layout does, but the input frame counts it from
    // the bottom. On a screen 1920 high, 100 from the top becomes 1820.
    f.pointerPosition = {topDown.x, engine.ScreenSize().y - topDown.y};
    f.touches = {f.pointerPosition};
    engine.input().SetFrame(f);
    engine.Frame(1.0f / 60);
  };
  pressAt({540, 960});
  EXPECT_EQ(probe->presses, 1);
  video->Show();
  pressAt({540, 960});
  EXPECT_EQ(probe->presses, 1) << "the video covers the game";
  EXPECT_TRUE(services.localAds().Showing());
  GuiRect close = LayoutAdPanel(engine.ScreenSize()).close;
  pressAt({close.x + close.width / 2, close.y + close.height / 2});
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(services.localAds().Showing());
  EXPECT_TRUE(closed);
  // The press that closed the panel must not reach the game either, so the count is still the one
  // from before the video.
  EXPECT_EQ(probe->presses, 1);
}

}  // namespace
}  // namespace ps
