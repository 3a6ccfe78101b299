// Plays a script into the engine frame by frame: turns its events into the input model, clicks
// buttons as a finger would, steers joysticks, decides rewarded videos and calls operations.
#pragma once

#include <functional>
#include <optional>

#include "platform/automation/script.h"
#include "platform/engine.h"

namespace ps {

// What the player needs from systems it does not know by type (UI, services).
struct AutomationHooks {
  // Screen centre of a button object in pixels (origin bottom-left), none when not a button.
  std::function<std::optional<Vec2>(Object&)> buttonCentre;
  std::function<void(std::optional<Vec2>)> setJoystick;
  std::function<void(const AdsBehaviour&)> setAds;
};

// Runs `object/Component.Operation` on the first matching object; false (with a log line) when
// the object, the component or the operation does not exist.
bool CallOperation(Engine& engine, const std::string& target);

class ScriptPlayer {
 public:
  ScriptPlayer(Engine& engine, const Script& script, AutomationHooks hooks);
  // Applies the events of `frame` and sets the engine's input for it. Returns the frame's
  // duration: `defaultDuration` unless the script overrides this one frame.
  float BeginFrame(int frame, float defaultDuration);

 private:
  void Apply(const ScriptEvent& e, InputFrame& in, float& duration);
  Vec2 ToScreen(const ScriptEvent& e) const;
  void FingerDown(InputFrame& in, Vec2 at, bool touch);
  void FingerUp(InputFrame& in);

  Engine& engine_;
  const Script& script_;
  AutomationHooks hooks_;
  size_t next_ = 0;
  bool held_ = false;
  bool heldIsTouch_ = true;
  Vec2 position_;
  std::optional<int> touchOverride_;
  bool releaseNextFrame_ = false;
  std::array<bool, kKeyCount> keysHeld_{};
};

}  // namespace ps
