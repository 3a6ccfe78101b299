// The command line of the one binary: play in a window, or run headless from a script.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ps {

struct Options {
  bool headless = false;
  std::optional<std::string> dataDir;
  std::optional<std::variant<int, std::string>> scene;
  std::optional<std::string> levelFile;
  std::optional<std::string> script;
  std::optional<int> frames;
  std::optional<float> dt;
  std::optional<std::string> dump;
  std::optional<std::string> screenshot;
  std::optional<uint64_t> seed;
  // Headless screen size in pixels (default 1080 x 1920): screenshots at phone sizes.
  std::optional<std::pair<int, int>> size;
  bool help = false;
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Options ParseOptions(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace ps
