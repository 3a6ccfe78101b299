// Timed sequences: small step lists (wait game seconds, wait until, act) run by the engine
// between frames. Plain data and closures rather than coroutines, so they build everywhere.
//   Sequence WaitReset() { return Sequence{}.Wait(0.26f).Then([this] { Reload(); }); }
#pragma once

#include <functional>
#include <vector>

namespace ps {

class Sequence {
 public:
  enum class Kind { kWait, kWaitUntil, kAction };
  struct Step {
    Kind kind;
    float seconds = 0.0f;
    std::function<bool()> condition;
    std::function<void()> action;
  };

  Sequence& Wait(float seconds) {
    steps_.push_back({Kind::kWait, seconds, {}, {}});
    return *this;
  }
  Sequence& WaitUntil(std::function<bool()> condition) {
    steps_.push_back({Kind::kWaitUntil, 0.0f, std::move(condition), {}});
    return *this;
  }
  Sequence& Then(std::function<void()> action) {
    steps_.push_back({Kind::kAction, 0.0f, {}, std::move(action)});
    return *this;
  }
  const std::vector<Step>& Steps() const { return steps_; }

 private:
  std::vector<Step> steps_;
};

}  // namespace ps
