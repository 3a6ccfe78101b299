/*
 * Appends messages to an in-memory list, echoing them to stderr first when echo is on, and answers
 * queries about the stored text.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace ps {

void Log::Info(std::string text) {
  if (echo_) std::fprintf(stderr, "%s\n", text.c_str());
  lines_.push_back({Level::kInfo, std::move(text)});
}

void Log::Error(std::string text) {
  if (echo_) std::fprintf(stderr, "error: %s\n", text.c_str());
  lines_.push_back({Level::kError, std::move(text)});
}

bool Log::Contains(const std::string& text) const {
  return Count(text) > 0;
}

// Matches whole lines, not substrings, and ignores the level.
int Log::Count(const std::string& text) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

}  // namespace ps
