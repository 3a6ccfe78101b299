/*
 * Runs a blocking GET through libcurl and wraps it in a thread for callers that cannot wait.
 * HttpGet keeps a Transfer on its own stack, through which the curl callbacks collect the body,
 * enforce the cap and notice a cancel. HttpRequest's thread calls HttpGet, then the completion,
 * then sets its done flag; its destructor cancels and joins that thread.
 */
#include "platform/services/http.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>

#include "platform/services/url.h"

namespace ps {
namespace {

struct Transfer {
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never passes the cap: with maxBytes 10 and 8 bytes held,
  // 2 more fit and 3 are refused.
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero return makes curl abort the transfer.
  return t->cancel && t->cancel->load() ? 1 : 0;
}

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  HttpResult result;
  if (!IsHttpUrl(url)) {
    result.error = "not an http(s) link";
    return result;
  }
  static std::once_flag globalInit;
  // Several request threads may get here at once, and curl's global set-up must run once before
  // any handle is made.
  std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "could not start a transfer";
    return result;
  }
  Transfer t;
  t.maxBytes = limits.maxBytes;
  t.cancel = cancel;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.timeout.count()));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  // Stops a body early when its announced length is over the cap; Write counts what really
  // arrives.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
  // Turns statuses of 400 and above into failures, so an error page is not returned as a good
  // body.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  // curl calls Progress only with this switched off; without it a cancel would go unnoticed.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  CURLcode code = curl_easy_perform(curl);
  // Read before the cleanup frees the handle, and for failures too, so a refused request still
  // reports its status.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);
  if (code == CURLE_OK) {
    result.ok = true;
    result.body = std::move(t.body);
  } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
  } else {
    result.error = curl_easy_strerror(code);
  }
  return result;
}

struct HttpRequest::Transfer {
  std::atomic<bool> cancel{false};
  std::atomic<bool> done{false};
  std::thread thread;
};

HttpRequest::HttpRequest(std::string url, HttpLimits limits, Finished finished)
    : transfer_(std::make_unique<Transfer>()) {
  // The thread uses this raw pointer until it ends, so the destructor must join before transfer_
  // is freed.
  Transfer* t = transfer_.get();
  t->thread = std::thread([t, url = std::move(url), limits, finished = std::move(finished)] {
    HttpResult result = HttpGet(url, limits, &t->cancel);
    if (finished) finished(std::move(result));
    // Pairs with the acquire in Done(): whoever sees true also sees everything the completion
    // wrote.
    t->done.store(true, std::memory_order_release);
  });
}

HttpRequest::~HttpRequest() {
  // Set before the join, which could otherwise wait for the whole time limit.
  transfer_->cancel = true;
  if (transfer_->thread.joinable()) transfer_->thread.join();
}

bool HttpRequest::Done() const {
  return transfer_->done.load(std::memory_order_acquire);
}

}  // namespace ps
