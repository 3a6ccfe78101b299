/*
 * Round-trips a colour through hex text, so one call serves visitors that read or replace the
 * string.
 */
#include "platform/ui/ui_fields.h"

#include "platform/render/color_text.h"

namespace ps {

bool ParseHexColor(const std::string& text, Color* out) {
  return ParseColorHex(text, *out);
}

void ColorField(FieldVisitor& v, const char* name, Color& c) {
  std::string text = ColorToHex(c);
  v.Field(name, text);
  ParseHexColor(text, &c);
}

}  // namespace ps
