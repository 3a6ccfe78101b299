/*
 * Leaves empty sources and those with a scheme alone and joins the rest onto the data folder.
 */
#include "platform/services/config_source.h"

#include <filesystem>

namespace ps {

std::string ResolveConfigSource(const std::string& dataDir, const std::string& source) {
  if (source.empty() || source.find("://") != std::string::npos) return source;
  // The path join drops dataDir when source is absolute.
  return (std::filesystem::path(dataDir) / source).string();
}

}  // namespace ps
