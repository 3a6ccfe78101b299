// The remote configuration service as the game uses it: fetch, look at the last fetch's status,
// activate the fetched values, read a value as a string. local_remote_config.h is the local one.
//
// Threads: call from the game thread (or from the analytics check's continuation, while the
// game thread waits for it). Completions run on the game thread, never inside the call.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace ps {

// kCanceled: the service gave up on the fetch (a real SDK may; the local one never does).
enum class FetchOutcome { kCompleted, kFaulted, kCanceled };
enum class LastFetchStatus { kSuccess, kFailure, kPending };
enum class FetchFailureReason { kNone, kError, kThrottled, kInvalid };

struct FetchInfo {
  LastFetchStatus status = LastFetchStatus::kPending;
  FetchFailureReason failureReason = FetchFailureReason::kNone;  // when status is kFailure
  std::chrono::system_clock::time_point throttledEndTime;        // when throttled
  std::chrono::system_clock::time_point fetchTime;               // of the last successful fetch
};

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // Fetches the values unless the last successful fetch is younger than `cacheLifetime` (zero
  // always fetches). `done` gets the outcome on the game thread; FetchInfo tells the details.
  virtual void FetchAsync(std::chrono::seconds cacheLifetime, std::function<void(FetchOutcome)> done) = 0;
  virtual FetchInfo Info() const = 0;
  // Makes the values of the last successful fetch the active ones. They are in place when the
  // call returns; `done` (optional) learns on the game thread whether anything changed.
  virtual void ActivateAsync(std::function<void(bool changed)> done = {}) = 0;
  // The active value for `key` as text; empty when there is none.
  virtual std::string GetString(const std::string& key) const = 0;
};

// The date-time text of log lines: local time, "2024-05-01 14:03:07".
std::string DateTimeText(std::chrono::system_clock::time_point time);

}  // namespace ps
