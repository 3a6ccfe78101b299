#include "platform/ui/ui_fields.h"

#include <cstdio>

namespace ps {

std::string ColorToHex(Color c) {
  char buf[10];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
  return buf;
}

bool ParseHexColor(const std::string& text, Color* out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    int value = 0;
    for (size_t j = i + 1; j <= i + 2; ++j) {
      char ch = text[j];
      int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                  : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                  : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                           : -1;
      if (digit < 0) return false;
      value = value * 16 + digit;
    }
    bytes[i / 2] = static_cast<uint8_t>(value);
  }
  *out = {bytes[0], bytes[1], bytes[2], bytes[3]};
  return true;
}

void ColorField(FieldVisitor& v, const char* name, Color& c) {
  std::string text = ColorToHex(c);
  v.Field(name, text);
  ParseHexColor(text, &c);
}

}  // namespace ps
