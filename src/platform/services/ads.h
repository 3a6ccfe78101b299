// The advertising SDK as the game uses it: rewarded videos through a mediation partner.
// A real SDK's binding replaces only the implementation (local_ads.h is the local one).
//
// Threads: every call is made on the game thread. Initialise's completion runs on the game
// thread, never inside the call. A video's closed and earned-reward handlers run on an SDK
// thread: they must only set atomic flags for the game thread to read.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ps {

// The options of an ad request. The game loads with an empty one.
struct AdRequest {};

// One rewarded video. Dropping the handle keeps handlers it already registered alive for any
// notification still on its way, as a real SDK keeps its native ad object.
class RewardedVideo {
 public:
  virtual ~RewardedVideo() = default;
  // Register before Load. Each notification fires at most once per showing.
  virtual void OnClosed(std::function<void()> handler) = 0;
  virtual void OnEarnedReward(std::function<void()> handler) = 0;
  virtual void Load(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows a loaded video; does nothing when it is not loaded. A shown video is no longer loaded.
  virtual void Show() = 0;
};

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  // The mediation partner's user-consent flag, passed on as the player gave it.
  virtual void SetMediationConsent(bool userConsented) = 0;
  virtual void InitializeMediation() = 0;
  // Before Initialize has completed, the handle never loads.
  virtual std::unique_ptr<RewardedVideo> CreateRewardedVideo(const std::string& adUnitId) = 0;
};

}  // namespace ps
