/*
 * Fetches string settings from a file or URL and keeps them in two stages: fetched values, then
 * active ones. FetchAsync queues each callback, either as an already decided result or as a waiter
 * on the transfer in flight. Pump turns a finished read or transfer into a result through Finish,
 * then runs the callbacks. GetString sees new values only after ActivateAsync copies them. One
 * mutex guards this state, because the HTTP completion stores its result from outside Pump.
 */
#include "platform/services/local_remote_config.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/url.h"

namespace ps {

using Clock = std::chrono::system_clock;

LocalRemoteConfig::LocalRemoteConfig(Options options) : options_(std::move(options)) {}

LocalRemoteConfig::~LocalRemoteConfig() {
  // The completion captures this, so the request must go before the mutex and result slot it
  // writes to.
  http_.reset();
}

Clock::time_point LocalRemoteConfig::Now() const {
  return options_.now ? options_.now() : Clock::now();
}

LocalRemoteConfig::Result LocalRemoteConfig::Parse(const std::string& text) {
  Result result;
  // With exceptions turned off, malformed text comes back as a discarded value, which leaves ok
  // false.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return result;
  for (const auto& [key, value] : doc.items())
    result.values[key] = value.is_string() ? value.get<std::string>() : value.dump();
  result.ok = true;
  return result;
}

void LocalRemoteConfig::FetchAsync(std::chrono::seconds cacheLifetime,
                                   std::function<void(FetchOutcome)> done) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A call during a fetch joins it and shares its outcome; its own cacheLifetime plays no part.
  if (inFlight_) {
    waiting_.push_back(std::move(done));
    return;
  }
  const Clock::time_point now = Now();
  // With a lifetime of 3600 s and a success 600 s ago, the caller gets kCompleted with no
  // transfer, and info_ stays as it was.
  if (lastSuccess_ && cacheLifetime.count() > 0 && now - *lastSuccess_ < cacheLifetime) {
    ready_.emplace_back(std::move(done), FetchOutcome::kCompleted);
    return;
  }
  // With a 10 s interval and a fetch started at 100 s, a call at 104 s faults and reports 110 s as
  // the end. The start time is not moved, so refused calls do not lengthen the wait.
  if (options_.minFetchInterval.count() > 0 && lastFetchStart_ &&
      now - *lastFetchStart_ < options_.minFetchInterval) {
    info_.status = LastFetchStatus::kFailure;
    info_.failureReason = FetchFailureReason::kThrottled;
    info_.throttledEndTime = *lastFetchStart_ + options_.minFetchInterval;
    ready_.emplace_back(std::move(done), FetchOutcome::kFaulted);
    return;
  }
  lastFetchStart_ = now;
  const std::string& source = options_.source;
  // A path is read as a file; a link must be http(s); anything with another scheme is refused.
  bool isLink = source.find("://") != std::string::npos;
  if (source.empty() || (isLink && !IsHttpUrl(source))) {
    info_.status = LastFetchStatus::kFailure;
    info_.failureReason = FetchFailureReason::kError;
    ready_.emplace_back(std::move(done), FetchOutcome::kFaulted);
    return;
  }
  inFlight_ = true;
  info_.status = LastFetchStatus::kPending;
  info_.failureReason = FetchFailureReason::kNone;
  waiting_.push_back(std::move(done));
  if (!isLink) {
    fileRequested_ = true;
    return;
  }
  // The previous transfer, if any, has already delivered its result.
  http_ = std::make_unique<HttpRequest>(source, options_.limits, [this](HttpResult&& response) {
    Result result = response.ok ? Parse(response.body) : Result{};
    std::lock_guard<std::mutex> lock(mutex_);
    httpResult_ = std::move(result);
  });
}

// A failure leaves fetched_ and lastSuccess_ alone, so values from an earlier success can still be
// activated and still count for the cache.
void LocalRemoteConfig::Finish(const Result& result) {
  inFlight_ = false;
  FetchOutcome outcome = FetchOutcome::kFaulted;
  if (result.ok) {
    fetched_ = result.values;
    haveFetched_ = true;
    lastSuccess_ = Now();
    info_.status = LastFetchStatus::kSuccess;
    info_.failureReason = FetchFailureReason::kNone;
    info_.fetchTime = *lastSuccess_;
    outcome = FetchOutcome::kCompleted;
  } else {
    info_.status = LastFetchStatus::kFailure;
    info_.failureReason = FetchFailureReason::kError;
  }
  for (auto& done : waiting_) ready_.emplace_back(std::move(done), outcome);
  waiting_.clear();
}

void LocalRemoteConfig::Pump() {
  decltype(ready_) ready;
  decltype(activations_) activations;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (fileRequested_) {
      fileRequested_ = false;
      std::ifstream in(options_.source);
      std::stringstream text;
      text << in.rdbuf();
      // An empty file opens but fails in Parse, as empty text is not JSON.
      Finish(in ? Parse(text.str()) : Result{});
    }
    if (httpResult_) {
      Result result = std::move(*httpResult_);
      httpResult_.reset();
      Finish(result);
    }
    // Swapping into locals means a fetch or activation requested by a callback is delivered by a
    // later Pump, not by the loops below.
    ready.swap(ready_);
    activations.swap(activations_);
  }
  // Outside the lock: completions call back into the service.
  for (auto& [done, outcome] : ready)
    if (done) done(outcome);
  for (auto& [done, changed] : activations)
    if (done) done(changed);
}

FetchInfo LocalRemoteConfig::Info() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return info_;
}

void LocalRemoteConfig::ActivateAsync(std::function<void(bool changed)> done) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The comparison must precede the copy, or it would always find the two maps equal.
  bool changed = haveFetched_ && fetched_ != active_;
  if (haveFetched_) active_ = fetched_;
  if (done) activations_.emplace_back(std::move(done), changed);
}

std::string LocalRemoteConfig::GetString(const std::string& key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = active_.find(key);
  return it == active_.end() ? std::string() : it->second;
}

}  // namespace ps
