// The outside services of one run, as one engine system: the settings, the advertising,
// analytics, remote-configuration and social SDKs (local implementations behind their
// interfaces), and the thread that plays the SDKs' own threads. Game components reach them with
// engine.GetSystem<Services>().
//
// Add it first (InstallServices): its input phase delivers what the SDKs finished — in a fixed
// order, before any widget or component runs — and, while a rewarded video covers the screen,
// takes the frame's pointer input away from everything after it.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/remote_config.h"
#include "platform/services/settings.h"
#include "platform/services/social.h"
#include "platform/services/worker.h"

namespace ps {

class LocalAds;
class LocalAnalytics;
class LocalRemoteConfig;
class LocalSocial;

struct ServicesConfig {
  std::string dataDir;   // empty: DataDir()
  bool headless = true;  // scripted ads and no system link opener; false plays videos on screen
};

class Services : public EngineSystem {
 public:
  // Reads (or creates) the settings file in the data folder; faults go to engine.log().
  Services(Engine& engine, ServicesConfig config);
  ~Services() override;

  const ServiceSettings& settings() const { return settings_; }
  const std::string& dataDir() const { return dataDir_; }
  AdsSdk& ads();
  AnalyticsSdk& analytics();
  RemoteConfig& remoteConfig();
  SocialSdk& social();
  // The local implementations' own controls: the script of rewarded videos (headless), the
  // on-screen video (AdOverlay), the social platform's screens (tests).
  LocalAds& localAds() { return *ads_; }
  LocalSocial& localSocial() { return *social_; }

  void InputPhase() override;

 private:
  Engine& engine_;
  ServicesConfig config_;
  std::string dataDir_;
  ServiceSettings settings_;
  Worker worker_;  // declared before the SDKs: it outlives them
  std::unique_ptr<LocalAds> ads_;
  std::unique_ptr<LocalAnalytics> analytics_;
  std::unique_ptr<LocalRemoteConfig> remoteConfig_;
  std::unique_ptr<LocalSocial> social_;
};

// Adds Services to the engine — call it before adding any other system — and, for window runs,
// installs the system link opener.
// Window runs also add AdOverlay(services->localAds()) after every other drawing system.
Services* InstallServices(Engine& engine, ServicesConfig config);

}  // namespace ps
