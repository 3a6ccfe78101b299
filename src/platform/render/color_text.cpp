/*
 * Converts colours to and from hex text, writing the result of a parse only once every digit has
 * been accepted.
 */
#include "platform/render/color_text.h"

#include <cstdio>

namespace ps {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string ColorToHex(Color c) {
  // Nine characters plus the terminating zero.
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
  return buf;
}

bool ParseColorHex(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // Alpha starts opaque for the form without it.
  uint8_t channel[4] = {0, 0, 0, 255};
  // Each step takes one digit pair: i = 2 reads text[3] and text[4] into channel[1], where "80"
  // gives 8 * 16 + 0 = 128.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    channel[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

}  // namespace ps
