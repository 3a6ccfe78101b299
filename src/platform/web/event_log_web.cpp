// Analytics lines go to the browser console and build up in local storage under the file's
// path, so they can be read back after a reload (devtools, the browser test). The stored log
// keeps only its newest lines: it shares the page's small storage quota with the progress,
// which must never be crowded out.
#include <emscripten.h>

#include "platform/services/event_log.h"

namespace ps {
namespace {

// clang-format off
EM_JS(int, PsAppendEventLine, (const char* file, const char* line, int maxChars), {
  var text = UTF8ToString(line);
  console.log("analytics: " + text.trim());
  try {
    var key = UTF8ToString(file);
    var log = (localStorage.getItem(key) || "") + text;
    if (log.length > maxChars) {
      var cut = log.indexOf("\n", log.length - maxChars);
      log = cut < 0 ? "" : log.substring(cut + 1);
    }
    localStorage.setItem(key, log);
    return 1;
  } catch (e) {
    return 0;  // no storage here (node, private mode) or it is full
  }
});
// clang-format on

constexpr int kMaxStoredChars = 64 * 1024;

}  // namespace

bool AppendEventLine(const std::string& file, const std::string& line) {
  return PsAppendEventLine(file.c_str(), line.c_str(), kMaxStoredChars) != 0;
}

}  // namespace ps
