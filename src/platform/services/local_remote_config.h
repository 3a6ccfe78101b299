// The local remote configuration: values come from a JSON object, {"key": "value", ...}, read
// from a file or fetched from an http(s) URL. Numbers and booleans read as their JSON text.
//
// A file is read at the next Pump (one frame later, reproducibly). An http(s) fetch runs by
// itself (HttpRequest); its completion is delivered by the first Pump after it has finished.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/http.h"
#include "platform/services/remote_config.h"

namespace ps {

class LocalRemoteConfig : public RemoteConfig {
 public:
  struct Options {
    std::string source{};  // a file path or an http(s) URL; empty or any other scheme fails
    // Fetches that begin closer than this to the previous one fail as throttled; 0 never.
    std::chrono::milliseconds minFetchInterval{0};
    HttpLimits limits{.maxBytes = 256 * 1024, .timeout = std::chrono::seconds(10)};
    std::function<std::chrono::system_clock::time_point()> now{};  // wall clock when empty
  };
  explicit LocalRemoteConfig(Options options);
  ~LocalRemoteConfig() override;  // abandons a fetch in flight without delivering it

  void FetchAsync(std::chrono::seconds cacheLifetime, std::function<void(FetchOutcome)> done) override;
  FetchInfo Info() const override;
  void ActivateAsync(std::function<void(bool changed)> done = {}) override;
  std::string GetString(const std::string& key) const override;

  // Once a frame on the game thread: reads a requested file, delivers finished fetches and
  // activation results.
  void Pump();

 private:
  using Values = std::map<std::string, std::string>;
  struct Result {
    bool ok = false;
    Values values;
  };
  std::chrono::system_clock::time_point Now() const;
  static Result Parse(const std::string& text);
  void Finish(const Result& result);  // game thread, lock held

  Options options_;
  mutable std::mutex mutex_;
  FetchInfo info_;
  Values fetched_;
  Values active_;
  bool haveFetched_ = false;
  std::optional<std::chrono::system_clock::time_point> lastFetchStart_;
  std::optional<std::chrono::system_clock::time_point> lastSuccess_;

  std::vector<std::function<void(FetchOutcome)>> waiting_;  // callers of the fetch in flight
  bool inFlight_ = false;
  bool fileRequested_ = false;
  // Results decided without any transfer (cache hit, throttled, bad source), delivered next Pump.
  std::vector<std::pair<std::function<void(FetchOutcome)>, FetchOutcome>> ready_;
  std::vector<std::pair<std::function<void(bool)>, bool>> activations_;

  std::optional<Result> httpResult_;   // written by the transfer's completion under mutex_
  std::unique_ptr<HttpRequest> http_;  // last: ends before what its completion writes
};

}  // namespace ps
