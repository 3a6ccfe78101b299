/*
 * Simulates rewarded videos, either on a timer or by script. A handle and LocalAds share a Video,
 * and the handle forwards its calls through the owner pointer. Those calls only change state; Pump
 * then advances initialisation, loads, a late reward and the shown video, in that order, and
 * passes notifications to the worker. Initialisation, loads and late rewards are stamped with the
 * pump count, so they finish at a later pump than the one that asked.
 */
#include "platform/services/local_ads.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/services/worker.h"

namespace ps {

struct LocalAds::Video {
  // Moves only forward. Nothing returns a video to kIdle, so a handle loads and shows once, and
  // another showing needs a new handle.
  enum class State { kIdle, kLoading, kLoaded, kShown };
  std::function<void()> onClosed;
  std::function<void()> onEarned;
  State state = State::kIdle;
  long requestedAt = 0;  // the pump count when Load was called
  float loadLeft = 0.0f;
  LocalAds* owner = nullptr;  // cleared when the SDK goes away first
};

class LocalAds::Handle : public RewardedVideo {
 public:
  explicit Handle(std::shared_ptr<Video> video) : video_(std::move(video)) {}
  void OnClosed(std::function<void()> handler) override { video_->onClosed = std::move(handler); }
  void OnEarnedReward(std::function<void()> handler) override { video_->onEarned = std::move(handler); }
  void Load(const AdRequest&) override {
    if (video_->owner) video_->owner->StartLoad(video_);
  }
  bool IsLoaded() const override { return video_->owner && video_->owner->IsLoaded(*video_); }
  void Show() override {
    if (video_->owner) video_->owner->Show(video_);
  }

 private:
  std::shared_ptr<Video> video_;
};

bool ApplyAdScriptJson(const nlohmann::json& ads, AdScript& script, std::string& error) {
  if (!ads.is_object()) {
    error = "\"ads\" must be an object";
    return false;
  }
  // Fields are applied to a copy, so a fault found late changes nothing: with {"outcome": "late",
  // "ready": 1} the outcome is accepted, ready fails, and script keeps both old values.
  AdScript next = script;
  for (const auto& [key, value] : ads.items()) {
    if (key == "ready") {
      if (!value.is_boolean()) {
        error = "\"ads.ready\" must be true or false";
        return false;
      }
      next.ready = value.get<bool>();
    } else if (key == "outcome") {
      // A value that is not a string becomes empty, matches no outcome and ends in the same error.
      std::string name = value.is_string() ? value.get<std::string>() : "";
      if (name == "earned")
        next.outcome = AdOutcome::kEarned;
      else if (name == "closed")
        next.outcome = AdOutcome::kClosed;
      else if (name == "late")
        next.outcome = AdOutcome::kLate;
      else {
        error = "\"ads.outcome\" must be \"earned\", \"closed\" or \"late\"";
        return false;
      }
    } else {
      error = "unknown field \"ads." + key + "\"";
      return false;
    }
  }
  script = next;
  return true;
}

LocalAds::LocalAds(Worker& worker, Mode mode, Timing timing)
    : worker_(worker), mode_(mode), timing_(timing) {}

LocalAds::~LocalAds() {
  // Handles may outlive the SDK (a component destroyed after the services); they go inert.
  for (auto& weak : handles_)
    if (auto video = weak.lock()) video->owner = nullptr;
}

void LocalAds::Initialize(std::function<void()> onComplete) {
  // A repeated call is ignored and its callback dropped.
  if (initialized_ || initPending_) return;
  onInitialized_ = std::move(onComplete);
  initPending_ = true;
  initRequestedAt_ = pumpCount_;
  initLeft_ = timing_.initSeconds;
}

std::unique_ptr<RewardedVideo> LocalAds::CreateRewardedVideo(const std::string& adUnitId) {
  createdAdUnits_.push_back(adUnitId);
  auto video = std::make_shared<Video>();
  video->owner = this;
  handles_.push_back(video);
  // Prunes dropped handles so the list does not grow with every video made; the new entry stays
  // because `video` still holds it.
  std::erase_if(handles_, [](const std::weak_ptr<Video>& w) { return w.expired(); });
  return std::make_unique<Handle>(std::move(video));
}

void LocalAds::StartLoad(const std::shared_ptr<Video>& video) {
  // A load before initialisation has finished fails, and failed loads are never retried.
  if (!initialized_ || video->state != Video::State::kIdle) return;
  video->state = Video::State::kLoading;
  video->requestedAt = pumpCount_;
  video->loadLeft = timing_.loadSeconds;
  loading_.push_back(video);
}

bool LocalAds::IsLoaded(const Video& video) const {
  if (video.state != Video::State::kLoaded) return false;
  // In scripted mode a loaded video stops counting as loaded while ready is false, and counts
  // again once it is true.
  return mode_ == Mode::kOnScreen || script_.ready;
}

bool LocalAds::Show(const std::shared_ptr<Video>& video) {
  // Only one video shows at a time; a second one stays loaded and can be shown later.
  if (showing_ || !IsLoaded(*video)) return false;
  video->state = Video::State::kShown;
  showing_ = video;
  secondsLeft_ = timing_.videoSeconds;
  closeRequested_ = false;
  return true;
}

void LocalAds::Deliver(const std::shared_ptr<Video>& video, bool earned, bool closed) {
  // The task holds the video itself, so its handlers survive a dropped handle. The reward goes
  // before the close, so a close handler can already see it.
  worker_.RunAndWait([video, earned, closed] {
    if (earned && video->onEarned) video->onEarned();
    if (closed && video->onClosed) video->onClosed();
  });
}

void LocalAds::Pump(float unscaledSeconds) {
  ++pumpCount_;
  const bool scripted = mode_ == Mode::kScripted;

  // Asked for after pump 5, initialisation is first considered at pump 6; a script finishes it
  // there, while on-screen mode also counts down initLeft_.
  if (initPending_ && initRequestedAt_ < pumpCount_) {
    initLeft_ -= unscaledSeconds;
    if (scripted || initLeft_ <= 0.0f) {
      initPending_ = false;
      initialized_ = true;
      // The flags are set before the callback runs, so a Load made inside it is accepted.
      if (auto done = std::move(onInitialized_)) done();
    }
  }

  // Loads asked for during this pump (by the initialisation callback) finish at a later one.
  for (auto& weak : loading_) {
    auto video = weak.lock();
    // A load requested during pump 7 is skipped in that pump and first considered at pump 8.
    if (!video || video->state != Video::State::kLoading || video->requestedAt >= pumpCount_) continue;
    video->loadLeft -= unscaledSeconds;
    if (scripted ? script_.ready : video->loadLeft <= 0.0f) video->state = Video::State::kLoaded;
  }
  std::erase_if(loading_, [](const std::weak_ptr<Video>& w) {
    auto v = w.lock();
    return !v || v->state != Video::State::kLoading;
  });

  // Handled before the shown video, whose kLate case fills this slot: a close delivered at pump 8
  // has its reward delivered at pump 9.
  if (lateReward_ && lateRewardAt_ < pumpCount_) {
    Deliver(std::exchange(lateReward_, nullptr), true, false);
  }

  if (!showing_) return;
  if (scripted) {
    auto video = std::exchange(showing_, nullptr);
    switch (script_.outcome) {
      case AdOutcome::kEarned:
        Deliver(video, true, true);
        break;
      case AdOutcome::kClosed:
        Deliver(video, false, true);
        break;
      case AdOutcome::kLate:
        Deliver(video, false, true);
        lateReward_ = video;
        lateRewardAt_ = pumpCount_;
        break;
    }
    return;
  }
  // Tested before the countdown, so a close request wins, without a reward, even in the frame
  // where the time would run out.
  if (closeRequested_) {
    Deliver(std::exchange(showing_, nullptr), false, true);
    return;
  }
  // Clamped so the panel never reads a negative time: 0.01 s left and a 0.016 s frame give 0,
  // which earns the reward.
  secondsLeft_ = std::max(0.0f, secondsLeft_ - unscaledSeconds);
  if (secondsLeft_ <= 0.0f) Deliver(std::exchange(showing_, nullptr), true, true);
}

}  // namespace ps
