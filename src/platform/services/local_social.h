// The local social SDK: initialisation ends at the next Pump, activation writes a log line,
// and tests (or a debug key) can play the platform covering and uncovering the game.
#pragma once

#include "platform/services/social.h"

namespace ps {

class Log;

class LocalSocial : public SocialSdk {
 public:
  static constexpr const char* kActivatedLine = "Social: app activated";

  // `succeeds` false plays an SDK that fails to initialise. `log` must outlive this.
  explicit LocalSocial(Log& log, bool succeeds = true) : log_(log), succeeds_(succeeds) {}

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInit, std::function<void(bool shown)> onVisibility) override;
  void ActivateApp() override;

  // Once a frame on the game thread, before components run.
  void Pump();
  // The platform's screens hide (false) or show (true) the game: calls the visibility callback.
  void SimulateVisibility(bool shown);
  int Activations() const { return activations_; }

 private:
  Log& log_;
  bool succeeds_;
  bool initialized_ = false;
  bool initPending_ = false;
  long pumpCount_ = 0;
  long initRequestedAt_ = 0;
  std::function<void()> onInit_;
  std::function<void(bool)> onVisibility_;
  int activations_ = 0;
};

}  // namespace ps
