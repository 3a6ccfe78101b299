// HttpRequest in the browser: an XMLHttpRequest, whose completion the browser delivers between
// frames. The browser follows redirects itself (its own limit, not HttpLimits::maxRedirects)
// and applies its cross-origin rules; the size cap is checked as the body arrives.
#include <emscripten.h>

#include <string>

#include "platform/services/http.h"
#include "platform/services/url.h"

namespace ps {

struct HttpRequest::Transfer {
  HttpRequest::Finished finished;
  size_t maxBytes = 0;
  std::string body;  // filled by the browser just before the completion
  int id = 0;        // the browser's handle of the request, 0 when none runs
  bool done = false;
};

extern "C" {

// Called by the page's script: room for the body, then the outcome.
EMSCRIPTEN_KEEPALIVE char* PsHttpBody(HttpRequest::Transfer* t, int size) {
  t->body.resize(static_cast<size_t>(size));
  return t->body.data();
}

// kind: 0 a response (status says which), 1 timed out, 2 too large, 3 no connection,
// 4 a link that is not http(s)
EMSCRIPTEN_KEEPALIVE void PsHttpFinished(HttpRequest::Transfer* t, int kind, int status) {
  t->id = 0;
  HttpResult result;
  result.status = status;
  if (kind == 0 && status >= 200 && status < 300) {
    result.ok = true;
    result.body = std::move(t->body);
  } else if (kind == 0) {
    result.error = "the server answered " + std::to_string(status);
  } else if (kind == 1) {
    result.error = "timed out";
  } else if (kind == 2) {
    result.error = "larger than " + std::to_string(t->maxBytes) + " bytes";
  } else if (kind == 3) {
    result.error = "could not connect";
  } else {
    result.error = "not an http(s) link";
  }
  t->body.clear();
  auto finished = std::move(t->finished);
  if (finished) finished(std::move(result));
  t->done = true;
}

}  // extern "C"

namespace {

// Always answers later, never inside this call: a completion must not run while its starter
// still holds its own locks, just as on the desktop, where it runs on another thread.
// clang-format off
EM_JS(int, PsHttpStart, (HttpRequest::Transfer* t, const char* url, int timeoutMs, double maxBytes, int refuse), {
  var table = Module.psHttp || (Module.psHttp = {next: 1, live: {}});
  var id = table.next++;
  var xhr = null;
  var finish = function(kind) {
    if (!table.live[id]) return;
    delete table.live[id];
    var status = xhr ? xhr.status | 0 : 0;
    if (kind === 0) {
      var bytes = new Uint8Array(xhr.response || new ArrayBuffer(0));
      if (bytes.length > maxBytes) {
        kind = 2;
      } else {
        var p = _PsHttpBody(t, bytes.length);
        HEAPU8.set(bytes, p);
      }
    }
    _PsHttpFinished(t, kind, status);
  };
  var failLater = function(kind) {
    table.live[id] = {abort: function() {}};
    setTimeout(function() { finish(kind); }, 0);
    return id;
  };
  if (refuse) return failLater(4);
  try {
    xhr = new XMLHttpRequest();
    xhr.open("GET", UTF8ToString(url));
  } catch (e) {
    xhr = null;
    return failLater(3);
  }
  xhr.responseType = "arraybuffer";
  xhr.timeout = timeoutMs;
  xhr.onprogress = function(e) {
    if (e.loaded > maxBytes || (e.lengthComputable && e.total > maxBytes)) {
      xhr.abort();
      finish(2);
    }
  };
  xhr.onload = function() { finish(0); };
  xhr.ontimeout = function() { finish(1); };
  xhr.onerror = function() { finish(3); };
  table.live[id] = xhr;
  xhr.send();
  return id;
});
// clang-format on

// clang-format off
EM_JS(void, PsHttpAbort, (int id), {
  var table = Module.psHttp;
  var xhr = table && table.live[id];
  if (!xhr) return;
  delete table.live[id];
  xhr.abort();
});
// clang-format on

}  // namespace

HttpRequest::HttpRequest(std::string url, HttpLimits limits, Finished finished)
    : transfer_(std::make_unique<Transfer>()) {
  transfer_->finished = std::move(finished);
  transfer_->maxBytes = limits.maxBytes;
  transfer_->id = PsHttpStart(transfer_.get(), url.c_str(), static_cast<int>(limits.timeout.count()),
                              static_cast<double>(limits.maxBytes), IsHttpUrl(url) ? 0 : 1);
}

HttpRequest::~HttpRequest() {
  if (transfer_->id) PsHttpAbort(transfer_->id);
}

bool HttpRequest::Done() const {
  return transfer_->done;
}

}  // namespace ps
