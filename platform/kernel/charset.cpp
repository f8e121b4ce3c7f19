/*
 * Changes the case of single bytes by fixed rules, independent of the C locale, so that names
 * lower-cased here can serve as lookup keys.
 */
#include "kernel/charset.h"

namespace zt::kernel {

char WinUpper(char c) {
  const auto u = static_cast<unsigned char>(c);
  // Capitals lie 0x20 below their small letters. 0xF7 is the division sign, not a letter, and 0xFF
  // is left to the switch because its capital is 0x9F, not 0xDF.
  if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) {
    return static_cast<char>(u - 0x20);
  }
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

char WinLower(char c) {
  const auto u = static_cast<unsigned char>(c);
  if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) {
    return static_cast<char>(u + 0x20);
  }
  switch (u) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

std::string WinLowerString(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = WinLower(c);
  }
  return lower;
}

}  // namespace zt::kernel
