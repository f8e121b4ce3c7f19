#include "gdi/objects.h"

#include <deque>
#include <vector>

namespace zt::gdi {
namespace {

constexpr uintptr_t kFirstHandle = 0x100;
constexpr size_t kMaxObjects = 0xFF00;  // handle values stay within 16 bits

struct Table {
  std::vector<std::unique_ptr<Object>> slots;
  std::deque<size_t> freeSlots;
};

// Never destroyed: objects left at exit would otherwise reach back into
// the table while it is being torn down.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

std::unique_ptr<Object>* Slot(uintptr_t handle) {
  Table& t = TheTable();
  if (handle < kFirstHandle || handle - kFirstHandle >= t.slots.size()) return nullptr;
  auto& slot = t.slots[handle - kFirstHandle];
  return slot ? &slot : nullptr;
}

void Free(uintptr_t handle) {
  Table& t = TheTable();
  t.slots[handle - kFirstHandle].reset();
  t.freeSlots.push_back(handle - kFirstHandle);
}

}  // namespace

uintptr_t Register(std::unique_ptr<Object> object) {
  Table& t = TheTable();
  size_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.front();
    t.freeSlots.pop_front();
  } else if (t.slots.size() < kMaxObjects) {
    index = t.slots.size();
    t.slots.emplace_back();
  } else {
    return 0;
  }
  t.slots[index] = std::move(object);
  return kFirstHandle + index;
}

Object* Find(uintptr_t handle) {
  auto* slot = Slot(handle);
  return slot && !(*slot)->deleted ? slot->get() : nullptr;
}

Object* Peek(uintptr_t handle) {
  auto* slot = Slot(handle);
  return slot ? slot->get() : nullptr;
}

bool Release(uintptr_t handle) {
  Object* o = Find(handle);
  if (!o || o->stock) return false;
  o->deleted = true;
  if (o->users == 0) Free(handle);
  return true;
}

Object* Retain(uintptr_t handle) {
  Object* o = Peek(handle);
  if (o) ++o->users;
  return o;
}

void Drop(uintptr_t handle) {
  Object* o = Peek(handle);
  if (!o) return;
  if (--o->users == 0 && o->deleted) Free(handle);
}

}  // namespace zt::gdi
