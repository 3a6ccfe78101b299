// A component: game behaviour attached to one object, called by the engine's frame contract.
// Lifecycle: Awake (creation), Start (once, before the first Update), Update (every frame while
// enabled on an active object), contacts, OnGui (immediate-mode pass), OnDestroy.
#pragma once

#include <string>

#include "platform/fields.h"
#include "platform/sequence.h"

namespace ps {

class Object;
class Engine;
class Collider;
struct Gui;

// What a contact callback learns about the other side.
struct Contact {
  Collider* otherCollider = nullptr;
  Object* otherObject = nullptr;  // the collider's own object
  std::string otherTag;           // that object's tag
};

#define PS_COMPONENT(Type)                        \
 public:                                          \
  static constexpr const char* kTypeName = #Type; \
  const char* TypeName() const override {         \
    return kTypeName;                             \
  }

class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const char* TypeName() const = 0;
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnGui(Gui&) {}
  virtual void OnTriggerEnter(const Contact&) {}
  virtual void OnTriggerExit(const Contact&) {}
  virtual void OnCollisionEnter(const Contact&) {}
  virtual void OnCollisionExit(const Contact&) {}
  virtual void OnDestroy() {}
  // Called when the enabled flag or the object's active-in-hierarchy state changes.
  virtual void OnEnabledChanged() {}
  virtual void DescribeFields(FieldVisitor&) {}
  virtual void DescribeOperations(OperationList&) {}

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool Started() const { return started_; }
  // Increases with every component the engine registers: a stable tie-break for draw order.
  uint64_t CreationOrder() const { return order_; }

  Object& object() const { return *object_; }
  Engine& engine() const;
  // Starts a timed sequence owned by this component's object (see sequence.h).
  void StartSequence(Sequence sequence);

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  uint64_t order_ = 0;
};

}  // namespace ps
