// Case of the Windows character set (letters of ASCII and of the Latin-1
// range, plus the few accented capitals in 0x80-0x9F).
#pragma once

#include <string>
#include <string_view>

namespace zt::kernel {

char WinUpper(char c);
char WinLower(char c);
std::string WinLowerString(std::string_view text);

}  // namespace zt::kernel
