/*
 * Formats a time point as local time in whole seconds, with localtime_r filling a buffer owned by
 * the call.
 */
#include "platform/services/remote_config.h"

#include <ctime>

namespace ps {

std::string DateTimeText(std::chrono::system_clock::time_point time) {
  std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
  return text;
}

}  // namespace ps
