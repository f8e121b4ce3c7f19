// The handle table of the drawing layer and the objects it holds.
//
// Every pen, brush, font, bitmap, region and device context lives in one
// table; a handle's value is 0x100 plus its slot. An object that is still
// selected into a device context when it is deleted keeps its slot until
// the last context lets go of it, so a handle that SelectObject returned is
// never reused for another object while a context remembers it. Freed slots
// are handed out again oldest first, each only once 32 others have been
// freed after it (or the table is full). The drawing layer is used from the
// programs' one GUI thread.
#pragma once

#include <cstdint>
#include <memory>

#include "winapi/gdi.h"

namespace zt::gdi {

enum class Kind { Pen, Brush, Font, Bitmap, Region, DC, Icon };

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const Kind kind;
  bool stock = false;
  bool deleted = false;  // DeleteObject was called; the slot waits for its users
  int users = 0;         // device contexts (and saved states) holding it
};

struct Pen : Object {
  Pen() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct Brush : Object {
  Brush() : Object(Kind::Brush) {}
  bool null = false;
  COLORREF color = 0;
};

// Adds an object to the table; returns its handle value (0 if full).
uintptr_t Register(std::unique_ptr<Object> object);
// Takes a live object that nothing uses out of the table: its slot is freed
// as by Release, the object is handed back (for reuse by its owner).
std::unique_ptr<Object> Detach(uintptr_t handle);

// The table itself, read by the lookups below, which every drawing call
// makes: slot i holds the object of handle kFirstHandle + i (owned), or
// null. Both stay zero until the first object is registered.
namespace table {
constexpr uintptr_t kFirstHandle = 0x100;
inline Object** slots = nullptr;
inline size_t slotCount = 0;
void Free(uintptr_t handle);
}  // namespace table

// The object behind a retained handle, deleted or not.
inline Object* Peek(uintptr_t handle) {
  const uintptr_t index = handle - table::kFirstHandle;  // wraps for values below the first
  return index < table::slotCount ? table::slots[index] : nullptr;
}
// The live object of a handle, or null.
inline Object* Find(uintptr_t handle) {
  Object* o = Peek(handle);
  return o && !o->deleted ? o : nullptr;
}
template <typename T>
T* FindAs(uintptr_t handle, Kind kind) {
  Object* o = Find(handle);
  return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
// Deletes the object now, or once nothing uses it. False for a stock or
// unknown handle.
bool Release(uintptr_t handle);
// Retains / drops a use by a device context (the object stays reachable to
// its users even after DeleteObject, through Peek).
inline Object* Retain(uintptr_t handle) {
  Object* o = Peek(handle);
  if (o) ++o->users;
  return o;
}
inline void Drop(uintptr_t handle) {
  Object* o = Peek(handle);
  if (o && --o->users == 0 && o->deleted) table::Free(handle);
}

// Stock objects are made on first use.
uintptr_t StockHandle(int index);

template <typename H>
uintptr_t V(H handle) {
  return reinterpret_cast<uintptr_t>(handle);
}
template <typename H>
H Make(uintptr_t value) {
  return reinterpret_cast<H>(value);
}

// A counted use of an object by a device context; copies count too, so a
// saved state keeps its objects alive.
class ObjRef {
 public:
  ObjRef() = default;
  explicit ObjRef(uintptr_t handle) : handle_(handle) { Retain(handle_); }
  ObjRef(const ObjRef& o) : handle_(o.handle_) { Retain(handle_); }
  ObjRef& operator=(const ObjRef& o) {
    if (this != &o) {
      Retain(o.handle_);
      Drop(handle_);
      handle_ = o.handle_;
    }
    return *this;
  }
  ~ObjRef() { Drop(handle_); }
  // Now holds `handle` (retained before the old one is dropped).
  void Reset(uintptr_t handle) {
    Retain(handle);
    Drop(handle_);
    handle_ = handle;
  }
  uintptr_t handle() const { return handle_; }
  Object* get() const { return handle_ ? Peek(handle_) : nullptr; }

 private:
  uintptr_t handle_ = 0;
};

}  // namespace zt::gdi
