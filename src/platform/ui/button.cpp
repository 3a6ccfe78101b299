#include "platform/ui/button.h"

#include "platform/object.h"
#include "platform/object_ref.h"

namespace ps {

void Button::Invoke(const Event& event) {
  // A copy: a binding may add bindings (or rebuild the list) while the list runs.
  Event copy = event;
  for (const auto& fn : copy)
    if (fn) fn();
}

void Button::PointerDown(const UiPointer&) {
  pressed_ = true;
  Invoke(onPress);
}

void Button::PointerUp(const UiPointer& p) {
  pressed_ = false;
  // A release binding may open a scene at once, taking this button with it.
  ObjectRef self = &object();
  Invoke(onRelease);
  if (p.over && self.Get()) Invoke(onClick);
}

void Button::OnEnabledChanged() {
  if (!IsActiveAndEnabled()) pressed_ = false;
}

}  // namespace ps
