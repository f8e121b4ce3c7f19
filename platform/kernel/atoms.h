// Atom tables behind a small interface, so that the global atoms can be
// made display-wide (shared by every program on the display) by the
// backend that knows the display. The default global table is in-process.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "winapi/types.h"

namespace zt {

// A table of string atoms (0xC000-0xFFFF), reference-counted, with names
// of 1 to 255 characters compared without regard to case. Integer atoms
// never reach a table.
class AtomTable {
 public:
  virtual ~AtomTable() = default;
  // Adds a reference to the name (a new atom when it is not there); 0 when
  // the table is full.
  virtual ATOM Add(std::string_view name) = 0;
  virtual ATOM Find(std::string_view name) const = 0;
  // Drops one reference; false when the atom is not in the table.
  virtual bool Delete(ATOM atom) = 0;
  // The name as first added.
  virtual std::optional<std::string> Name(ATOM atom) const = 0;
};

std::unique_ptr<AtomTable> MakeInProcessAtomTable();

// Global atoms go to `table` from now on; nullptr returns to the built-in
// in-process table. The caller keeps ownership.
void SetAtomTable(AtomTable* table);
AtomTable& GlobalAtomTable();

}  // namespace zt
