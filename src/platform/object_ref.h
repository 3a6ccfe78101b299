// Weak handles: an index plus a generation. A handle to a destroyed object reads as none,
// never as a dangling pointer. Handles stay valid across engines in one process.
#pragma once

#include <cstdint>

namespace ps {

class Object;

struct ObjectId {
  uint32_t index = 0;  // 0 is the null slot
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
};

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object* object);  // NOLINT: implicit on purpose, a handle is taken from a pointer
  Object* Get() const;
  Object* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

// The slot table behind the handles; used by Object's constructor and destructor only.
namespace object_slots {
ObjectId Acquire(Object* object);
void Release(ObjectId id);
Object* Resolve(ObjectId id);
}  // namespace object_slots

}  // namespace ps
