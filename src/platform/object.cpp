/*
 * Implements activity, lookup and transforms for the object tree. World values are not cached:
 * each query recurses through the parents, and world setters convert into the parent's space and
 * store a local value. Local position and rotation setters notify the transform listener, while
 * the pose coming from physics bypasses it. An object holds a handle slot from construction to
 * destruction, which is what lets weak references notice its end.
 */
#include "platform/object.h"

#include "platform/engine.h"

namespace ps {

Object::Object(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  id_ = object_slots::Acquire(this);
}

Object::~Object() {
  object_slots::Release(id_);
}

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (active_ == active) return;
  bool was = ActiveInHierarchy();
  active_ = active;
  PropagateActiveChange(was);
}

// The caller samples the old state before changing the flag. If an inactive ancestor hides the
// change, both states are false and nothing is announced.
void Object::PropagateActiveChange(bool wasActive) {
  bool now = ActiveInHierarchy();
  if (now == wasActive) return;
  if (now) engine_.OnActivated(this);
  // Every component below hears that its active-and-enabled state flipped.
  std::vector<Object*> stack{this};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // A child switched off by itself was inactive before and stays so, hence its whole subtree is
    // skipped. The starting object is exempt because its own flag is already false when
    // deactivating.
    if (o != this && !o->active_) continue;
    for (auto& c : o->components_)
      if (c->enabled_) c->OnEnabledChanged();
    for (Object* child : o->children_) stack.push_back(child);
  }
}

Object* Object::FindChild(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void Object::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  if (listener_) listener_->OnTransformSet();
}

void Object::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  if (listener_) listener_->OnTransformSet();
}

// Multiplies scales per axis and ignores rotation between the levels.
Vec2 Object::LossyScale() const {
  Vec2 s{localScale_.x, localScale_.y};
  if (parent_) {
    Vec2 p = parent_->LossyScale();
    s = {s.x * p.x, s.y * p.y};
  }
  return s;
}

// Scales, rotates, then translates. With scale 2, rotation 90 and position (5, 0), the point (1,
// 0) becomes (2, 0), (0, 2), then (5, 2).
Vec2 Object::TransformPoint(Vec2 local) const {
  Vec2 p{local.x * localScale_.x, local.y * localScale_.y};
  p = Rotate(p, localRotation_) + localPosition_.xy();
  return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse order, outermost parent first. An axis with zero scale cannot
// be inverted and yields 0 instead of a division by zero.
Vec2 Object::InverseTransformPoint(Vec2 world) const {
  Vec2 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = Rotate(p - localPosition_.xy(), -localRotation_);
  return {localScale_.x != 0 ? p.x / localScale_.x : 0.0f, localScale_.y != 0 ? p.y / localScale_.y : 0.0f};
}

Vec3 Object::Position() const {
  if (!parent_) return localPosition_;
  Vec2 xy = parent_->TransformPoint(localPosition_.xy());
  // Depth simply adds up along the parents, unaffected by their scale or rotation; SetPosition
  // subtracts it the same way.
  return {xy.x, xy.y, parent_->Position().z + localPosition_.z};
}

void Object::SetPosition(Vec3 p) {
  if (!parent_) {
    SetLocalPosition(p);
    return;
  }
  Vec2 xy = parent_->InverseTransformPoint(p.xy());
  SetLocalPosition({xy.x, xy.y, p.z - parent_->Position().z});
}

float Object::Rotation() const {
  return parent_ ? parent_->Rotation() + localRotation_ : localRotation_;
}

void Object::SetRotation(float degrees) {
  SetLocalRotation(parent_ ? degrees - parent_->Rotation() : degrees);
}

// Writes the fields directly, not through the setters, and keeps the local depth, since a body
// knows only the plane.
void Object::SetWorldPoseFromBody(Vec2 position, float degrees) {
  if (parent_) {
    Vec2 xy = parent_->InverseTransformPoint(position);
    localPosition_ = {xy.x, xy.y, localPosition_.z};
    localRotation_ = degrees - parent_->Rotation();
  } else {
    localPosition_ = {position.x, position.y, localPosition_.z};
    localRotation_ = degrees;
  }
}

void Object::AttachComponent(Component* c) {
  c->object_ = this;
  engine_.RegisterComponent(c);
}

}  // namespace ps
