/*
 * Works out where UI objects lie on screen, on demand. LayoutOf climbs through the parents to the
 * root, which must have a Canvas, and ChildFrame then applies one object's placement at each step
 * back down. No result is stored here, so a change to an ancestor shows in the next call.
 */
#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace ps {

float Canvas::ScaleFactor(Vec2 screen) {
  if (screen.x <= 0 || screen.y <= 0) return 1.0f;
  // The smaller ratio makes the whole reference area fit. A 1080 x 2400 window gives min(1, 1.25)
  // = 1, and ReferenceRect leaves 240 px free above and below.
  return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
}

UiRect Canvas::ReferenceRect(Vec2 screen) {
  float k = ScaleFactor(screen);
  Vec2 size{kReferenceWidth * k, kReferenceHeight * k};
  return {(screen - size) * 0.5f, size};
}

void Canvas::DescribeFields(FieldVisitor& v) {
  v.Field("sortOrder", sortOrder);
}

Vec2 RectTransform::AnchoredPosition() const {
  return object().LocalPosition().xy();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  Vec3 old = object().LocalPosition();
  object().SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::DescribeFields(FieldVisitor& v) {
  v.Field("anchor", anchor);
  v.Field("pivot", pivot);
  v.Field("size", size);
  v.Field("stretch", stretch);
}

UiFrame ChildFrame(const UiFrame& parent, const RectTransform* rt, Vec2 localPosition, Vec2 localScale) {
  UiFrame f;
  f.axisScale = {parent.axisScale.x * localScale.x, parent.axisScale.y * localScale.y};
  // A single factor for lengths that belong to no axis, such as outlines. The absolute value keeps
  // a mirroring local scale from making it negative.
  f.scale = parent.scale * std::max(std::abs(localScale.x), std::abs(localScale.y));
  if (!rt) {
    // No rect of its own: the parent's rect, scaled about its centre.
    Vec2 c = parent.rect.Centre();
    Vec2 s{parent.rect.size.x * localScale.x, parent.rect.size.y * localScale.y};
    f.rect = {c - s * 0.5f, s};
    return f;
  }
  // Position and size are converted with the parent's scale. The object's own scale enters only in
  // `s`, so it resizes the rect without shifting the pivot point.
  const Vec2 ps = parent.axisScale;
  Vec2 anchorPoint =
      parent.rect.min + Vec2{parent.rect.size.x * rt->anchor.x, parent.rect.size.y * rt->anchor.y};
  // A stretched rect ignores its anchor and lines its pivot up with the same point of the parent,
  // so size 0 covers the parent exactly. With a centred pivot, scale 1 and a 400 px wide parent,
  // size.x = -40 gives 360 px, inset 20 on each side.
  if (rt->stretch)
    anchorPoint = parent.rect.min + Vec2{parent.rect.size.x * rt->pivot.x, parent.rect.size.y * rt->pivot.y};
  Vec2 pivotPoint = anchorPoint + Vec2{localPosition.x * ps.x, localPosition.y * ps.y};
  Vec2 unscaled = rt->stretch ? parent.rect.size + Vec2{rt->size.x * ps.x, rt->size.y * ps.y}
                              : Vec2{rt->size.x * ps.x, rt->size.y * ps.y};
  Vec2 s{unscaled.x * localScale.x, unscaled.y * localScale.y};
  f.rect = {pivotPoint - Vec2{s.x * rt->pivot.x, s.y * rt->pivot.y}, s};
  return f;
}

std::optional<UiFrame> LayoutOf(const Object& object, Vec2 screen) {
  if (!object.Parent()) {
    // A missing Canvas at the root ends the whole chain with no frame; a Canvas further down is
    // not looked at. The root's own position and scale are not used either.
    if (!object.GetComponent<Canvas>()) return std::nullopt;
    float k = Canvas::ScaleFactor(screen);
    return UiFrame{Canvas::ReferenceRect(screen), k, {k, k}};
  }
  std::optional<UiFrame> parent = LayoutOf(*object.Parent(), screen);
  if (!parent) return std::nullopt;
  Vec3 s = object.LocalScale();
  return ChildFrame(*parent, object.GetComponent<RectTransform>(), object.LocalPosition().xy(), {s.x, s.y});
}

std::optional<UiRect> ScreenRect(const Object* object) {
  if (!object) return std::nullopt;
  std::optional<UiFrame> f = LayoutOf(*object, object->engine().ScreenSize());
  if (!f) return std::nullopt;
  return f->rect;
}

Vec2 ScreenCentre(const Object* object) {
  if (!object) return {};
  Engine& engine = object->engine();
  if (std::optional<UiFrame> f = LayoutOf(*object, engine.ScreenSize())) return f->rect.Centre();
  if (Camera* cam = engine.MainCamera())
    return cam->WorldToScreen(object->Position().xy(), engine.ScreenSize());
  return {};
}

}  // namespace ps
