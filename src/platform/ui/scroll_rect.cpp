/*
 * Keeps a scroll position, the places of the content and pages, and a scrollbar's value in step.
 * Drags and the bar's SetValue both end in SetNormalizedPosition, which clamps the position, lays
 * out the pages and copies the result to the bar. Layout derives the places from the position
 * alone, so it can be run again at any time.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/object.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_fields.h"
#include "platform/ui/ui_painter.h"

namespace ps {

// ------------------------------------------------------------------ Scrollbar

void Scrollbar::SetValue(float v) {
  value_ = Clamp01(v);
  if (ScrollRect* s = target_.Get()) s->SetNormalizedPosition(value_);
}

void Scrollbar::Draw(UiPainter& p, const UiFrame& frame) {
  const UiRect& r = frame.rect;
  float radius = std::min(r.size.x, r.size.y) * 0.5f;
  p.FillRoundedRect(r, radius, trackColor);
  float handle = std::clamp(handleSize, 0.0f, 1.0f) * r.size.x;
  // The handle travels only over the track it does not cover: with a 400 px track, a 100 px handle
  // and value 0.5, it starts 150 px in.
  float x = r.min.x + (r.size.x - handle) * value_;
  p.FillRoundedRect({{x, r.min.y}, {handle, r.size.y}}, radius, handleColor);
}

void Scrollbar::DescribeFields(FieldVisitor& v) {
  v.Field("value", value_);
  // The visitor can write the field directly, past SetValue, so the range is restored here.
  value_ = Clamp01(value_);
  v.Field("handleSize", handleSize);
}

// ------------------------------------------------------------------ ScrollRect

void ScrollRect::SetScrollbar(Scrollbar* bar) {
  horizontalScrollbar.Set(bar);
  if (bar) {
    // The bar must know its view before its later SetValue calls can move the content. On binding,
    // the view takes over the bar's value, not the reverse.
    bar->BindScrollRect(this);
    SetNormalizedPosition(bar->Value());
  }
}

void ScrollRect::Awake() {
  // Scene data fills the reference before Awake; the bar's value is where the view opens.
  if (Scrollbar* bar = horizontalScrollbar.Get()) SetScrollbar(bar);
}

void ScrollRect::Start() {
  // Catches a bar put in the field after Awake. One already bound to this view is skipped, so its
  // value is not applied a second time.
  if (Scrollbar* bar = horizontalScrollbar.Get(); bar && bar->target_.Get() != this) SetScrollbar(bar);
  Layout();
}

Object* ScrollRect::Content() const {
  if (Object* c = content.Get()) return c;
  return object().Child(0);
}

float ScrollRect::PageWidth() const {
  if (pageWidth > 0) return pageWidth;
  const RectTransform* rt = object().GetComponent<RectTransform>();
  return rt ? rt->size.x : Canvas::kReferenceWidth;
}

float ScrollRect::ScrollRange() const {
  Object* c = Content();
  if (!c || c->ChildCount() < 2) return 0.0f;
  return PageWidth() * static_cast<float>(c->ChildCount() - 1);
}

void ScrollRect::SetNormalizedPosition(float v) {
  normalized_ = Clamp01(v);
  Layout();
  // Writes the bar's field directly, because SetValue would call back into this method without
  // end.
  if (Scrollbar* bar = horizontalScrollbar.Get(); bar && bar->value_ != normalized_)
    bar->value_ = normalized_;
}

void ScrollRect::Layout() {
  Object* c = Content();
  if (!c) return;
  float w = PageWidth();
  Vec3 cp = c->LocalPosition();
  // Moving the content left brings later pages into view. Three pages 1080 apart have a range of
  // 2160, so position 0.5 puts the content at -1080 and the second page in the centre.
  float x = -normalized_ * ScrollRange();
  if (cp.x != x) c->SetLocalPosition({x, cp.y, cp.z});
  for (size_t i = 0; i < c->ChildCount(); ++i) {
    Object* page = c->Child(i);
    Vec3 pp = page->LocalPosition();
    float px = w * static_cast<float>(i);
    if (pp.x != px) page->SetLocalPosition({px, pp.y, pp.z});
  }
}

void ScrollRect::BeginDrag(const UiPointer&) {
  dragging_ = true;
  dragStart_ = normalized_;
}

void ScrollRect::Drag(const UiPointer& p) {
  float range = ScrollRange();
  // With fewer than two pages the range is 0, and leaving here avoids dividing by it.
  if (range <= 0 || p.frame.axisScale.x <= 0) return;
  // Measured from the press, so the content stays under the finger from the first pixel.
  float dx = (p.position.x - p.pressPosition.x) / p.frame.axisScale.x;
  // Dragging left moves towards later pages, hence the minus. At axis scale 0.5, 270 px to the
  // left is -540 reference px; over a range of 2160 that adds 0.25.
  SetNormalizedPosition(dragStart_ - dx / range);
}

void ScrollRect::OnEnabledChanged() {
  if (!IsActiveAndEnabled()) dragging_ = false;
}

void ScrollRect::DescribeFields(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("horizontalScrollbar", horizontalScrollbar);
  v.Field("pageWidth", pageWidth);
}

}  // namespace ps
