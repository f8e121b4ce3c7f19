// wsprintf, MulDiv and the string calls.
#include <climits>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "winapi.h"

namespace {

// Goes through wvsprintf and checks on every call that the returned length equals the length of
// the text, terminator excluded. The 1100-byte buffer leaves room for the longest result expected
// here, 1023 characters and the terminator.
std::string Format(const char* format, ...) {
  char buffer[1100];
  va_list args;
  va_start(args, format);
  const int length = wvsprintf(buffer, format, args);
  va_end(args);
  EXPECT_EQ(length, static_cast<int>(strlen(buffer)));
  return buffer;
}

TEST(Wsprintf, Conversions) {
  const LONG negative = -123456;
  const DWORD colour = 0x00C0FFEE;
  // With %h only the low 16 bits count: 0x1FFFF becomes 0xFFFF, which is -1 signed and 65535
  // unsigned. A width includes the sign, so %05d of -42 gives -0042, and it never truncates: %2d
  // of 12345 keeps all five digits.
  const struct {
    std::string got;
    const char* want;
  } cases[] = {
      {Format("%d|%i|%u", -5, 7, 4000000000u), "-5|7|4000000000"},
      {Format("%ld %li %lu", negative, static_cast<LONG>(70000), static_cast<DWORD>(0xFFFFFFFF)),
       "-123456 70000 4294967295"},
      {Format("%x %X %lx %08lx", 255, 255, colour, colour), "ff FF c0ffee 00c0ffee"},
      {Format("%08lX", static_cast<DWORD>(0xABC)), "00000ABC"},
      {Format("[%5d][%-5d][%05d][%-05d]", 42, 42, -42, 42), "[   42][42   ][-0042][42   ]"},
      {Format("[%2d]", 12345), "[12345]"},
      {Format("%c%c%%", 'o', 'k'), "ok%"},
      {Format("[%s][%8s][%-8s][%.3s]", "ab", "right", "left", "truncate"),
       "[ab][   right][left    ][tru]"},
      {Format("%s", static_cast<const char*>(nullptr)), "(null)"},
      {Format("%#x %#X %#x", 255, 255, 0), "0xff 0XFF 0"},
      {Format("%hd %hu", 0x1FFFF, 0x1FFFF), "-1 65535"},
      {Format("%.4d", 7), "0007"},
      {Format("%2d:%02d", 9, 5), " 9:05"},
      {Format("no conversions"), "no conversions"},
      {Format("%d trailing %", 1), "1 trailing "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got, c.want);
  }
  // Format covers only the va_list call; this one covers the variadic entry point.
  char buffer[16];
  EXPECT_EQ(wsprintf(buffer, "%d-%s", 3, "x"), 3);
  EXPECT_STREQ(buffer, "3-x");
}

TEST(Wsprintf, OutputStopsAt1023Characters) {
  // The limit holds for copied text and for padding alike.
  const std::string longText(2000, 'a');
  EXPECT_EQ(Format("%s", longText.c_str()).size(), 1023u);
  EXPECT_EQ(Format("%2000d", 1).size(), 1023u);
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  // A zero divisor and a result beyond 32 bits both give -1, which is also an ordinary result, as
  // for -1*1/2. INT_MIN * -1 is 2147483648, one more than INT_MAX, hence -1.
  const struct {
    int a, b, c, want;
  } cases[] = {
      {10, 3, 4, 8},    // 7.5 -> 8
      {-10, 3, 4, -8},  // -7.5 -> -8
      {10, -3, 4, -8},
      {-10, -3, -4, -8},
      {5, 1, 3, 2},  // 1.67 -> 2
      {4, 1, 3, 1},  // 1.33 -> 1
      {1, 1, 2, 1},
      {-1, 1, 2, -1},
      {0, 100, 7, 0},
      {7, 3, 0, -1},                         // division by zero
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},  // 64-bit intermediate
      {INT_MAX, 2, 1, -1},                   // does not fit
      {INT_MIN, 1, 1, INT_MIN},
      {INT_MIN, -1, 1, -1},
      {300, 800, 900, 267},  // 266.67
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(StringCalls, CopyConcatenateCompare) {
  char buffer[16];
  EXPECT_EQ(lstrcpy(buffer, "Zen"), buffer);
  EXPECT_EQ(lstrcat(buffer, "trave"), buffer);
  EXPECT_STREQ(buffer, "Zentrave");
  EXPECT_EQ(lstrlen(buffer), 8);
  EXPECT_EQ(lstrlen(nullptr), 0);
  // The count includes the terminator, so 4 keeps three characters and 1 keeps none.
  lstrcpyn(buffer, "abcdefgh", 4);
  EXPECT_STREQ(buffer, "abc");
  lstrcpyn(buffer, "ab", 10);
  EXPECT_STREQ(buffer, "ab");
  buffer[0] = 'x';
  lstrcpyn(buffer, "abc", 1);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(lstrcmp("abc", "abc"), 0);
  EXPECT_LT(lstrcmp("ABC", "abc"), 0);
  EXPECT_EQ(lstrcmpi("ZenTrave", "zENtRAVE"), 0);
  // By byte value 'B' (0x42) comes before 'a' (0x61), so this order holds only if case is folded
  // first.
  EXPECT_LT(lstrcmpi("apple", "BANANA"), 0);
  EXPECT_GT(lstrcmpi("abcd", "ABC"), 0);
  EXPECT_EQ(lstrcmpi("\xC4pfel", "\xE4PFEL"), 0) << "accented letters of the Windows set";
}

TEST(StringCalls, AnsiCaseInPlaceAndForOneCharacter) {
  char text[] = "Mixed Case \xE9t\xE9 123";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "MIXED CASE \xC9T\xC9 123");
  AnsiLower(text);
  EXPECT_STREQ(text, "mixed case \xE9t\xE9 123");
  // Here the pointer's value is the character itself, not an address, and the result comes back
  // the same way.
  EXPECT_EQ(
      reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('q')))),
      static_cast<uintptr_t>('Q'));
  // 0xF7 and 0xD7 lie 0x20 apart just like a letter pair, so simply subtracting 0x20 would turn
  // one sign into the other.
  char symbols[] = "\xF7\xD7\xDF";  // division and multiplication signs, sharp s
  AnsiUpper(symbols);
  EXPECT_STREQ(symbols, "\xF7\xD7\xDF");
}

}  // namespace
