/*
 * Settles a strip of pages under a scrollbar, either on the page around the release point or on
 * one picked by button. State is passed by value but holds references, so writes reach the owning
 * component's fields. useButton decides which path moves the bar: Next and Back set it, and a held
 * pointer clears it in SnapByScroll.
 */
#include "menus/pager.h"

#include "platform/input.h"
#include "platform/object.h"
#include "platform/ui/scroll_rect.h"

namespace ps::pager {

std::vector<float> Positions(size_t pageCount, float& distance) {
  std::vector<float> pos(pageCount, 0.0f);
  distance = pageCount > 1 ? 1.0f / static_cast<float>(pageCount - 1) : 1.0f;
  for (size_t i = 0; i < pageCount; ++i) pos[i] = distance * static_cast<float>(i);
  return pos;
}

std::optional<int> BandOf(const std::vector<float>& pos, float distance, float value) {
  // With 5 pages distance is 0.25, so 0.3 falls in page 1's band, 0.125 to 0.375, while exactly
  // 0.125 falls in none.
  for (size_t i = 0; i < pos.size(); ++i)
    if (value < pos[i] + distance / 2 && value > pos[i] - distance / 2) return static_cast<int>(i);
  return std::nullopt;
}

void ScaleToward(Object* page, float s, float t) {
  if (!page) return;
  Vec3 cur = page->LocalScale();
  page->SetLocalScale({Toward(cur.x, s, t), Toward(cur.y, s, t), 0.0f});
}

void ScaleByBand(Object& content, const std::vector<float>& pos, float distance, float value, float t) {
  std::optional<int> band = BandOf(pos, distance, value);
  if (!band) return;
  for (size_t i = 0; i < content.ChildCount() && i < pos.size(); ++i)
    ScaleToward(content.Child(i), static_cast<int>(i) == *band ? 1.0f : 0.6f, t);
}

void SnapByScroll(const Input& input, Scrollbar& bar, Object& content, State s) {
  if (input.PointerHeld()) {
    s.scrollbarPos = bar.Value();
    s.useButton = false;
    return;
  }
  // scrollbarPos stays at the release point while the bar glides, so the target page cannot change
  // on the way.
  if (!s.useButton)
    if (auto band = BandOf(s.pos, s.distance, s.scrollbarPos)) {
      bar.SetValue(Toward(bar.Value(), s.pos[*band], 0.05f));
      s.page = *band;
    }
  ScaleByBand(content, s.pos, s.distance, s.scrollbarPos, 0.05f);
}

void PageByButton(Scrollbar& bar, Object& content, State s) {
  if (!s.useButton || s.page < 0 || s.page >= static_cast<int>(s.pos.size())) return;
  float target = s.pos[s.page];
  if (bar.Value() != target) {
    bar.SetValue(Toward(bar.Value(), target, 0.1f));
    ScaleToward(content.Child(s.page), 1.0f, 0.1f);
  }
  float v = bar.Value();
  // Below the target the page on the left is the one being left. Page 0 has target 0, so this test
  // fails there and index -1 is not asked for.
  if (v < target && v >= 0.0f) ScaleToward(content.Child(s.page - 1), 0.6f, 0.1f);
  if (v > target && v <= 1.0f) ScaleToward(content.Child(s.page + 1), 0.6f, 0.1f);
  s.scrollbarPos = v;
}

void Next(State s, int pageCount) {
  if (s.page < pageCount - 1) {
    s.useButton = true;
    ++s.page;
  }
}

void Back(State s) {
  if (s.page >= 1) {
    s.useButton = true;
    --s.page;
  }
}

}  // namespace ps::pager
