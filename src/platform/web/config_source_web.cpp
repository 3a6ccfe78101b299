// A plain remote-configuration path is a link relative to the page: the settings a site serves
// beside index.html. Where there is no page (node), it stays a file in the data folder.
#include <emscripten.h>

#include <cstdlib>
#include <filesystem>

#include "platform/services/config_source.h"

namespace ps {
namespace {

// The absolute link, or null without a page. The caller frees the text.
// clang-format off
EM_JS(char*, PsResolveAgainstPage, (const char* relative), {
  if (typeof location === "undefined" || !location.href) return 0;
  var href;
  try {
    href = new URL(UTF8ToString(relative), location.href).href;
  } catch (e) {
    return 0;
  }
  var size = lengthBytesUTF8(href) + 1;
  var p = _malloc(size);
  stringToUTF8(href, p, size);
  return p;
});
// clang-format on

}  // namespace

std::string ResolveConfigSource(const std::string& dataDir, const std::string& source) {
  if (source.empty() || source.find("://") != std::string::npos) return source;
  if (char* link = PsResolveAgainstPage(source.c_str())) {
    std::string resolved(link);
    std::free(link);
    return resolved;
  }
  return (std::filesystem::path(dataDir) / source).string();
}

}  // namespace ps
