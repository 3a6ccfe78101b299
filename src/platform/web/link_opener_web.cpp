// Links open in a new browser tab, with no way back to the game's page (noopener).
#include <emscripten.h>

#include "platform/log.h"
#include "platform/services/link_opener.h"
#include "platform/services/url.h"

namespace ps {
namespace {

// With noopener the browser answers null even for a tab it opened, so only a missing
// window.open or an exception counts as a failure.
// clang-format off
EM_JS(int, PsOpenTab, (const char* url), {
  try {
    if (typeof window === "undefined" || !window.open) return 0;
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

std::function<void(const std::string&)> SystemLinkOpener(Log& log) {
  return [&log](const std::string& url) {
    if (!IsHttpUrl(url)) {
      log.Error("Refused to open a link that is not http(s): " + url);
      return;
    }
    if (!PsOpenTab(url.c_str())) log.Error("Could not open a browser tab for " + url);
  };
}

}  // namespace ps
