// The base of every UI widget: something drawn over its object's rect, and optionally a target
// of the pointer. The UiSystem calls these in hierarchy order for enabled widgets on active
// objects under a Canvas; game code does not call them.
#pragma once

#include "platform/component.h"
#include "platform/ui/layout.h"

namespace ps {

class UiPainter;

// One pointer event as the widget sees it (screen pixels, origin bottom-left).
struct UiPointer {
  Vec2 position;       // where the pointer is now
  Vec2 pressPosition;  // where it went down
  UiFrame frame;       // the widget's own frame at this moment
  bool over = false;   // the pointer is over the widget's rect (release events)
};

class UiElement : public Component {
 public:
  virtual void Draw(UiPainter&, const UiFrame&) {}
  // A pointer over this element stops here (and goes to the nearest handler from here up).
  virtual bool BlocksPointer() const { return HandlesPress() || HandlesDrag(); }
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual void PointerDown(const UiPointer&) {}
  virtual void PointerUp(const UiPointer&) {}
  virtual void BeginDrag(const UiPointer&) {}
  virtual void Drag(const UiPointer&) {}
  virtual void EndDrag(const UiPointer&) {}
};

}  // namespace ps
