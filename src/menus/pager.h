// The snapping pager shared by level select, mode select and the pen shop: page positions
// spread over the scroll range 0..1, bands around them, and per-frame easing toward a page.
#pragma once

#include <optional>
#include <vector>

#include "platform/math.h"

namespace ps {

class Object;
class Scrollbar;
class Input;

namespace pager {

// pos[i] = i / (n - 1); needs n >= 2 (a single page sits at 0).
std::vector<float> Positions(size_t pageCount, float& distance);
// The page whose open band (pos[i] -+ distance / 2) holds `value`; none on a border.
std::optional<int> BandOf(const std::vector<float>& pos, float distance, float value);
// a <- a + (b - a) * t
inline float Toward(float a, float b, float t) {
  return a + (b - a) * t;
}
// Moves the planar scale of `page` toward (s, s) by t; the depth component becomes 0.
void ScaleToward(Object* page, float s, float t);
// Scales the band's page toward 1 and every other child toward 0.6, by t.
void ScaleByBand(Object& content, const std::vector<float>& pos, float distance, float value, float t);

// The state a pager keeps between frames; `page` is the pager's own current-page field.
struct State {
  const std::vector<float>& pos;
  float distance;
  float& scrollbarPos;
  int& page;
  bool& useButton;
};

// Scroll snapping: while the pointer is held, follow it; otherwise glide to the page whose
// band held the release point (unless button paging), and scale the pages by that band.
void SnapByScroll(const Input& input, Scrollbar& bar, Object& content, State s);
// Button paging: glide toward the chosen page at 0.1 a frame, growing it and shrinking the one
// left behind.
void PageByButton(Scrollbar& bar, Object& content, State s);
// Next and back bounded by `pageCount`; both select button paging.
void Next(State s, int pageCount);
void Back(State s);

}  // namespace pager
}  // namespace ps
