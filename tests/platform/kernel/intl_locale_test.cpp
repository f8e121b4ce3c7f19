// WIN.INI [intl] from the host's locale: the keys LC_TIME's formats give,
// and the section written on the first use of [intl] when WIN.INI has none.
#include "kernel/intl_locale.h"

#include <ctime>

#include "kernel/clock.h"

#include "host_locale.h"
#include "temp_drives.h"

namespace {

using zt::kernel::HostTimeFormats;
using zt::kernel::IntlKeys;
using zt::kernel::IntlKeysFromHost;

// One row of the table. keys is nullopt where the formats must yield no [intl] section at all,
// rather than a partial one.
struct LocaleCase {
  HostTimeFormats host;  // what the C library's locale data says
  std::optional<IntlKeys> keys;
};

// The one picture fills both sShortDate and sLongDate, so every row that has keys expects the two
// dates to look alike.
IntlKeys Keys(const char* iDate, const char* sDate, const char* picture, const char* iTime,
              const char* sTime, const char* am, const char* pm, const char* leadingZero) {
  return {{"iDate", iDate},       {"sDate", sDate}, {"sShortDate", picture},
          {"sLongDate", picture}, {"iTime", iTime}, {"sTime", sTime},
          {"s1159", am},          {"s2359", pm},    {"iTLZero", leadingZero}};
}

// iDate follows the field order: 0 month first, 1 day first, 2 year first. sDate is the first
// character after the first field, so "%d day %m/%Y" gives a blank, and its literal text is quoted
// because d and y are picture letters. "%r" takes its hour from the separate 12-hour format, while
// a 24-hour format leaves s1159 and s2359 empty even if the locale has names for them. A 12-hour
// format with empty or unusable names falls back to AM and PM. iTLZero is 0 for the unpadded %k
// and %-I.
TEST(IntlFromLocale, FormatsOfLcTimeGiveTheIntlKeys) {
  const LocaleCase cases[] = {
      {{"en_US.UTF-8", "%m/%d/%Y", "%r", "%I:%M:%S %p", "AM", "PM"},
       Keys("0", "/", "MM/dd/yyyy", "0", ":", "AM", "PM", "1")},
      {{"en_GB.UTF-8", "%d/%m/%y", "%T", "%l:%M:%S %P %Z", "am", "pm"},
       Keys("1", "/", "dd/MM/yy", "1", ":", "", "", "1")},
      {{"de_DE.UTF-8", "%d.%m.%Y", "%T", "", "", ""},
       Keys("1", ".", "dd.MM.yyyy", "1", ":", "", "", "1")},
      {{"hu_HU.UTF-8", "%Y-%m-%d", "%H.%M.%S", "", "de.", "du."},
       Keys("2", "-", "yyyy-MM-dd", "1", ".", "", "", "1")},
      // Unpadded fields, names, and literal text holding picture letters.
      {{"xx_XX", "%e. %B %Y", "%-I:%M %p", "", "", ""},
       Keys("1", ".", "d. MMMM yyyy", "0", ":", "AM", "PM", "0")},
      {{"xx_XX", "%d day %m/%Y", "%k:%M", "", "", ""},
       Keys("1", " ", "dd' day 'MM/yyyy", "1", ":", "", "", "0")},
      {{"xx_XX", "%D", "%R", "", "", ""}, Keys("0", "/", "MM/dd/yy", "1", ":", "", "", "1")},
      // The C locale keeps the documented defaults: nothing is written.
      {{"C", "%m/%d/%y", "%H:%M:%S", "%I:%M:%S %p", "AM", "PM"}, std::nullopt},
      {{"POSIX", "%m/%d/%y", "%H:%M:%S", "", "AM", "PM"}, std::nullopt},
      {{"C.UTF-8", "%m/%d/%y", "%H:%M:%S", "", "AM", "PM"}, std::nullopt},
      // Formats with no [intl] form.
      {{"ja_JP.UTF-8", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H:%M:%S", "", "", ""},
       std::nullopt},
      {{"xx_XX", "%x", "%T", "", "", ""}, std::nullopt},
      {{"xx_XX", "%d/%m", "%T", "", "", ""}, std::nullopt},        // no year
      {{"xx_XX", "%d.%m.%Y", "%M:%S", "", "", ""}, std::nullopt},  // no hour
      {{"xx_XX", "%d.%m.%Y %", "%T", "", "", ""}, std::nullopt},   // cut off
      // A line break would add a line to WIN.INI.
      {{"xx_XX", "%d.%m.%Y\r\n[x]", "%T", "", "", ""}, std::nullopt},
      {{"xx_XX", "%d.%m.%Y", "%I:%M %p", "", "A\nM", "PM"},
       Keys("1", ".", "dd.MM.yyyy", "0", ":", "AM", "PM", "1")},
  };
  // Many rows share the name xx_XX, so the date format is printed too, to tell which one failed.
  for (const LocaleCase& c : cases) {
    EXPECT_EQ(IntlKeysFromHost(c.host), c.keys) << c.host.localeName << " " << c.host.dateFormat;
  }
}

// The kernel seeds [intl] once and remembers it for the whole process, so that memory is cleared
// both before and after each test.
class IntlSeedingTest : public TempDrives {
 protected:
  void SetUp() override {
    TempDrives::SetUp();
    zt::kernel::ForgetIntlSeeding();
  }
  void TearDown() override { zt::kernel::ForgetIntlSeeding(); }
  // This read is itself a use of [intl] and can trigger the seeding. The default "(none)" tells a
  // missing key from an empty one.
  std::string Intl(const char* key) {
    char buffer[80];
    GetProfileString("intl", key, "(none)", buffer, sizeof buffer);
    return buffer;
  }
  std::filesystem::path WinIni() const { return OnC("WINDOWS/WIN.INI"); }
};

TEST_F(IntlSeedingTest, TheFirstUseWritesTheLocalesFormatsOnce) {
  zt::test::GeneratedLocale german("de_DE");
  if (!german.made()) GTEST_SKIP() << "no locale sources to make de_DE from";
  // WIN.INI exists but has no [intl], so the seeding has to add to a file that already holds text.
  WriteHost(WinIni(), "[windows]\r\nBeep=yes\r\n");
  EXPECT_EQ(Intl("sLongDate"), "dd.MM.yyyy");
  EXPECT_EQ(Intl("iDate"), "1");
  EXPECT_EQ(Intl("sDate"), ".");
  EXPECT_EQ(Intl("iTime"), "1");
  // rfind with position 0 matches only at the start, so the old text must still open the file.
  EXPECT_EQ(ReadHost(WinIni()).rfind("[windows]\r\nBeep=yes\r\n", 0), 0u);  // kept
  char system[80];
  GetHostIntlFormat("sShortDate", system, sizeof system);
  EXPECT_STREQ(system, "dd.MM.yyyy");
  // A user's own [intl] is never replaced, even an empty one.
  WriteHost(WinIni(), "[intl]\r\n");
  // Without this the read below would only show that seeding happens once, not that an existing
  // section prevents it.
  zt::kernel::ForgetIntlSeeding();
  EXPECT_EQ(Intl("sLongDate"), "(none)");
}

TEST_F(IntlSeedingTest, TheCLocaleOrAMissingOneWritesNothing) {
  // LC_ALL overrides the other locale variables. The last name stands for a locale the host cannot
  // load, which must behave like C.
  for (const char* name : {"C", "POSIX", "zz_ZZ.UTF-8"}) {
    setenv("LC_ALL", name, 1);
    // Has to come after setenv and before the read, since the previous round's read already used
    // up the one seeding.
    zt::kernel::ForgetIntlSeeding();
    EXPECT_EQ(Intl("sLongDate"), "(none)") << name;
    EXPECT_FALSE(std::filesystem::exists(WinIni())) << name;
    char system[80];
    GetHostIntlFormat("sLongDate", system, sizeof system);
    EXPECT_STREQ(system, "dddd, MMMM dd, yyyy") << name;  // the US default
    EXPECT_EQ(GetHostIntlFormat("sCountry", system, sizeof system), 0);
  }
  // The environment outlasts the test, so the name of the missing locale is not left behind for
  // later ones.
  setenv("LC_ALL", "C", 1);
}

}  // namespace

namespace {

TEST(HostClock, TheZoneIsNamedWithItsOffset) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string kept = old ? old : "";
  setenv("TZ", ":Europe/Berlin", 1);
  // Makes the C library take up the changed TZ.
  tzset();
  char text[80];
  GetHostTimeZoneText(text, sizeof text);
  const std::string zone = text;
  // "CE" begins both CET and CEST, and either offset is accepted, so the test passes in winter and
  // summer.
  EXPECT_EQ(zone.rfind("Europe/Berlin, CE", 0), 0u) << zone;
  EXPECT_TRUE(zone.find("UTC+01:00") != std::string::npos ||
              zone.find("UTC+02:00") != std::string::npos)
      << zone;
  char small[6];
  // Six bytes hold five characters and the NUL; the result is the length of the cut text.
  EXPECT_EQ(GetHostTimeZoneText(small, sizeof small), 5);
  // An unset TZ is restored by unsetting it, because an empty TZ means UTC and not the system's
  // zone.
  if (old) setenv("TZ", kept.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(HostClock, OnlyARealDateAndTimeSetsTheVirtualClock) {
  zt::UseVirtualClock({1996, 3, 5, 9, 5, 0, 2});
  EXPECT_TRUE(CanSetHostClock());
  // Each row breaks one rule: a year before 1980, 30 February, 29 February in a common year, month
  // 13, hour 24, minute 60. The hour is the fifth value here, whereas UseVirtualClock above takes
  // it fourth.
  const DOSDATETIME refused[] = {
      {1979, 12, 31, 0, 23, 0, 0}, {2024, 2, 30, 0, 12, 0, 0}, {2023, 2, 29, 0, 12, 0, 0},
      {2024, 13, 1, 0, 12, 0, 0},  {2024, 1, 1, 0, 24, 0, 0},  {2024, 1, 1, 0, 23, 60, 0},
  };
  // The unary plus promotes month and day to int, so a byte-sized field prints as a number and not
  // as a character.
  for (const DOSDATETIME& t : refused)
    EXPECT_FALSE(SetHostLocalTime(&t)) << t.year << "-" << +t.month << "-" << +t.day;
  EXPECT_FALSE(SetHostLocalTime(nullptr));
  const DOSDATETIME leapDay{2024, 2, 29, 0, 18, 30, 15};
  EXPECT_TRUE(SetHostLocalTime(&leapDay));
  DOSDATETIME now{};
  DosGetDateTime(&now);
  EXPECT_EQ(now.year, 2024);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 29);
  EXPECT_EQ(now.hour, 18);
  EXPECT_EQ(now.minute, 30);
  // The virtual clock is process-wide and would otherwise stay on for later tests.
  zt::UseSystemClock();
}

}  // namespace
