/*
 * Passes a component's enable changes and timed sequences on to its object's engine, and works out
 * whether the component is currently active.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/object.h"

namespace ps {

Engine& Component::engine() const {
  return object_->engine();
}

void Component::SetEnabled(bool enabled) {
  // Setting the current value again sends no notification.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  object_->engine().OnEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->ActiveInHierarchy();
}

void Component::StartSequence(Sequence sequence) {
  object_->engine().StartSequence(*this, std::move(sequence));
}

}  // namespace ps
