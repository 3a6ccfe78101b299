// A bounded http(s) GET for the few downloads the game makes (remote settings, one image).
// Blocking: call it on a worker thread. Only http and https are spoken, redirects included;
// bodies over the cap and transfers over the time limit are abandoned.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace ps {

struct HttpLimits {
  size_t maxBytes = 2 * 1024 * 1024;
  std::chrono::milliseconds timeout{15000};  // the whole transfer
  std::chrono::milliseconds connectTimeout{10000};
  long maxRedirects = 3;
};

struct HttpResult {
  bool ok = false;
  long status = 0;    // the HTTP status of the last response, 0 when none came
  std::string body;   // empty unless ok
  std::string error;  // why not ok
};

// `cancel` (optional) abandons the transfer soon after it becomes true.
HttpResult HttpGet(const std::string& url, const HttpLimits& limits,
                   const std::atomic<bool>* cancel = nullptr);

}  // namespace ps
