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
class RefBase {
 public:
  virtual ~RefBase() = default;
  // Points the reference at the first component of its type on `object`; false if there is none.
  virtual bool BindTo(Object* object) = 0;
  virtual const char* ExpectedType() const = 0;
  Object* GetObject() const { return object_.Get(); }

 protected:
  ObjectRef object_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(T* component) { Set(component); }  // NOLINT: implicit like a pointer
  void Set(T* component);
  bool BindTo(Object* object) override;
  const char* ExpectedType() const override { return T::kTypeName; }
  T* Get() const { return object_.Get() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* ptr_ = nullptr;
};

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
  virtual void Field(const char*, RefBase&) {}
  virtual void Field(const char*, TemplateRef&) {}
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
