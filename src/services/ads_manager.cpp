/*
 * Start takes the ad SDK from the engine's services and requests the first video once
 * initialisation reports back. ShowRewarded stores the caller's events, and CheckRewardedVideo,
 * polled from Update, picks one after the close and loads the next video. Without Services, sdk_
 * stays null and loading does nothing.
 */
#include "services/ads_manager.h"

#include "platform/engine.h"
#include "platform/services/services.h"

namespace ps {

void AdsManager::Start() {
  auto* services = engine().GetSystem<Services>();
  if (!services) return;
  sdk_ = &services->ads();
  Ref<AdsManager> self(this);
  sdk_->Initialize([self] {
    if (AdsManager* me = self.Get()) me->LoadRewarded();
  });
  // The player's own consent from the settings, never assumed.
  sdk_->SetMediationConsent(services->settings().adsUserConsent);
  sdk_->InitializeMediation();
}

void AdsManager::LoadRewarded() {
  if (!sdk_) return;
  rewardedAd = sdk_->CreateRewardedVideo(rewardedID);
  std::shared_ptr<Flags> f = flags;
  rewardedAd->OnClosed([f] { f->rewardClosedFlag.store(true); });
  rewardedAd->OnEarnedReward([f] { f->rewardCompletedFlag.store(true); });
  rewardedAd->Load(AdRequest{});
}

// False means no video was shown and this call runs neither event, so the caller must handle that
// case itself.
bool AdsManager::ShowRewarded(const Event& onCompleted, const Event& onFailed) {
  flags->rewardClosedFlag.store(false);
  flags->rewardCompletedFlag.store(false);
  rvCompletetd = onCompleted;
  rvFailed = onFailed;
  if (!IsRewardedReady()) return false;
  rewardedAd->Show();
  return true;
}

bool AdsManager::IsRewardedReady() const {
  return rewardedAd && rewardedAd->IsLoaded();
}

void AdsManager::CheckRewardedVideo() {
  // A reward earned mid-video waits here until the close flag is set.
  if (!flags->rewardClosedFlag.load()) return;
  bool earned = flags->rewardCompletedFlag.load();
  flags->rewardClosedFlag.store(false);
  if (earned)
    rvCompletetd.Invoke();
  else
    rvFailed.Invoke();
  flags->rewardCompletedFlag.store(false);
  LoadRewarded();
}

void AdsManager::DescribeFields(FieldVisitor& v) {
  v.Field("rewardedID", rewardedID);
}

}  // namespace ps
