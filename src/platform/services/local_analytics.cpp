/*
 * Answers the dependency check one pump after it is requested, and records events in memory and
 * optionally in a file. CheckAndFixDependencies only stores the request; Pump later runs the
 * continuation through the worker while its caller waits. LogEvent and SentEvents share the event
 * list under a mutex, since the continuation may log from the worker thread.
 */
#include "platform/services/local_analytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/services/event_log.h"
#include "platform/services/worker.h"

namespace ps {
namespace {

std::string UtcNowIso() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  // The remainder keeps only the part below one second: 1714572000123 ms gives 123.
  auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::kAvailable:
      return "Available";
    case DependencyStatus::kUnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::kUnavailableOther:
      break;
  }
  return "UnavailableOther";
}

LocalAnalytics::LocalAnalytics(Worker& worker, Log& log, bool available, std::string eventsFile)
    : worker_(worker), log_(log), available_(available), eventsFile_(std::move(eventsFile)) {}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation) {
  continuation_ = std::move(continuation);
  checkPending_ = true;
  checkRequestedAt_ = pumpCount_;
}

void LocalAnalytics::Pump() {
  ++pumpCount_;
  // A request made at count 5 stores 5; the next Pump raises the count to 6 and runs it.
  if (!checkPending_ || checkRequestedAt_ >= pumpCount_) return;
  checkPending_ = false;
  // The pending flag and the callback are cleared first, so a continuation may ask for another
  // check, which waits for the next Pump.
  auto continuation = std::move(continuation_);
  DependencyStatus status = available_ ? DependencyStatus::kAvailable : DependencyStatus::kUnavailableMissing;
  worker_.RunAndWait([&] {
    if (continuation) continuation(status);
  });
}

void LocalAnalytics::LogEvent(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.push_back(name);
  if (eventsFile_.empty()) return;
  std::string line = nlohmann::json{{"name", name}, {"time", UtcNowIso()}}.dump() + "\n";
  // Appending under the same lock as the push keeps file writes in the order of the list.
  bool written = AppendEventLine(eventsFile_, line);
  // One line is enough: a full disk would otherwise repeat it for every event.
  if (!written && !fileFaultReported_) {
    fileFaultReported_ = true;
    log_.Error("Analytics: could not append to " + eventsFile_);
  }
}

std::vector<std::string> LocalAnalytics::SentEvents() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

}  // namespace ps
