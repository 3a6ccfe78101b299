// Where the UI font lives. The game draws every label in DejaVu Sans (regular and bold) from
// the system's fonts-dejavu-core package; PENSTROKE_FONT_DIR names another folder to look in
// first. Missing fonts are not fatal: text is then left out, with one message on stderr.
#pragma once

#include <string>

namespace ps {

struct FontFiles {
  std::string regular;  // empty when not found
  std::string bold;     // falls back to the regular face
  bool Found() const { return !regular.empty(); }
};

FontFiles FindDejaVuFonts();

}  // namespace ps
