// UI layout: a Canvas on a root object lays its subtree out on a 1080 x 1920 portrait reference
// that is scaled to fit the window and centred, so the UI reads the same at any window size.
// Every UI object carries a RectTransform in reference pixels; its anchored position is the
// object's own local position (x, y, y up), and the object's local scale scales its rect about
// its pivot together with everything below it. UI rects do not rotate.
// Layout results are in screen pixels with the origin at the bottom-left, like InputFrame.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace ps {

class Object;

// An axis-aligned rectangle in screen pixels, origin bottom-left.
struct UiRect {
  Vec2 min;
  Vec2 size;
  Vec2 Max() const { return min + size; }
  Vec2 Centre() const { return min + size * 0.5f; }
  bool Contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

// Where an object sits on screen: its rect and how many screen pixels one reference pixel is
// at that depth (canvas factor times the local scales down to and including the object).
struct UiFrame {
  UiRect rect;
  float scale = 1.0f;
  Vec2 axisScale{1.0f, 1.0f};  // the same per axis, for non-uniform local scales
};

class Canvas : public Component {
  PS_COMPONENT(Canvas)
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  int sortOrder = 0;  // canvases draw in ascending order (ties: creation order); later ones are on top

  // Screen pixels per reference pixel, and the reference area on screen, for a window size.
  static float ScaleFactor(Vec2 screen);
  static UiRect ReferenceRect(Vec2 screen);
  void DescribeFields(FieldVisitor& v) override;
};

class RectTransform : public Component {
  PS_COMPONENT(RectTransform)
 public:
  Vec2 anchor{0.5f, 0.5f};    // point in the parent's rect, 0..1 (0,0 = bottom-left)
  Vec2 pivot{0.5f, 0.5f};     // point of this rect placed at anchor + anchored position, 0..1
  Vec2 size{100.0f, 100.0f};  // reference pixels; with `stretch`, added to the parent's size
  bool stretch = false;       // fill the parent's rect (size then insets or grows it)

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 referencePx);
  void DescribeFields(FieldVisitor& v) override;
};

// The frame of a child inside its parent's frame (rt may be null: the child covers the parent).
UiFrame ChildFrame(const UiFrame& parent, const RectTransform* rt, Vec2 localPosition, Vec2 localScale);
// The frame of `object` for a window of `screen` pixels; none when it is not under a Canvas.
std::optional<UiFrame> LayoutOf(const Object& object, Vec2 screen);
// The centre of `object` in screen pixels (origin bottom-left) at the engine's screen size:
// through the canvas for UI objects, through the main camera for world objects; (0,0) else.
Vec2 ScreenCentre(const Object* object);
// The object's screen rect at the engine's screen size; none when it is not under a Canvas.
std::optional<UiRect> ScreenRect(const Object* object);

}  // namespace ps
