/*
 * Runs the start-up chain for analytics and remote values, shows the cross promotion and starts
 * the social SDK. A successful dependency check logs the app-open event and begins a fetch;
 * FetchComplete can then lead to GetData, which passes the two promotion addresses through
 * OvantaBridge to a PromotionManager. That component downloads the image in a sequence and draws
 * it as a button once showing is switched on. Without a Services system both Start methods return
 * at once and GetConfigData yields empty text.
 */
#include "services/analytics_manager.h"

#include "platform/engine.h"
#include "platform/gui.h"
#include "platform/services/analytics.h"
#include "platform/services/image_download.h"
#include "platform/services/link_opener.h"
#include "platform/services/remote_config.h"
#include "platform/services/services.h"
#include "platform/services/social.h"
#include "services/ovanta_bridge.h"

namespace ps {

// Until the check reports back, the status reads as unavailable rather than as a success that has
// not happened.
AnalyticsManager::AnalyticsManager()
    : dependencyStatus(static_cast<int>(DependencyStatus::kUnavailableOther)) {}

void AnalyticsManager::Start() {
  auto* services = engine().GetSystem<Services>();
  if (!services) return;
  // The component may be gone when the callback runs, so the callback holds a Ref and tests it
  // instead of capturing this. The engine and services are captured as plain pointers and must
  // outlive the check.
  Ref<AnalyticsManager> self(this);
  Engine* e = &engine();
  services->analytics().CheckAndFixDependencies([self, e, services](DependencyStatus status) {
    // On the SDK's worker; the game thread waits for this to finish.
    AnalyticsManager* me = self.Get();
    if (!me) return;
    me->dependencyStatus.store(static_cast<int>(status));
    if (status != DependencyStatus::kAvailable) {
      e->log().Error(std::string("Could not resolve all analytics dependencies: ") +
                     DependencyStatusName(status));
      return;
    }
    services->analytics().LogEvent(AnalyticsSdk::kAppOpenEvent);
    me->FetchDataAsync();
  });
}

void AnalyticsManager::LogGameEvent(const std::string& name) {
  if (auto* services = engine().GetSystem<Services>()) services->analytics().LogEvent(name);
}

std::string AnalyticsManager::GetConfigData(const std::string& key) {
  auto* services = engine().GetSystem<Services>();
  return services ? services->remoteConfig().GetString(key) : std::string();
}

void AnalyticsManager::FetchDataAsync() {
  auto* services = engine().GetSystem<Services>();
  if (!services) return;
  engine().log().Info("Fetching data...");
  Ref<AnalyticsManager> self(this);
  services->remoteConfig().FetchAsync(std::chrono::seconds(0), [self](FetchOutcome outcome) {
    if (AnalyticsManager* me = self.Get()) me->FetchComplete(outcome);
  });
}

// The outcome is only logged. What happens next depends on the status in the config's own Info, so
// a canceled or faulted fetch still goes through the second switch.
void AnalyticsManager::FetchComplete(FetchOutcome outcome) {
  Log& log = engine().log();
  switch (outcome) {
    case FetchOutcome::kCanceled:
      log.Info("Fetch canceled.");
      break;
    case FetchOutcome::kFaulted:
      log.Info("Fetch encountered an error.");
      break;
    case FetchOutcome::kCompleted:
      log.Info("Fetch completed successfully!");
      break;
  }
  auto* services = engine().GetSystem<Services>();
  if (!services) return;
  RemoteConfig& config = services->remoteConfig();
  FetchInfo info = config.Info();
  switch (info.status) {
    case LastFetchStatus::kSuccess:
      config.ActivateAsync();
      GetData();
      break;
    // No promotion is set up on this path, and failure reasons other than the two tested here pass
    // without a log line.
    case LastFetchStatus::kFailure:
      if (info.failureReason == FetchFailureReason::kThrottled)
        log.Info("Fetch throttled until " + DateTimeText(info.throttledEndTime));
      else if (info.failureReason == FetchFailureReason::kError)
        log.Info("Fetch failed for unknown reason");
      break;
    case LastFetchStatus::kPending:
      log.Info("Latest Fetch call still pending.");
      break;
  }
}

void AnalyticsManager::GetData() {
  std::string click = GetConfigData("crosspromotion_url_game");
  std::string image = GetConfigData("image_url_game");
  // Both sides come from the screen width, so the image area is square: a width of 1920 gives 288
  // x 288.
  float side = 0.15f * engine().ScreenSize().x;
  if (OvantaBridge::instance)
    OvantaBridge::instance->SetupCrossPromotion(click, image, {side, side},
                                                CrossPromotionPosition::BottomLeft);
}

void AnalyticsManager::DescribeFields(FieldVisitor& v) {
  int status = dependencyStatus.load();
  v.Field("dependencyStatus", status);
}

PromotionManager::PromotionManager() = default;
PromotionManager::~PromotionManager() = default;

void PromotionManager::SetupCrossPromotion(const std::string& clickUrl, const std::string& imageUrl, Vec2 s,
                                           CrossPromotionPosition p) {
  CrossPromotionUrl = clickUrl;
  ImageUrl = imageUrl;
  size = s;
  position = p;
  LoadImage();
}

void PromotionManager::LoadImage() {
  // Both addresses are needed, since the image serves as the button for the link. With either one
  // empty, TextureLoaded stays as it is.
  if (ImageUrl.empty() || CrossPromotionUrl.empty()) return;
  std::string url = ImageUrl;
  StartSequence(Sequence{}
                    .Then([this, url] { download_ = std::make_unique<ImageDownload>(url); })
                    .WaitUntil([this] { return download_ && download_->Done(); })
                    .Then([this] { TextureLoaded = download_->TakeImage(); }));
}

// Keeps a margin of 10 pixels from the two nearest edges. For a 288 x 288 image on a 1920 x 1080
// screen, BottomRight gives x = 1920 - 288 - 10 = 1622 and y = 1080 - 288 - 10 = 782.
Vec2 PromotionManager::Corner(Vec2 screen) const {
  switch (position) {
    case CrossPromotionPosition::TopLeft:
      return {10, 10};
    case CrossPromotionPosition::BottomLeft:
      return {10, screen.y - size.y - 10};
    case CrossPromotionPosition::TopRight:
      return {screen.x - size.x - 10, 10};
    case CrossPromotionPosition::BottomRight:
      return {screen.x - size.x - 10, screen.y - size.y - 10};
  }
  return {0, 0};
}

void PromotionManager::OnGui(Gui& gui) {
  // ShowPromotion may come before the download ends; the button then appears once there is an
  // image.
  if (!canShow || TextureLoaded.Empty()) return;
  Vec2 corner = Corner(gui.ScreenSize());
  if (gui.Button({corner.x, corner.y, size.x, size.y}, TextureLoaded)) {
    OpenLink(engine(), CrossPromotionUrl);
    if (OvantaBridge::instance) OvantaBridge::instance->LogEvent("click_cross_promotion");
  }
}

void PromotionManager::DescribeFields(FieldVisitor& v) {
  v.Field("CrossPromotionUrl", CrossPromotionUrl);
  v.Field("ImageUrl", ImageUrl);
  v.Field("canShow", canShow);
  v.Field("size", size);
}

void PromotionManager::DescribeOperations(OperationList& ops) {
  ops.Add("LoadImage", [this] { LoadImage(); });
  ops.Add("ShowPromotion", [this] { ShowPromotion(); });
  ops.Add("HidePromotion", [this] { HidePromotion(); });
}

void SocialManager::Start() {
  auto* services = engine().GetSystem<Services>();
  if (!services) return;
  SocialSdk& social = services->social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  Engine* e = &engine();
  // The first callback activates the app after initialisation, as the early return above does when
  // the SDK is already up. The second stops game time while the game is hidden and sets the scale
  // to 1 when it is shown again.
  social.Init(
      [&social, e] {
        if (social.IsInitialized())
          social.ActivateApp();
        else
          e->log().Error("Failed to Initialize the Social SDK");
      },
      [e](bool shown) { e->SetTimeScale(shown ? 1.0f : 0.0f); });
}

}  // namespace ps
