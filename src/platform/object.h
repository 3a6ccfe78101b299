// A scene object: name, tag, layer, active flag, parent and ordered children, a transform
// (position with depth, rotation in degrees about the axis through the screen, scale) and the
// components it owns. Objects are created and destroyed only through the Engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace ps {

class Engine;

// Something that must hear when code moves an object (a physics body follows its object).
class TransformListener {
 public:
  virtual ~TransformListener() = default;
  virtual void OnTransformSet() = 0;
};

class Object {
 public:
  Object(Engine& engine, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  Object* Parent() const { return parent_; }
  const std::vector<Object*>& Children() const { return children_; }
  size_t ChildCount() const { return children_.size(); }
  Object* Child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  Object* FindChild(std::string_view name) const;  // direct children, active or not
  // The chain of names from the root, "MainUI/Star3".
  std::string Path() const;

  // Local transform, relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { localScale_ = s; }

  // World transform, through the parents.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  float Rotation() const;
  void SetRotation(float degrees);
  Vec2 LossyScale() const;
  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  // Called by physics when a body moved the object: no listener notification.
  void SetWorldPoseFromBody(Vec2 position, float degrees);
  void SetTransformListener(TransformListener* listener) { listener_ = listener; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;  // this object first, then its subtree, active or not
  template <class T>
  std::vector<T*> GetComponents() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  Engine& engine() const { return engine_; }
  ObjectId Id() const { return id_; }
  bool DestroyPending() const { return destroyPending_; }
  bool KeptAcrossLoads() const { return keep_; }

 private:
  friend class Engine;
  void AttachComponent(Component* c);
  void PropagateActiveChange(bool wasActive);

  Engine& engine_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool destroyPending_ = false;
  bool keep_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vec3 localPosition_;
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  std::vector<std::unique_ptr<Component>> components_;
  TransformListener* listener_ = nullptr;
};

template <class T, class... Args>
T* Object::AddComponent(Args&&... args) {
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  components_.push_back(std::move(owned));
  AttachComponent(raw);
  return raw;
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Object::GetComponentInChildren() const {
  if (T* t = GetComponent<T>()) return t;
  for (Object* child : children_)
    if (T* t = child->GetComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void Ref<T>::Set(T* component) {
  ptr_ = component;
  object_ = component ? &static_cast<Component*>(component)->object() : nullptr;
}

template <class T>
bool Ref<T>::BindTo(Object* object) {
  Set(object ? object->GetComponent<T>() : nullptr);
  return ptr_ != nullptr;
}

}  // namespace ps
