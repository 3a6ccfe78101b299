// The immediate-mode GUI pass: components draw and test controls in screen pixels with the
// origin at the top-left (y down), as in the classic immediate-mode GUI of game engines.
#pragma once

#include "platform/math.h"

namespace ps {

struct Image;

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct Gui {
  virtual ~Gui() = default;
  virtual Vec2 ScreenSize() const = 0;
  // Draws a button with `background` stretched over `rect`; true in the pass where it is clicked.
  virtual bool Button(const GuiRect& rect, const Image& background) = 0;
};

}  // namespace ps
