// Component fields, declared once per component through a visitor, so that level files can
// set them by name and dumps can print them. Each visitor handles the types it cares about.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object_ref.h"

namespace ps {

class Component;

// A reference to a component of type T on some object; reads as none once the object is gone.
// T may be incomplete where a Ref<T> is declared; it must be complete where it is set or bound.
class RefBase {
 public:
  Object* GetObject() const { return object_.Get(); }

 protected:
  ObjectRef object_;
  void* ptr_ = nullptr;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* component) { Set(component); }  // NOLINT: implicit like a pointer
  void Set(T* component);
  // Points the reference at the first component of type T on `object`; false if there is none.
  bool BindTo(Object* object);
  T* Get() const { return object_.Get() ? static_cast<T*>(ptr_) : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
};

// Binds a type-erased reference to an object; made where T is complete.
using RefBinder = bool (*)(RefBase&, Object*);

// Names a template (an object tree built on demand) in the engine's template library.
struct TemplateRef {
  std::string name;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Field(const char* name, int& value) = 0;
  virtual void Field(const char* name, float& value) = 0;
  virtual void Field(const char* name, bool& value) = 0;
  virtual void Field(const char* name, std::string& value) = 0;
  virtual void Field(const char*, Vec2&) {}
  virtual void Field(const char*, std::vector<Vec2>&) {}
  virtual void Field(const char*, ColorGradient&) {}
  virtual void Field(const char*, std::vector<int>&) {}
  virtual void Field(const char*, std::vector<float>&) {}
  virtual void Field(const char*, ObjectRef&) {}
  virtual void Field(const char*, std::vector<ObjectRef>&) {}
  virtual void Field(const char*, RefBase&, RefBinder) {}
  virtual void Field(const char*, TemplateRef&) {}
  template <class T>
  void Field(const char* name, Ref<T>& ref) {
    Field(name, static_cast<RefBase&>(ref),
          [](RefBase& r, Object* o) { return static_cast<Ref<T>&>(r).BindTo(o); });
  }
};

// Public operations without arguments, bound to buttons and to the script's `call`.
class OperationList {
 public:
  void Add(std::string name, std::function<void()> op) { ops_.push_back({std::move(name), std::move(op)}); }
  const std::function<void()>* Find(const std::string& name) const {
    for (const auto& [n, op] : ops_)
      if (n == name) return &op;
    return nullptr;
  }
  const std::vector<std::pair<std::string, std::function<void()>>>& All() const { return ops_; }

 private:
  std::vector<std::pair<std::string, std::function<void()>>> ops_;
};

}  // namespace ps
