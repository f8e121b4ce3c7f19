// wsprintf, MulDiv and the l-string and Ansi case calls.
#include <cstdint>
#include <cstring>
#include <string>

#include "kernel/charset.h"
#include "winapi/kernel.h"

using zt::kernel::WinLower;
using zt::kernel::WinUpper;

namespace {

// Formats printf-style text and supplies scaling, string and case helpers. wsprintf wraps its
// arguments for wvsprintf, which walks the format, has ParseSpec read each conversion, and has
// Convert fetch the argument and lay it out. No call keeps state between calls. Nulls are handled
// in two ways: the copying calls return null, while lstrlen and the comparisons take a null as an
// empty string.
constexpr size_t kMaxOutput = 1023;  // wsprintf's buffer is at most 1024 bytes

struct Spec {
  bool left = false;
  bool zero = false;
  bool alternate = false;
  int width = 0;
  // -1 means none was given, which differs from 0: "%.0s" prints nothing, and any given precision
  // turns off zero padding of numbers.
  int precision = -1;
  char size = 0;  // 'l', 'h' or 0
  char type = 0;
};

// Reads the flags, width, precision and size after a '%'; `p` ends on the
// type character.
Spec ParseSpec(const char*& p) {
  Spec spec;
  for (;; ++p) {
    if (*p == '-') {
      spec.left = true;
    } else if (*p == '0') {
      spec.zero = true;
    } else if (*p == '#') {
      spec.alternate = true;
    } else {
      break;
    }
  }
  // Clamping after each digit keeps the sum from overflowing, as no step exceeds 1023 * 10 + 9.
  // The flag loop has already taken leading zeros, so "%08lx" gives zero, width 8, size 'l' and
  // type 'x'.
  for (; *p >= '0' && *p <= '9'; ++p) {
    spec.width = std::min(spec.width * 10 + (*p - '0'), static_cast<int>(kMaxOutput));
  }
  if (*p == '.') {
    spec.precision = 0;
    for (++p; *p >= '0' && *p <= '9'; ++p) {
      spec.precision = std::min(spec.precision * 10 + (*p - '0'), static_cast<int>(kMaxOutput));
    }
  }
  if (*p == 'l' || *p == 'h') {
    spec.size = *p++;
  }
  spec.type = *p;
  return spec;
}

std::string Digits(uint32_t value, unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  // The body runs at least once, so 0 gives "0" and not an empty string.
  do {
    text.insert(text.begin(), digits[value % base]);
    value /= base;
  } while (value != 0);
  return text;
}

// One conversion. 'l' takes a 32-bit LONG or DWORD, which arrives as an
// int-sized argument; 'h' a 16-bit value promoted to int.
std::string Convert(const Spec& spec, va_list& args) {
  std::string prefix, body;
  bool numeric = true;
  switch (spec.type) {
    case 'd':
    case 'i': {
      int32_t value = va_arg(args, int32_t);
      if (spec.size == 'h') {
        value = static_cast<int16_t>(value);
      }
      // Negating as unsigned also works for the lowest int32_t, whose magnitude 2147483648 does
      // not fit in an int32_t.
      const uint32_t magnitude =
          value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
      if (value < 0) prefix = '-';
      body = Digits(magnitude, 10, false);
      break;
    }
    case 'u':
    case 'x':
    case 'X': {
      uint32_t value = va_arg(args, uint32_t);
      if (spec.size == 'h') {
        value = static_cast<uint16_t>(value);
      }
      const bool hex = spec.type != 'u';
      body = Digits(value, hex ? 16 : 10, spec.type == 'X');
      if (hex && spec.alternate && value != 0) {
        prefix = spec.type == 'X' ? "0X" : "0x";
      }
      break;
    }
    case 'c':
      numeric = false;
      body = std::string(1, static_cast<char>(va_arg(args, int)));
      break;
    case 's': {
      numeric = false;
      const char* text = va_arg(args, const char*);
      // The string is read up to its NUL before the precision cuts it, so it must be terminated
      // even with "%.3s".
      body = text ? text : "(null)";
      if (spec.precision >= 0 && body.size() > static_cast<size_t>(spec.precision)) {
        body.resize(static_cast<size_t>(spec.precision));
      }
      break;
    }
    // No argument is taken here, so later conversions still match theirs.
    default: return std::string(1, spec.type);  // an unknown type stands for itself
  }
  if (numeric && spec.precision >= 0 && body.size() < static_cast<size_t>(spec.precision)) {
    body.insert(0, static_cast<size_t>(spec.precision) - body.size(), '0');
  }
  const size_t length = prefix.size() + body.size();
  const size_t pad =
      spec.width > static_cast<int>(length) ? static_cast<size_t>(spec.width) - length : 0;
  if (spec.left) {
    return prefix + body + std::string(pad, ' ');
  }
  // Zeros go between prefix and digits: -42 under "%05d" has length 3 and pad 2, giving "-0042".
  // The left flag was tested first and wins over zero.
  if (spec.zero && numeric && spec.precision < 0) {
    return prefix + std::string(pad, '0') + body;
  }
  return std::string(pad, ' ') + prefix + body;
}

}  // namespace

int wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
  if (buffer == nullptr || format == nullptr) {
    return 0;
  }
  // The result is built apart from `buffer`, so the format or a "%s" argument may lie in `buffer`
  // itself.
  std::string out;
  va_list copy;
  va_copy(copy, args);
  for (const char* p = format; *p != '\0' && out.size() < kMaxOutput; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    ++p;
    if (*p == '\0') {
      break;
    }
    if (*p == '%') {
      out += '%';
      continue;
    }
    const Spec spec = ParseSpec(p);
    // The format ended inside a conversion. Leaving here keeps the loop's ++p from stepping past
    // the terminator, and the unfinished conversion prints nothing.
    if (spec.type == '\0') {
      break;
    }
    out += Convert(spec, copy);
  }
  va_end(copy);
  // The last conversion can overshoot the limit the loop tests, so the text is cut to 1023
  // characters, leaving one byte for the NUL.
  out.resize(std::min(out.size(), kMaxOutput));
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return static_cast<int>(out.size());
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const int length = wvsprintf(buffer, format, args);
  va_end(args);
  return length;
}

// Rounds to nearest with halves away from zero, by adding half the divisor to the magnitude: 5 * 1
// / 2 is (5 + 1) / 2 = 3, and -5 gives -3. A zero divisor or a result outside int returns -1,
// which can also be a real quotient.
int MulDiv(int a, int b, int c) {
  if (c == 0) {
    return -1;
  }
  const int64_t product = static_cast<int64_t>(a) * b;
  const bool negative = (product < 0) != (c < 0);
  const uint64_t magnitude =
      product < 0 ? 0u - static_cast<uint64_t>(product) : static_cast<uint64_t>(product);
  const uint64_t divisor =
      c < 0 ? 0u - static_cast<uint64_t>(static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
  const uint64_t quotient = (magnitude + divisor / 2) / divisor;
  if (negative ? quotient > 0x80000000ull : quotient > 0x7FFFFFFFull) {
    return -1;
  }
  return negative ? static_cast<int>(-static_cast<int64_t>(quotient)) : static_cast<int>(quotient);
}

LPSTR lstrcpy(LPSTR dest, LPCSTR src) {
  if (dest == nullptr || src == nullptr) {
    return nullptr;
  }
  std::memmove(dest, src, std::strlen(src) + 1);
  return dest;
}

// `size` counts the NUL: "abcdef" with size 4 gives "abc". A size of 0 or less leaves `dest`
// untouched.
LPSTR lstrcpyn(LPSTR dest, LPCSTR src, int size) {
  if (dest == nullptr || src == nullptr) {
    return nullptr;
  }
  if (size <= 0) {
    return dest;
  }
  const size_t length = strnlen(src, static_cast<size_t>(size - 1));
  std::memmove(dest, src, length);
  dest[length] = '\0';
  return dest;
}

LPSTR lstrcat(LPSTR dest, LPCSTR src) {
  if (dest == nullptr || src == nullptr) {
    return nullptr;
  }
  // memmove allows overlap, so appending "ab" to itself gives "abab".
  std::memmove(dest + std::strlen(dest), src, std::strlen(src) + 1);
  return dest;
}

int lstrlen(LPCSTR text) {
  return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

int lstrcmp(LPCSTR a, LPCSTR b) {
  return std::strcmp(a ? a : "", b ? b : "");
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  const auto* p = reinterpret_cast<const unsigned char*>(a ? a : "");
  const auto* q = reinterpret_cast<const unsigned char*>(b ? b : "");
  // Bytes compare as unsigned after lowering, so the sign of char does not affect the order.
  for (;; ++p, ++q) {
    const auto x = static_cast<unsigned char>(WinLower(static_cast<char>(*p)));
    const auto y = static_cast<unsigned char>(WinLower(static_cast<char>(*q)));
    if (x != y || x == 0) {
      return x < y ? -1 : (x > y ? 1 : 0);
    }
  }
}

namespace {

// Converts in place, so a real string must be writable. Values below 0x10000, null included, are
// never dereferenced; the cast to unsigned char keeps a character such as 0xE9 from being
// sign-extended in the returned pointer.
LPSTR ConvertCase(LPSTR text, char (*convert)(char)) {
  const auto value = reinterpret_cast<uintptr_t>(text);
  if (value < 0x10000) {
    // One character passed in the pointer's low byte.
    return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(
        static_cast<unsigned char>(convert(static_cast<char>(value & 0xFF)))));
  }
  for (char* p = text; *p != '\0'; ++p) {
    *p = convert(*p);
  }
  return text;
}

}  // namespace

LPSTR AnsiUpper(LPSTR text) {
  return ConvertCase(text, WinUpper);
}

LPSTR AnsiLower(LPSTR text) {
  return ConvertCase(text, WinLower);
}
