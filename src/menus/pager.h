// The snapping pager shared by level select, mode select and the pen shop: page positions
// spread over the scroll range 0..1, bands around them, and per-frame easing toward a page.
#pragma once

#include <optional>
#include <vector>

#include "platform/math.h"

namespace ps {

class Object;
class Scrollbar;

namespace pager {

// pos[i] = i / (n - 1); needs n >= 2 (a single page sits at 0).
std::vector<float> Positions(size_t pageCount, float& distance);
// The page whose open band (pos[i] -+ distance / 2) holds `value`; none on a border.
std::optional<int> BandOf(const std::vector<float>& pos, float distance, float value);
// a <- a + (b - a) * t
inline float Toward(float a, float b, float t) { return a + (b - a) * t; }
// Moves the planar scale of `page` toward (s, s) by t; the depth component becomes 0.
void ScaleToward(Object* page, float s, float t);
// Scales the band's page toward 1 and every other child toward 0.6, by t.
void ScaleByBand(Object& content, const std::vector<float>& pos, float distance, float value, float t);

}  // namespace pager
}  // namespace ps
