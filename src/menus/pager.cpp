#include "menus/pager.h"

#include "platform/object.h"

namespace ps::pager {

std::vector<float> Positions(size_t pageCount, float& distance) {
  std::vector<float> pos(pageCount, 0.0f);
  distance = pageCount > 1 ? 1.0f / static_cast<float>(pageCount - 1) : 1.0f;
  for (size_t i = 0; i < pageCount; ++i) pos[i] = distance * static_cast<float>(i);
  return pos;
}

std::optional<int> BandOf(const std::vector<float>& pos, float distance, float value) {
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

}  // namespace ps::pager
