// Names the compiler knows without any header: the window, dialog and
// control styles of winapi/styles.h and the constants of version blocks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zt::rc {

const std::map<std::string, uint32_t>& BuiltinSymbols();

}  // namespace zt::rc
