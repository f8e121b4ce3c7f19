// The atom calls and the in-process atom table.
#include "kernel/atoms.h"

#include <cstring>
#include <map>

#include "kernel/charset.h"
#include "winapi/kernel.h"

namespace zt {
namespace {

constexpr ATOM kFirstStringAtom = 0xC000;
constexpr size_t kMaxAtomName = 255;

// Two maps are kept in step: atoms_ owns the entries, and byName_ leads from the lower-cased name
// back to the atom. Add and Delete change both, so a name is found just as long as its entry has
// references.
class InProcessAtomTable : public AtomTable {
 public:
  ATOM Add(std::string_view name) override {
    const std::string key = kernel::WinLowerString(name);
    if (const auto it = byName_.find(key); it != byName_.end()) {
      ++atoms_[it->second].references;
      return it->second;
    }
    // The lowest unused value is taken, so a deleted atom's number can come back for another name:
    // with 0xC000 freed and 0xC001 in use, the next new name gets 0xC000. The counter is wider
    // than 16 bits because a 16-bit one could never pass 0xFFFF and end the loop on a full table.
    for (unsigned value = kFirstStringAtom; value <= 0xFFFF; ++value) {
      const auto atom = static_cast<ATOM>(value);
      if (atoms_.count(atom) == 0) {
        atoms_[atom] = Entry{std::string(name), 1};
        byName_[key] = atom;
        return atom;
      }
    }
    return 0;
  }

  ATOM Find(std::string_view name) const override {
    const auto it = byName_.find(kernel::WinLowerString(name));
    return it == byName_.end() ? 0 : it->second;
  }

  bool Delete(ATOM atom) override {
    const auto it = atoms_.find(atom);
    if (it == atoms_.end()) {
      return false;
    }
    if (--it->second.references == 0) {
      // The name must go first: its key is computed from the entry that is erased after it.
      byName_.erase(kernel::WinLowerString(it->second.name));
      atoms_.erase(it);
    }
    return true;
  }

  std::optional<std::string> Name(ATOM atom) const override {
    const auto it = atoms_.find(atom);
    return it == atoms_.end() ? std::nullopt : std::optional<std::string>(it->second.name);
  }

 private:
  struct Entry {
    std::string name;
    unsigned references = 0;
  };
  std::map<ATOM, Entry> atoms_;
  std::map<std::string, ATOM> byName_;
};

AtomTable*& CurrentGlobalTable() {
  static AtomTable* table = nullptr;
  return table;
}

AtomTable& DefaultGlobalTable() {
  static InProcessAtomTable table;
  return table;
}

AtomTable& LocalTable() {
  static InProcessAtomTable table;
  return table;
}

// What a name stands for: an integer atom (MAKEINTATOM or "#123"), a
// string to look up in a table, or nothing valid.
struct AtomName {
  ATOM integer = 0;
  std::string_view text;
  bool valid = false;
};

// The address test comes before the string is read, because a value below 0x10000 is a number and
// not a pointer; null ends there too, as the invalid atom 0. The text in the result is a view of
// the caller's string. A lone "#" or "#12a" counts as an ordinary name.
AtomName Classify(LPCSTR name) {
  AtomName result;
  const auto value = reinterpret_cast<uintptr_t>(name);
  if (value < 0x10000) {
    result.integer = static_cast<ATOM>(value);
    result.valid = value != 0 && value < MAXINTATOM;
    return result;
  }
  const std::string_view text(name);
  if (text.size() > 1 && text[0] == '#' &&
      text.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    unsigned number = 0;
    for (const char c : text.substr(1)) {
      // Clamping at each digit keeps a long number from overflowing: "#70000" stops at 65536 and
      // is rejected, rather than wrapping to some small atom.
      number = std::min(number * 10 + static_cast<unsigned>(c - '0'), 0x10000u);
    }
    result.integer = number < MAXINTATOM ? static_cast<ATOM>(number) : 0;
    result.valid = result.integer != 0;
    return result;
  }
  result.text = text;
  result.valid = !text.empty() && text.size() <= kMaxAtomName;
  return result;
}

ATOM AddTo(AtomTable& table, LPCSTR name) {
  const AtomName parsed = Classify(name);
  if (!parsed.valid) {
    return 0;
  }
  return parsed.integer != 0 ? parsed.integer : table.Add(parsed.text);
}

ATOM FindIn(const AtomTable& table, LPCSTR name) {
  const AtomName parsed = Classify(name);
  if (!parsed.valid) {
    return 0;
  }
  return parsed.integer != 0 ? parsed.integer : table.Find(parsed.text);
}

// Returns 0 for success and the atom itself for failure, the reverse of the table's own bool.
ATOM DeleteFrom(AtomTable& table, ATOM atom) {
  if (atom != 0 && atom < MAXINTATOM) {
    return 0;  // integer atoms are not counted
  }
  return table.Delete(atom) ? 0 : atom;
}

UINT NameFrom(const AtomTable& table, ATOM atom, LPSTR buffer, int size) {
  // Tested first, because size - 1 below would become a huge count for a size of 0.
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  std::string name;
  if (atom != 0 && atom < MAXINTATOM) {
    name = "#";
    name += std::to_string(atom);
  } else if (const auto found = table.Name(atom)) {
    name = *found;
  } else {
    buffer[0] = '\0';
    return 0;
  }
  // A long name is cut, and the count returned leaves out the NUL: "Hello" with size 4 stores
  // "Hel" and gives 3.
  const size_t length = std::min(name.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, name.data(), length);
  buffer[length] = '\0';
  return static_cast<UINT>(length);
}

}  // namespace

std::unique_ptr<AtomTable> MakeInProcessAtomTable() {
  return std::make_unique<InProcessAtomTable>();
}

void SetAtomTable(AtomTable* table) {
  CurrentGlobalTable() = table;
}

AtomTable& GlobalAtomTable() {
  // Looked up on each call, so a change of table takes effect at once; atoms added earlier stay in
  // the table that took them.
  AtomTable* table = CurrentGlobalTable();
  return table != nullptr ? *table : DefaultGlobalTable();
}

}  // namespace zt

ATOM GlobalAddAtom(LPCSTR name) {
  return zt::AddTo(zt::GlobalAtomTable(), name);
}
ATOM GlobalDeleteAtom(ATOM atom) {
  return zt::DeleteFrom(zt::GlobalAtomTable(), atom);
}
ATOM GlobalFindAtom(LPCSTR name) {
  return zt::FindIn(zt::GlobalAtomTable(), name);
}
UINT GlobalGetAtomName(ATOM atom, LPSTR buffer, int size) {
  return zt::NameFrom(zt::GlobalAtomTable(), atom, buffer, size);
}
ATOM AddAtom(LPCSTR name) {
  return zt::AddTo(zt::LocalTable(), name);
}
ATOM DeleteAtom(ATOM atom) {
  return zt::DeleteFrom(zt::LocalTable(), atom);
}
ATOM FindAtom(LPCSTR name) {
  return zt::FindIn(zt::LocalTable(), name);
}
UINT GetAtomName(ATOM atom, LPSTR buffer, int size) {
  return zt::NameFrom(zt::LocalTable(), atom, buffer, size);
}
