/*
 * Appends one event line to a file and reports whether the whole line was kept.
 */
#include "platform/services/event_log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace ps {

bool AppendEventLine(const std::string& file, const std::string& line) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  bool written = false;
  if (std::FILE* f = std::fopen(file.c_str(), "a")) {
    written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // fclose flushes buffered bytes, so a full disk may show only here; it comes first in the
    // expression so that a short write still closes the file.
    written = std::fclose(f) == 0 && written;
  }
  return written;
}

}  // namespace ps
