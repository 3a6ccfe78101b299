// Colours as text for level files and dumps: "#rrggbb" or "#rrggbbaa" (hex, any case).
#pragma once

#include <string>
#include <string_view>

#include "platform/math.h"

namespace ps {

std::string ColorToHex(Color c);  // always "#rrggbbaa"
// False (and `out` untouched) when the text is not a colour.
bool ParseColorHex(std::string_view text, Color& out);

}  // namespace ps
