/*
 * Keeps a process-wide table from handles to live objects. Acquire fills a slot and Release
 * empties it and advances its generation, so Resolve rejects handles made for an earlier occupant.
 */
#include "platform/object_ref.h"

#include <vector>

#include "platform/object.h"

namespace ps {
namespace object_slots {
namespace {

struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays empty: the null handle
  return slots;
}

std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}

}  // namespace

ObjectId Acquire(Object* object) {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  // Reuse is last freed, first taken. If slot 3 was released at generation 1, its next object gets
  // (3, 2), and an old (3, 1) resolves to null.
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  slots[index].object = object;
  return {index, slots[index].generation};
}

void Release(ObjectId id) {
  auto& slots = Slots();
  // Null and stale ids are ignored, so a repeated release cannot put an index on the free list
  // twice.
  if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  slots[id.index].object = nullptr;
  ++slots[id.index].generation;
  FreeList().push_back(id.index);
}

Object* Resolve(ObjectId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace object_slots

ObjectRef::ObjectRef(Object* object) : id_(object ? object->Id() : ObjectId{}) {}

Object* ObjectRef::Get() const {
  return object_slots::Resolve(id_);
}

}  // namespace ps
