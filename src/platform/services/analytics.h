// The analytics SDK as the game uses it: a dependency check, then events by name.
// local_analytics.h is the local implementation.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ps {

enum class DependencyStatus {
  kAvailable,
  kUnavailableMissing,  // the service is switched off or not installed
  kUnavailableOther,    // the check has not finished, or failed for another reason
};
// "Available", "UnavailableMissing", "UnavailableOther": for log lines.
const char* DependencyStatusName(DependencyStatus status);

class AnalyticsSdk {
 public:
  // The service's standard event for the app being opened.
  static constexpr const char* kAppOpenEvent = "app_open";

  virtual ~AnalyticsSdk() = default;
  // Checks (and fixes what it can of) the SDK's dependencies. `continuation` runs once, on a
  // worker thread, with the result; the game thread waits for it at the start of a later frame,
  // so it may write the engine's log and call the analytics and remote-configuration services,
  // but must not touch scene objects.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation) = 0;
  // Sends an event without parameters. On the game thread or in the check's continuation.
  virtual void LogEvent(const std::string& name) = 0;
  // Every event name sent in this run, in order (the dump's "analytics").
  virtual std::vector<std::string> SentEvents() const = 0;
};

}  // namespace ps
