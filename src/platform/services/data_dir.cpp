#include "platform/services/data_dir.h"

#include <cstdlib>

namespace ps {
namespace {

std::string& Override() {
  static std::string path;
  return path;
}

}  // namespace

std::string DataDir() {
  if (!Override().empty()) return Override();
  // A relative XDG_DATA_HOME is invalid by the base-directory rules and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/penstroke";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/share/penstroke";
  return "penstroke-data";
}

void SetDataDirOverride(std::string path) {
  Override() = std::move(path);
}

}  // namespace ps
