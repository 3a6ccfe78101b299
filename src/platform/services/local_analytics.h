// The local analytics service: the dependency check answers the `analyticsAvailable` setting
// from a worker thread, and every event is appended (AppendEventLine) as one JSON line,
// {"name": ..., "time": "2024-05-01T12:00:00.123Z"} (UTC), besides the in-memory list.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/services/analytics.h"

namespace ps {

class Log;
class Worker;

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class LocalAnalytics : public AnalyticsSdk {
 public:
  // `eventsFile` empty keeps events in memory only. `worker` and `log` must outlive this.
  LocalAnalytics(Worker& worker, Log& log, bool available, std::string eventsFile);

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation) override;
  void LogEvent(const std::string& name) override;
  std::vector<std::string> SentEvents() const override;

  // Once a frame on the game thread, before components run: a check asked for in an earlier
  // frame runs now on the worker, and the game thread waits for its continuation.
  void Pump();

 private:
  Worker& worker_;
  Log& log_;
  bool available_;
  std::string eventsFile_;
  std::function<void(DependencyStatus)> continuation_;
  bool checkPending_ = false;
  long pumpCount_ = 0;
  long checkRequestedAt_ = 0;

  mutable std::mutex mutex_;  // events may be sent from the check's worker thread
  std::vector<std::string> events_;
  bool fileFaultReported_ = false;
};

}  // namespace ps
