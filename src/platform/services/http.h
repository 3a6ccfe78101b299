// A bounded http(s) GET for the few downloads the game makes (remote settings, one image).
// Only http and https are spoken, redirects included; bodies over the cap and transfers over
// the time limit are abandoned.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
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

// Blocking, so desktop only (the browser has no threads to block): call it on a worker
// thread. `cancel` (optional) abandons the transfer soon after it becomes true.
HttpResult HttpGet(const std::string& url, const HttpLimits& limits,
                   const std::atomic<bool>* cancel = nullptr);

// One GET that runs by itself — on a thread of its own on the desktop, through the browser's
// own request on the web — and hands its result to `finished` once, where the transfer ends
// (that thread, or the browser's event loop between frames). Done() turns true after `finished`
// has returned. Game thread only; a link that is not http(s) fails without a transfer.
class HttpRequest {
 public:
  using Finished = std::function<void(HttpResult&&)>;
  HttpRequest(std::string url, HttpLimits limits, Finished finished);
  // Abandons a transfer still running. `finished` never runs after this has returned (on the
  // desktop it may still run, with a failure, while this waits for the thread).
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  bool Done() const;

  struct Transfer;  // the platform's own state

 private:
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace ps
