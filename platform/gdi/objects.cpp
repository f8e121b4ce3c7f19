#include "gdi/objects.h"

#include <deque>
#include <vector>

namespace zt::gdi {
namespace {

constexpr size_t kMaxObjects = 0xFF00;  // handle values stay within 16 bits
// A freed slot is handed out again only once this many others have been
// freed after it (or the table is full), so that a handle just deleted stays
// invalid for a while, however few objects a program makes and frees.
constexpr size_t kReuseDelay = 32;

struct Table {
  std::vector<Object*> slots;  // owning; mirrored in table::slots / slotCount
  std::deque<size_t> freeSlots;
};

// Never destroyed: objects left at exit would otherwise reach back into
// the table while it is being torn down.
Table& TheTable() {
  static Table* table = new Table;
  return *table;
}

void Publish(Table& t) {
  table::slots = t.slots.data();
  table::slotCount = t.slots.size();
}

// Empties the slot of a handle and queues it for reuse; the object is the
// caller's.
Object* TakeSlot(uintptr_t handle) {
  Table& t = TheTable();
  const size_t index = handle - table::kFirstHandle;
  Object* o = t.slots[index];
  t.slots[index] = nullptr;
  return o;
}

}  // namespace

namespace table {

void Free(uintptr_t handle) {
  // The slot is emptied before the object goes and queued after it, so that
  // the objects it still holds are freed (and queued) first.
  delete TakeSlot(handle);
  TheTable().freeSlots.push_back(handle - kFirstHandle);
}

}  // namespace table

uintptr_t Register(std::unique_ptr<Object> object) {
  Table& t = TheTable();
  size_t index;
  const bool full = t.slots.size() >= kMaxObjects;
  if (t.freeSlots.size() > (full ? 0 : kReuseDelay)) {
    index = t.freeSlots.front();
    t.freeSlots.pop_front();
  } else if (!full) {
    index = t.slots.size();
    t.slots.push_back(nullptr);
    Publish(t);
  } else {
    return 0;
  }
  t.slots[index] = object.release();
  return table::kFirstHandle + index;
}

std::unique_ptr<Object> Detach(uintptr_t handle) {
  Object* o = Find(handle);
  if (!o || o->stock || o->users != 0) return nullptr;
  TakeSlot(handle);
  TheTable().freeSlots.push_back(handle - table::kFirstHandle);
  return std::unique_ptr<Object>(o);
}

bool Release(uintptr_t handle) {
  Object* o = Find(handle);
  if (!o || o->stock) return false;
  o->deleted = true;
  if (o->users == 0) table::Free(handle);
  return true;
}

}  // namespace zt::gdi
