// The six pens: each is an ink (colour gradient and width) that the strokes take, and a
// picture drawn in code that matches it, for the cursor at the finger and the shop's cards.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/render/painter.h"
#include "platform/ui/ui_image.h"

namespace ps::pens {

struct PenStyle {
  const char* name;
  ColorGradient ink;
  float widthFactor;  // times the level's line width
  Color body;         // the pen's barrel
  Color trim;
};

const PenStyle& Style(int pen);  // pens 0 to 5; anything else reads as pen 0
// Draws pen `pen` writing toward its tip at the local origin, `length` units long, tilted.
void PaintPen(const Painter& p, int pen, float length);
// A UiImage painter showing pen `pen` standing in its rect.
UiImage::PaintFn PenIcon(int pen);

}  // namespace ps::pens
