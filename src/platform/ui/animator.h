// Named procedural animations of a UI object: a state is an effect on how the object and its
// subtree are drawn (scale, turn, offset, a glow behind it), driven by game time since the
// state began. It changes no field of the object, so layout, hit tests and dumps stay put.
// Play(name) starts a state; playing the running state lets it continue. Switched off, the
// animator shows no effect. Built-in states: "pulse", "glow", "claim_pen" (a pulsing glow for
// a prize), "wobble" (a lock that can be opened), "bounce"; others can be added with AddState.
// An unknown state draws no effect.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/ui/ui_element.h"

namespace ps {

struct UiEffect {
  Vec2 scale{1.0f, 1.0f};
  float rotation = 0.0f;  // degrees, counter-clockwise
  Vec2 offset;            // reference px
  float glow = 0.0f;      // 0..1, strength of the halo behind the object
};

class Animator : public UiElement {
  PS_COMPONENT(Animator)
 public:
  using State = std::function<UiEffect(float secondsInState)>;

  std::string defaultState;  // played at start when no state is playing
  float speed = 1.0f;        // time multiplier

  void Play(const std::string& state);
  const std::string& CurrentState() const { return state_; }
  float StateTime() const;  // game seconds since the current state began, times speed
  void AddState(const std::string& name, State effect) { custom_[name] = std::move(effect); }
  // The effect to draw now (none when switched off or idle).
  UiEffect Effect() const;

  void Start() override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  std::string state_;
  double startTime_ = 0.0;
  std::map<std::string, State> custom_;
};

}  // namespace ps
