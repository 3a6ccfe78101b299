/*
 * Computes a drawing effect from a state name and the time since that state began. Play records
 * the name and start time, and Effect works out the result on each call, trying added states
 * before the built-in ones.
 */
#include "platform/ui/animator.h"

#include <cmath>

#include "platform/engine.h"

namespace ps {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

UiEffect BuiltIn(const std::string& name, float t) {
  UiEffect e;
  if (name == "pulse") {
    float s = 1.0f + 0.06f * std::sin(kTwoPi * 1.2f * t);
    e.scale = {s, s};
  } else if (name == "glow") {
    e.glow = 0.55f + 0.45f * std::sin(kTwoPi * 0.8f * t);
  } else if (name == "claim_pen") {
    float s = 1.0f + 0.08f * std::sin(kTwoPi * 1.5f * t);
    e.scale = {s, s};
    e.glow = 0.6f + 0.4f * std::sin(kTwoPi * 0.75f * t);
  } else if (name == "wobble") {
    // A short shake, then a rest, so the lock reads as "tap me" without being tiresome.
    float phase = std::fmod(t, 1.6f);
    // Three swings a second, with the last factor fading them from full to zero over 0.6 s: at
    // phase 0.3 the swing is limited to 5 degrees. The remaining 1 s of each cycle has no turn.
    if (phase < 0.6f) e.rotation = 10.0f * std::sin(kTwoPi * 3.0f * phase) * (1.0f - phase / 0.6f);
    e.glow = 0.35f;
  } else if (name == "bounce") {
    e.offset = {0.0f, 24.0f * std::abs(std::sin(kTwoPi * 0.9f * t))};
  }
  return e;
}

}  // namespace

void Animator::Play(const std::string& state) {
  if (state == state_) return;
  state_ = state;
  startTime_ = engine().TimeExact();
}

float Animator::StateTime() const {
  return static_cast<float>(engine().TimeExact() - startTime_) * speed;
}

UiEffect Animator::Effect() const {
  if (!IsActiveAndEnabled() || state_.empty()) return {};
  float t = StateTime();
  // An added state hides a built-in one of the same name, and one holding an empty function gives
  // a neutral effect instead of throwing.
  if (auto it = custom_.find(state_); it != custom_.end()) return it->second ? it->second(t) : UiEffect{};
  return BuiltIn(state_, t);
}

void Animator::Start() {
  if (state_.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::DescribeFields(FieldVisitor& v) {
  v.Field("defaultState", defaultState);
  v.Field("speed", speed);
  // The visitor gets a copy, so a changed name goes through Play and restarts the clock.
  std::string state = state_;
  v.Field("state", state);
  if (state != state_) Play(state);
}

}  // namespace ps
