// Rewarded videos: keeps one video loaded, shows it on request, and afterwards runs the
// caller's completion event when the reward was earned or its failure event when not. The
// SDK's notifications arrive on its own thread and only set the two atomic flags; the events
// always run here, on the game's thread, in the frame after the close.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/event.h"

namespace ps {

class AdsSdk;
class RewardedVideo;

class AdsManager : public Component {
  PS_COMPONENT(AdsManager)
 public:
  std::string rewardedID;
  std::unique_ptr<RewardedVideo> rewardedAd;
  // Shared with the SDK's handlers so a late notification never touches a dead component.
  struct Flags {
    std::atomic<bool> rewardClosedFlag{false};
    std::atomic<bool> rewardCompletedFlag{false};
  };
  std::shared_ptr<Flags> flags = std::make_shared<Flags>();
  Event rvCompletetd;
  Event rvFailed;

  void Start() override;
  void Update() override { CheckRewardedVideo(); }
  bool ShowRewarded(const Event& onCompleted, const Event& onFailed);
  bool IsRewardedReady() const;
  void LoadRewarded();
  void CheckRewardedVideo();
  void DescribeFields(FieldVisitor& v) override;

 private:
  AdsSdk* sdk_ = nullptr;
};

}  // namespace ps
