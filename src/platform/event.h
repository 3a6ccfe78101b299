// An event: parameterless callbacks invoked in the order they were added. An empty event is
// allowed wherever one is passed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ps {

class Event {
 public:
  Event() = default;
  explicit Event(std::function<void()> callback) { Add(std::move(callback)); }
  void Add(std::function<void()> callback) { callbacks_.push_back(std::move(callback)); }
  void Invoke() const {
    auto copy = callbacks_;  // a callback may replace the event that runs it
    for (const auto& c : copy)
      if (c) c();
  }
  bool Empty() const { return callbacks_.empty(); }
  size_t Size() const { return callbacks_.size(); }

 private:
  std::vector<std::function<void()>> callbacks_;
};

}  // namespace ps
