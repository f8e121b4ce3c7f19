// The display-wide name table behind RegisterName: a property on the root
// window holding every registered name, NUL-terminated, in order; the n-th
// name has the number kFirstStationName + n. Changed only under a server
// grab, so two programs registering at once cannot take the same number.
// Internal to platform/x11.
#pragma once

#include "x11/backend_names.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "x11/x11_connection.h"

namespace zt::x11 {

class NameRegistry {
 public:
  explicit NameRegistry(Connection& conn) : conn_(conn) {}
  uint32_t Register(const std::string& name);
  uint32_t Find(const std::string& name);
  std::string NameOf(uint32_t number);

 private:
  std::vector<std::string> ReadTable();
  void Remember(uint32_t number, const std::string& spelling);

  Connection& conn_;
  std::map<std::string, uint32_t> byKey_;  // folded name -> number
  std::map<uint32_t, std::string> byNumber_;
};

// The name with letters folded to upper case (ASCII and Latin-1), as atom
// names compare.
std::string FoldName(const std::string& name);

}  // namespace zt::x11
