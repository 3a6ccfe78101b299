// Field helpers for UI components: colours and enumerations go through the visitor as strings
// ("#RRGGBB" or "#RRGGBBAA"; the enumeration's own names), so level files stay readable.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/fields.h"
#include "platform/math.h"
#include "platform/render/color_text.h"

namespace ps {

// False (and `out` unchanged) for anything but # followed by 6 or 8 hex digits.
bool ParseHexColor(const std::string& text, Color* out);
void ColorField(FieldVisitor& v, const char* name, Color& c);

template <class E>
void EnumField(FieldVisitor& v, const char* name, E& value,
               std::initializer_list<std::pair<E, const char*>> names) {
  std::string text;
  for (const auto& [e, n] : names)
    if (e == value) text = n;
  v.Field(name, text);
  for (const auto& [e, n] : names)
    if (text == n) value = e;
}

}  // namespace ps
