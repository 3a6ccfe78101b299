// A horizontal scroll view and its scrollbar.
//
// The ScrollRect's object is the viewport. Its content object (the `content` field, else its
// first child) holds the pages as children, laid out side by side `pageWidth` apart (0: the
// viewport's width) and centred on the content's origin; content and pages are anchored at
// their parent's centre. The scroll position is normalised: 0 shows the first page, 1 the
// last. A drag moves the content with the finger, clamped to the ends, with no inertia and no
// snapping (the pager components own that), and the bound Scrollbar's value follows. Setting
// the scrollbar's value moves the content at once. The ScrollRect writes the local positions
// of its content and pages; their scales stay the caller's. Bind the bar with SetScrollbar (or
// through the field in scene data, read when the view wakes).
#pragma once

#include "platform/fields.h"
#include "platform/object_ref.h"
#include "platform/ui/style.h"
#include "platform/ui/ui_element.h"

namespace ps {

class ScrollRect;

class Scrollbar : public UiElement {
  PS_COMPONENT(Scrollbar)
 public:
  float handleSize = 0.25f;  // fraction of the track the handle covers
  Color trackColor = ui_style::kTrack;
  Color handleColor = ui_style::kPaper;

  float Value() const { return value_; }
  // Clamped to 0..1; moves the bound scroll view's content.
  void SetValue(float v);
  // The scroll view this bar drives (ScrollRect binds itself); none for a free-standing bar.
  void BindScrollRect(ScrollRect* s) { target_.Set(s); }

  void Draw(UiPainter& p, const UiFrame& frame) override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  friend class ScrollRect;
  float value_ = 0.0f;
  Ref<ScrollRect> target_;
};

class ScrollRect : public UiElement {
  PS_COMPONENT(ScrollRect)
 public:
  ObjectRef content;  // none: the first child
  Ref<Scrollbar> horizontalScrollbar;
  float pageWidth = 0.0f;  // reference px between page centres; 0: the viewport's width

  void SetScrollbar(Scrollbar* bar);
  float NormalizedPosition() const { return normalized_; }
  // Clamped to 0..1; moves the content and the bound scrollbar's value.
  void SetNormalizedPosition(float v);
  Object* Content() const;
  bool Dragging() const { return dragging_; }
  // Places the content and pages for the current position (the UiSystem calls it each frame).
  void Layout();

  void Awake() override;
  void Start() override;
  bool HandlesDrag() const override { return true; }
  void BeginDrag(const UiPointer& p) override;
  void Drag(const UiPointer& p) override;
  void EndDrag(const UiPointer&) override { dragging_ = false; }
  void OnEnabledChanged() override;
  void DescribeFields(FieldVisitor& v) override;

 private:
  float PageWidth() const;
  float ScrollRange() const;  // reference px from the first page to the last
  float normalized_ = 0.0f;
  float dragStart_ = 0.0f;
  bool dragging_ = false;
};

}  // namespace ps
