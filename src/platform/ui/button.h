// A button: three event lists fired by the UiSystem from pointer input. onPress fires in the
// frame the pointer goes down on it (before any component updates); on release, onRelease
// fires, then onClick if the pointer is still over it and no scroll view took the drag.
// It is interactable while the component is enabled on an active object; a held button draws
// darker. Its look is whatever its object and children draw (a UiImage, a TextLabel).
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/ui_element.h"

namespace ps {

class Button : public UiElement {
  PS_COMPONENT(Button)
 public:
  using Event = std::vector<std::function<void()>>;  // invoked in the order they were added
  Event onPress;
  Event onRelease;
  Event onClick;

  bool Pressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  void PointerDown(const UiPointer&) override;
  void PointerUp(const UiPointer& p) override;
  void OnEnabledChanged() override;

 private:
  static void Invoke(const Event& event);
  bool pressed_ = false;
};

}  // namespace ps
