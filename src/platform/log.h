// The diagnostic log: plain lines in order, readable by tests and dumps.
#pragma once

#include <string>
#include <vector>

namespace ps {

class Log {
 public:
  enum class Level { kInfo, kError };
  struct Line {
    Level level;
    std::string text;
  };

  void Info(std::string text);
  void Error(std::string text);
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(const std::string& text) const;
  int Count(const std::string& text) const;
  void Clear() { lines_.clear(); }
  // Echo lines to stderr as they are written (window runs).
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<Line> lines_;
  bool echo_ = false;
};

}  // namespace ps
