/*
 * Maps names to numbers through the shared root property, with two local maps in front of it. A
 * lookup tries the maps first and reads the property only on a miss, then remembers what it found.
 * Entries are only ever appended here, which is what keeps a remembered number valid.
 */
#include "x11/backend_names.h"

#include "x11/x11_names.h"

#include <X11/Xatom.h>

#include "backend/station.h"
#include "x11/station_wire.h"

namespace zt::x11 {

std::string FoldName(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    auto u = static_cast<unsigned char>(c);
    // In Latin-1 the two cases lie 0x20 apart: 0xE9 becomes 0xC9. 0xF7 is the division sign, not a
    // letter, and 0xFF has no capital in Latin-1.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7))
      c = static_cast<char>(u - 0x20);
  }
  return out;
}

std::vector<std::string> NameRegistry::ReadTable() {
  return SplitNameTable(conn_.ReadProperty(conn_.root(), conn_.atoms().ztNameTable));
}

uint32_t NameRegistry::Register(const std::string& name) {
  // A NUL inside a name would split its entry in two and shift the number of every later name.
  if (name.empty() || name.size() > 255 || name.find('\0') != std::string::npos) return 0;
  std::string key = FoldName(name);
  if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
  if (conn_.lost()) return 0;
  Display* d = conn_.display();
  XGrabServer(d);
  // Read under the grab, so no other client can append between this search and the change below.
  std::vector<std::string> names = ReadTable();
  uint32_t number = 0;
  for (size_t i = 0; i < names.size() && number == 0; ++i)
    if (FoldName(names[i]) == key) number = kFirstStationName + static_cast<uint32_t>(i);
  // With three names in the table the new one gets kFirstStationName + 3. A full table leaves
  // number at 0.
  if (number == 0 && kFirstStationName + names.size() <= kLastStationName) {
    std::string entry = name + '\0';
    XChangeProperty(d, conn_.root(), conn_.atoms().ztNameTable, XA_STRING, 8, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(entry.data()),
                    static_cast<int>(entry.size()));
    number = kFirstStationName + static_cast<uint32_t>(names.size());
  }
  XUngrabServer(d);
  // Sends the ungrab now; left in Xlib's buffer, it would keep the other clients blocked.
  XSync(d, False);
  if (number != 0) {
    size_t index = number - kFirstStationName;
    // An existing entry keeps the spelling it was first registered with.
    Remember(number, index < names.size() ? names[index] : name);
  }
  return number;
}

void NameRegistry::Remember(uint32_t number, const std::string& spelling) {
  byKey_[FoldName(spelling)] = number;
  byNumber_[number] = spelling;
}

// Never adds a name, so it needs no grab. A miss is not remembered, since another program may
// register the name later.
uint32_t NameRegistry::Find(const std::string& name) {
  std::string key = FoldName(name);
  if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
  if (name.empty() || conn_.lost()) return 0;
  std::vector<std::string> names = ReadTable();
  for (size_t i = 0; i < names.size() && kFirstStationName + i <= kLastStationName; ++i) {
    if (FoldName(names[i]) != key) continue;
    uint32_t number = kFirstStationName + static_cast<uint32_t>(i);
    Remember(number, names[i]);
    return number;
  }
  return 0;
}

std::string NameRegistry::NameOf(uint32_t number) {
  if (auto it = byNumber_.find(number); it != byNumber_.end()) return it->second;
  if (number < kFirstStationName || number > kLastStationName || conn_.lost()) return {};
  std::vector<std::string> names = ReadTable();
  size_t index = number - kFirstStationName;
  if (index >= names.size()) return {};
  Remember(number, names[index]);
  return names[index];
}

}  // namespace zt::x11
