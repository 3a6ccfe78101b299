/*
 * Plays the social SDK by counting pumps: Init stores the callbacks, and the next Pump settles the
 * result and reports it.
 */
#include "platform/services/local_social.h"

#include "platform/log.h"

namespace ps {

void LocalSocial::Init(std::function<void()> onInit, std::function<void(bool shown)> onVisibility) {
  onInit_ = std::move(onInit);
  onVisibility_ = std::move(onVisibility);
  initPending_ = true;
  initRequestedAt_ = pumpCount_;
}

void LocalSocial::ActivateApp() {
  ++activations_;
  log_.Info(kActivatedLine);
}

void LocalSocial::Pump() {
  ++pumpCount_;
  if (!initPending_ || initRequestedAt_ >= pumpCount_) return;
  initPending_ = false;
  initialized_ = succeeds_;
  // The result is set beforehand so the callback can query IsInitialized; moving it out makes it
  // run once.
  if (auto done = std::move(onInit_)) done();
}

void LocalSocial::SimulateVisibility(bool shown) {
  if (onVisibility_) onVisibility_(shown);
}

}  // namespace ps
