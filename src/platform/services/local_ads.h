// The local advertising SDK. It behaves like the real one: initialisation and loading finish
// a little later, a shown video covers the game, and the closed / earned-reward notifications
// come from another thread (a Worker; the game thread waits for them at the start of the next
// frame, so runs stay reproducible).
//
// Two ways to decide a video's fate:
// - on screen (window runs): the video plays for a few seconds of real time and earns its reward
//   at the end; the player may close it earlier with the close button, which gives no reward.
//   AdOverlay draws it and GuardAdInput feeds it the close request (ad_panel.h).
// - scripted (headless runs): the script says whether a video is ready and how showing ends;
//   everything happens one frame after it was asked for. Until a script says so, no video is
//   ready.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/services/ads.h"

namespace ps {

class Worker;

enum class AdOutcome {
  kEarned,  // the reward, then the close, in the frame after Show
  kClosed,  // the close without a reward
  kLate,    // the close, then the reward one frame later (too late to count)
};

struct AdScript {
  bool ready = false;  // a video loads (and stays loaded) while this holds
  AdOutcome outcome = AdOutcome::kEarned;
};

// Applies an automation script's "ads" object, {"ready": bool, "outcome": "earned"|"closed"|"late"},
// to `script`; fields it lacks keep their values. False, with `error` naming the fault, for
// anything else (and `script` is left as it was).
bool ApplyAdScriptJson(const nlohmann::json& ads, AdScript& script, std::string& error);

// On-screen mode, seconds of real time.
struct AdTiming {
  float initSeconds = 0.5f;
  float loadSeconds = 1.5f;
  float videoSeconds = 5.0f;
};

class LocalAds : public AdsSdk {
 public:
  enum class Mode { kOnScreen, kScripted };
  using Timing = AdTiming;

  // `worker` delivers the notifications and must outlive this object.
  LocalAds(Worker& worker, Mode mode, Timing timing = {});
  ~LocalAds() override;

  void Initialize(std::function<void()> onComplete) override;
  void SetMediationConsent(bool userConsented) override { consent_ = userConsented; }
  void InitializeMediation() override { mediationInitialized_ = true; }
  std::unique_ptr<RewardedVideo> CreateRewardedVideo(const std::string& adUnitId) override;

  // Once a frame on the game thread before any component runs (Services does it), given the
  // previous frame's real duration: finishes initialisation and loads, plays the shown video
  // and delivers its notifications.
  void Pump(float unscaledSeconds);

  // Scripted mode: how videos behave from now on.
  void SetScript(const AdScript& script) { script_ = script; }
  const AdScript& Script() const { return script_; }
  Mode GetMode() const { return mode_; }

  // The video on screen, for the panel that draws it.
  bool Showing() const { return showing_ != nullptr; }
  float SecondsLeft() const { return secondsLeft_; }
  float VideoSeconds() const { return timing_.videoSeconds; }
  // The close button: the video closes at the next Pump, without the reward.
  void RequestClose() {
    if (showing_) closeRequested_ = true;
  }

  bool Initialized() const { return initialized_; }
  bool ConsentGiven() const { return consent_; }
  bool MediationInitialized() const { return mediationInitialized_; }
  // The ad-unit identifiers handles were made for, in order.
  const std::vector<std::string>& CreatedAdUnits() const { return createdAdUnits_; }

  struct Video;  // shared by a handle and the notifications on their way

 private:
  class Handle;
  friend class Handle;
  void StartLoad(const std::shared_ptr<Video>& video);
  bool Show(const std::shared_ptr<Video>& video);
  bool IsLoaded(const Video& video) const;
  void Deliver(const std::shared_ptr<Video>& video, bool earned, bool closed);

  Worker& worker_;
  Mode mode_;
  Timing timing_;
  AdScript script_;
  long pumpCount_ = 0;

  std::function<void()> onInitialized_;
  bool initPending_ = false;
  long initRequestedAt_ = 0;
  float initLeft_ = 0.0f;
  bool initialized_ = false;
  bool consent_ = false;
  bool mediationInitialized_ = false;
  std::vector<std::string> createdAdUnits_;

  std::vector<std::weak_ptr<Video>> handles_;  // every handle made, to orphan them on shutdown
  std::vector<std::weak_ptr<Video>> loading_;  // a dropped handle stops loading
  std::shared_ptr<Video> showing_;
  float secondsLeft_ = 0.0f;
  bool closeRequested_ = false;
  std::shared_ptr<Video> lateReward_;
  long lateRewardAt_ = 0;
};

}  // namespace ps
