// The services bridge and rewarded videos as the game runs them: the bridge the first scene
// makes, the scripted local ads SDK whose notifications come from its own worker thread, and
// the game-thread completion of every request.
#include <thread>

#include "platform/services/local_ads.h"
#include "platform/services/local_analytics.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/ovanta_bridge.h"
#include "tests/game_fixture.h"

namespace ps::testing {
namespace {

// What the callbacks of one request saw: which ran, in which frame, on which thread.
struct Calls {
  Engine* engine = nullptr;
  std::vector<std::string> ran;
  std::vector<int> frames;
  std::vector<std::thread::id> threads;

  Event Named(const std::string& name) {
    return Event([this, name] {
      ran.push_back(name);
      frames.push_back(engine->FrameCount() + 1);  // the frame running now, counted from 1
      threads.push_back(std::this_thread::get_id());
    });
  }
};

class BridgeTest : public GameTest {
 protected:
  // Home builds the bridge; two frames later the ads SDK has initialised and loaded a video.
  void BootWithAds(AdScript script) {
    Boot();
    Svc().localAds().SetScript(script);
    OpenScene("Home");
    Step(3);
    calls = Calls{};
    calls.engine = &E();
    ASSERT_NE(OvantaBridge::instance, nullptr);
  }
  OvantaBridge& Bridge() { return *OvantaBridge::instance; }
  AdsManager& Ads() { return *Bridge().ads; }
  size_t Loads() { return Svc().localAds().CreatedAdUnits().size(); }

  Calls calls;
};

TEST_F(BridgeTest, TheFirstBridgeStaysAndAnyLaterCopyRemovesItsWholeObject) {
  Boot();
  OpenScene("Home");
  Step(3);
  OvantaBridge* first = OvantaBridge::instance;
  ASSERT_NE(first, nullptr);
  Object* firstObject = &first->object();
  EXPECT_EQ(E().TargetFrameRate(), 60);
  const int fetches = E().log().Count("Fetching data...");
  const auto events = Svc().analytics().SentEvents().size();
  const size_t loads = Loads();
  ASSERT_EQ(fetches, 1);

  // A scene that carries its own bridge and services, as the first scene does.
  E().LoadCustomSceneNow(200, "Bridge Again", [](Engine& e) {
    Object* o = e.CreateObject("Services Copy");
    auto* bridge = o->AddComponent<OvantaBridge>();
    bridge->ads = o->AddComponent<AdsManager>();
    bridge->analytics = o->AddComponent<AnalyticsManager>();
    bridge->promo = o->AddComponent<PromotionManager>();
    o->AddComponent<SocialManager>();
  });
  Step(4);
  EXPECT_EQ(OvantaBridge::instance, first);
  EXPECT_EQ(E().FindAnywhere("Ovanta Services"), firstObject) << "the first bridge survives the load";
  EXPECT_EQ(E().FindAnywhere("Services Copy"), nullptr) << "the copy's object is gone";
  EXPECT_EQ(E().log().Count("Fetching data..."), fetches) << "the copy's analytics never started";
  EXPECT_EQ(Svc().analytics().SentEvents().size(), events);
  EXPECT_EQ(Loads(), loads) << "the copy's ads never started";

  // And the first bridge still works in the new scene.
  E().SetTargetFrameRate(30);
  OpenScene("Shop");
  Step(2);
  EXPECT_EQ(OvantaBridge::instance, first);
  EXPECT_EQ(first->ads->rewardedID, Svc().settings().rewardedAdUnitId);
}

TEST_F(BridgeTest, NothingLoadedReturnsFalseAndNoCallbackEverRuns) {
  for (bool initialised : {false, true}) {
    SCOPED_TRACE(initialised ? "initialised, no video ready" : "before the SDK has initialised");
    Boot();
    Svc().localAds().SetScript({.ready = false, .outcome = AdOutcome::kEarned});
    OpenScene("Home");
    Step(initialised ? 3 : 0);
    calls = Calls{};
    calls.engine = &E();
    EXPECT_FALSE(Bridge().ShowRewarded(calls.Named("completed"), calls.Named("failed")));
    EXPECT_FALSE(Ads().IsRewardedReady());
    // A video that becomes ready later must not be shown for the refused request.
    Svc().localAds().SetScript({.ready = true, .outcome = AdOutcome::kEarned});
    Step(10);
    EXPECT_TRUE(calls.ran.empty());
    EXPECT_TRUE(Ads().IsRewardedReady()) << "the video loads in the background all the same";
    engine.reset();
  }
}

TEST_F(BridgeTest, EachOutcomeRunsOneEventInTheFrameAfterTheCloseAndStartsANewLoad) {
  struct Case {
    AdOutcome outcome;
    const char* ran;
  };
  const Case cases[] = {
      {AdOutcome::kEarned, "completed"},
      {AdOutcome::kClosed, "failed"},
      // The reward arrives a frame after the close: too late, the close has been handled.
      {AdOutcome::kLate, "failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ran);
    BootWithAds({.ready = true, .outcome = c.outcome});
    ASSERT_TRUE(Ads().IsRewardedReady());
    const size_t loads = Loads();
    const int askedIn = E().FrameCount();  // the request is made between frames
    ASSERT_TRUE(Bridge().ShowRewarded(calls.Named("completed"), calls.Named("failed")));
    EXPECT_FALSE(Ads().IsRewardedReady()) << "the shown video is used up";
    EXPECT_TRUE(calls.ran.empty()) << "nothing runs inside the request";
    Step();  // the SDK closes the video at the start of this frame, from its own thread
    ASSERT_EQ(calls.ran, std::vector<std::string>{c.ran});
    EXPECT_EQ(calls.frames[0], askedIn + 1);
    EXPECT_EQ(calls.threads[0], std::this_thread::get_id()) << "callbacks run on the game thread";
    EXPECT_EQ(Loads(), loads + 1) << "a new video starts loading when the close is handled";
    Step(10);
    EXPECT_EQ(calls.ran.size(), 1u) << "an outcome runs once";
    EXPECT_TRUE(Ads().IsRewardedReady()) << "the next video is ready";
    engine.reset();
  }
}

TEST_F(BridgeTest, ALateRewardIsClearedByTheNextRequest) {
  BootWithAds({.ready = true, .outcome = AdOutcome::kLate});
  ASSERT_TRUE(Bridge().ShowRewarded(calls.Named("first completed"), calls.Named("first failed")));
  Step(5);
  ASSERT_EQ(calls.ran, std::vector<std::string>{"first failed"});
  ASSERT_TRUE(Ads().flags->rewardCompletedFlag.load()) << "the late reward did arrive";

  Svc().localAds().SetScript({.ready = true, .outcome = AdOutcome::kClosed});
  ASSERT_TRUE(Bridge().ShowRewarded(calls.Named("second completed"), calls.Named("second failed")));
  Step(3);
  EXPECT_EQ(calls.ran, (std::vector<std::string>{"first failed", "second failed"}));
}

TEST_F(BridgeTest, ASecondRequestBeforeTheCloseReplacesTheEvents) {
  for (AdOutcome outcome : {AdOutcome::kEarned, AdOutcome::kClosed}) {
    BootWithAds({.ready = true, .outcome = outcome});
    ASSERT_TRUE(Bridge().ShowRewarded(calls.Named("first completed"), calls.Named("first failed")));
    // The video is on screen, so this one is refused, yet its events take over.
    EXPECT_FALSE(Bridge().ShowRewarded(calls.Named("second completed"), Event{}));
    Step(4);
    std::vector<std::string> expected;
    if (outcome == AdOutcome::kEarned) expected = {"second completed"};
    EXPECT_EQ(calls.ran, expected) << "only the second request's events can run";
    engine.reset();
  }
}

TEST_F(BridgeTest, TheRatingPromptAndRateOpenTheStoreLink) {
  WriteDataFile(kSettingsFileName, R"({"storeUrl": "https://store.example.org/app/penstroke"})");
  Boot();
  OpenScene("Home");
  Step(2);
  Bridge().RateGame();
  Bridge().Rate();
  EXPECT_EQ(E().openedLinks(), (std::vector<std::string>{"https://store.example.org/app/penstroke",
                                                         "https://store.example.org/app/penstroke"}));
}

}  // namespace
}  // namespace ps::testing
