// The social platform SDK as the game uses it. local_social.h is the local implementation.
// Threads: game thread only; both callbacks run on the game thread.
#pragma once

#include <functional>

namespace ps {

class SocialSdk {
 public:
  virtual ~SocialSdk() = default;
  virtual bool IsInitialized() const = 0;
  // `onInit` runs once initialisation has ended (a later frame), whether or not it worked;
  // `onVisibility` whenever the SDK's screens hide the game (false) or show it again (true).
  virtual void Init(std::function<void()> onInit, std::function<void(bool shown)> onVisibility) = 0;
  // Tells the platform the app has been opened.
  virtual void ActivateApp() = 0;
};

}  // namespace ps
