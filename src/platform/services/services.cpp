/*
 * Builds the local SDKs from the settings file and drives them from one input phase per frame. The
 * constructor resolves the data folder, loads the settings, then creates each SDK from them.
 * InputPhase pumps the SDKs in a fixed order, so their callbacks land before later systems run.
 * InstallServices registers the system and adds the link opener for window runs.
 */
#include "platform/services/services.h"

#include <algorithm>
#include <filesystem>

#include "platform/services/ad_panel.h"
#include "platform/services/config_source.h"
#include "platform/services/data_dir.h"
#include "platform/services/link_opener.h"
#include "platform/services/local_ads.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/local_social.h"

namespace ps {

Services::Services(Engine& engine, ServicesConfig config)
    : engine_(engine),
      config_(std::move(config)),
      dataDir_(config_.dataDir.empty() ? DataDir() : config_.dataDir) {
  settings_ = LoadServiceSettings(dataDir_, engine.log());
  ads_ = std::make_unique<LocalAds>(worker_,
                                    config_.headless ? LocalAds::Mode::kScripted : LocalAds::Mode::kOnScreen);
  std::filesystem::path folder(dataDir_);
  analytics_ = std::make_unique<LocalAnalytics>(worker_, engine.log(), settings_.analyticsAvailable,
                                                (folder / kAnalyticsFileName).string());
  LocalRemoteConfig::Options remote;
  remote.source = ResolveConfigSource(dataDir_, settings_.remoteConfigSource);
  // The cap keeps the millisecond count within long long: 1e9 s becomes 1e12 ms, while 0.5 s
  // becomes 500 ms.
  remote.minFetchInterval = std::chrono::milliseconds(
      static_cast<long long>(std::min(settings_.remoteConfigMinFetchIntervalSeconds, 1e9) * 1000.0));
  remoteConfig_ = std::make_unique<LocalRemoteConfig>(std::move(remote));
  social_ = std::make_unique<LocalSocial>(engine.log());
}

// Defined here because destroying the unique_ptr members needs the complete SDK types, which the
// header only declares.
Services::~Services() = default;

AdsSdk& Services::ads() {
  return *ads_;
}
AnalyticsSdk& Services::analytics() {
  return *analytics_;
}
RemoteConfig& Services::remoteConfig() {
  return *remoteConfig_;
}
SocialSdk& Services::social() {
  return *social_;
}

void Services::InputPhase() {
  ads_->Pump(engine_.UnscaledDeltaTime());
  analytics_->Pump();
  remoteConfig_->Pump();  // after analytics: a fetch its check starts is read in the same frame
  social_->Pump();
  // Scripted ads draw nothing over the game, so only on-screen mode filters input, after Pump has
  // updated the ad.
  if (ads_->GetMode() == LocalAds::Mode::kOnScreen)
    GuardAdInput(*ads_, engine_.input(), engine_.ScreenSize());
}

Services* InstallServices(Engine& engine, ServicesConfig config) {
  // Copied out now because config is moved from on the next line.
  bool headless = config.headless;
  Services* services = engine.AddSystem<Services>(engine, std::move(config));
  if (!headless) engine.linkOpener = SystemLinkOpener(engine.log());
  return services;
}

}  // namespace ps
