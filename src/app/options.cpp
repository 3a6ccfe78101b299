/*
 * Turns the argument list into an `Options` in one pass from left to right, throwing `UsageError`
 * at the first argument it can't accept. Each value is checked as it is read, but the rule that
 * some flags need `--headless` waits until the end, so flags may come in any order. When a flag is
 * repeated, the last value wins.
 */
#include "app/options.h"

#include <cctype>
#include <cstdlib>

namespace ps {
namespace {

// Accepts one optional sign followed by at least one digit: "+5" and "-12" pass, while "", "-" and
// "1.5" don't.
bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

int ToInt(const std::string& flag, const std::string& v) {
  // Nine characters, sign included, keep `std::stoi` within a 32-bit int, as 999999999 still fits.
  // The limit also turns away "-123456789", which has ten.
  if (!IsInteger(v) || v.size() > 9) throw UsageError(flag + ": expected an integer, got '" + v + "'");
  return std::stoi(v);
}

float ToFloat(const std::string& flag, const std::string& v) {
  char* end = nullptr;
  float f = std::strtof(v.c_str(), &end);
  // `strtof` stops at the first character it can't use, so "0.02s" leaves `end` on the "s" and is
  // refused. An empty string leaves `end` on the terminator and needs its own test.
  if (v.empty() || *end != '\0') throw UsageError(flag + ": expected a number, got '" + v + "'");
  return f;
}

}  // namespace

const char* UsageText() {
  return "usage: penstroke [--data-dir DIR] [--scene INDEX|NAME]\n"
         "       penstroke --headless [--data-dir DIR] [--scene INDEX|NAME] [--level-file FILE.json]\n"
         "                 [--script FILE.json] [--frames N] [--dt SECONDS] [--dump FILE.json]\n"
         "                 [--screenshot FILE.png] [--seed N] [--size WIDTHxHEIGHT]\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on so that the loop skips the value it took. The next argument is taken whatever
    // it looks like, even if it starts with dashes.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw UsageError(a + ": missing value");
      return args[++i];
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      o.dataDir = value();
    } else if (a == "--scene") {
      const std::string& v = value();
      // Digits always mean an index, so a scene whose name is a plain number can't be opened by
      // name here.
      if (IsInteger(v))
        o.scene = ToInt(a, v);
      else
        o.scene = v;
    } else if (a == "--level-file") {
      o.levelFile = value();
    } else if (a == "--script") {
      o.script = value();
    } else if (a == "--frames") {
      o.frames = ToInt(a, value());
      if (*o.frames < 0) throw UsageError("--frames: must not be negative");
    } else if (a == "--dt") {
      o.dt = ToFloat(a, value());
      // Written as a negation so that NaN, which `strtof` accepts, is refused too.
      if (!(*o.dt > 0.0f)) throw UsageError("--dt: must be positive");
    } else if (a == "--dump") {
      o.dump = value();
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--seed") {
      const std::string& v = value();
      if (!IsInteger(v) || v[0] == '-') throw UsageError("--seed: expected a non-negative integer");
      o.seed = std::strtoull(v.c_str(), nullptr, 10);
    } else if (a == "--size") {
      const std::string& v = value();
      size_t x = v.find('x');
      std::string w = x == std::string::npos ? "" : v.substr(0, x), h = x == std::string::npos ? "" : v.substr(x + 1);
      // The order matters: `std::stoi` runs only on text already known to be a short integer.
      // Without an "x" both halves are empty and fail the first test.
      if (!IsInteger(w) || !IsInteger(h) || w[0] == '-' || h[0] == '-' || w.size() > 5 || h.size() > 5 ||
          std::stoi(w) < 16 || std::stoi(h) < 16)
        throw UsageError("--size: expected WIDTHxHEIGHT in pixels, at least 16x16, got '" + v + "'");
      o.size = std::make_pair(std::stoi(w), std::stoi(h));
    } else {
      throw UsageError("unknown argument '" + a + "'");
    }
  }
  if (!o.headless && (o.script || o.frames || o.dump || o.screenshot || o.size))
    throw UsageError("--script, --frames, --dump, --screenshot and --size need --headless");
  return o;
}

}  // namespace ps
