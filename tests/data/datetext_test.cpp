/*
 * Checks the routines that turn dates, times, hour labels, durations and numbers into text, mostly
 * by tables of input and expected text. The formats are program-wide variables, which UseIntl()
 * sets directly while the fixture starts each test from the defaults in Intl. The tests of loading
 * clear intlLoaded instead, so that the next formatting call reads WIN.INI from the temporary
 * drive. The text of the last date is cached, so several tests also check when that cache is
 * filled, replaced or dropped.
 */
#include "data/datetext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/date_picture.h"
#include "data/daynumber.h"
#include "data/settings.h"
#include "data_fixture.h"

namespace {

// Day and month both have one digit, so a picture with a leading zero gives a different text from
// one without.
const WORD kTuesday5March1996 = DayNumberFromDate(1996, 3, 5);

// The international settings, set directly so that a case shows one rule.
struct Intl {
  const char* longDate = "d/M/yy";
  const char* separator = ":";
  const char* morning = "am";
  const char* afternoon = "pm";
  int clock24 = 0;
  // With 1 the hour is padded to two digits, so 9 becomes 09. The minutes have two digits either
  // way.
  int leadingZero = 0;
};

void UseIntl(const Intl& intl) {
  std::strcpy(sLongDate, intl.longDate);
  std::strcpy(sTime, intl.separator);
  std::strcpy(s1159, intl.morning);
  std::strcpy(s2359, intl.afternoon);
  iTime = intl.clock24;
  iTLZero = intl.leadingZero;
  // Marks the formats as loaded. Otherwise the first formatting call would read WIN.INI and
  // overwrite the values just set.
  intlLoaded = TRUE;
  // The cached text was made with the previous picture and would be returned again for the same
  // day.
  dateCacheValid = FALSE;
}

class DateTextTest : public TempDriveTest {
 protected:
  void SetUp() override {
    // The base class resets the settings, StartHour among them, so it has to run before the values
    // below are set.
    TempDriveTest::SetUp();
    UseIntl(Intl{});
    StartHour = 8;
  }
};

std::string DateText(WORD day) {
  // The text starts out empty because AppendDateText() adds to what is already there.
  char text[80] = "";
  AppendDateText(text, day);
  return text;
}

struct PictureCase {
  const char* picture;
  const char* text;
};

// The less obvious rules: "dddd" and "ddd" give the weekday only at the start, and "ddddd" is read
// as "dddd" and "d". Only exactly two y give a two-digit year. A quote right after a picture
// letter opens quoted text, but one after a space is copied, so the d of 'de' becomes 5. The space
// after a closing quote is dropped, as in "Date:5".
const PictureCase kPictures[] = {
    {"dddd', 'MMMM' 'dd', 'yyyy", "Tuesday, March 05, 1996"},
    {"dddd, MMMM dd, yyyy", "Tuesday, March 05, 1996"},
    {"ddd d MMM yy", "Tue 5 Mar 96"},
    {"dd/MM/yy", "05/03/96"},
    {"d/M/yy", "5/3/96"},
    {"ddddd", "Tuesday5"},
    {"'it''s' d", "it's5"},
    {"d' de 'MMMM", "5 de March"},
    {"d 'de' MMMM", "5 '5e' March"},
    {"'Date:' d", "Date:5"},
    {"d ddd", "5 5"},  // "ddd" away from the start is the day number
    {"yyy.y-yyyyy", "1996.1996-1996"},
    {"m D Y", "m D Y"},  // picture letters are case-sensitive
    {"'open", "open"},   // the end of the picture ends quoted text
    {"", ""},
};

TEST_F(DateTextTest, PicturesTable) {
  for (const PictureCase& c : kPictures) {
    Intl intl;
    intl.longDate = c.picture;
    UseIntl(intl);
    EXPECT_EQ(DateText(kTuesday5March1996), c.text) << "picture " << c.picture;
  }
}

TEST_F(DateTextTest, AppendsToTheCallersText) {
  char text[80] = "On ";
  AppendDateText(text, kTuesday5March1996);
  EXPECT_STREQ(text, "On 5/3/96");
}

struct TimeCase {
  Intl intl;
  int hour, minute;
  const char* text;
};

Intl TwentyFourHour() {
  Intl intl;
  intl.clock24 = 1;
  intl.leadingZero = 1;
  // The 24-hour clock adds the afternoon string at any hour, even 9 in the morning, so it must be
  // empty to get plain "09:05".
  intl.afternoon = "";
  return intl;
}

TEST_F(DateTextTest, TimesTable) {
  // Hour 24, the end of the day, is accepted: it reads 12:00am on the 12-hour clock and stays
  // 24:00 on the other. Hours 0 and 12 both show as 12 and differ only in the suffix.
  const TimeCase cases[] = {
      {Intl{}, 0, 0, "12:00am"},          {Intl{}, 0, 30, "12:30am"},
      {Intl{}, 9, 5, "9:05am"},           {Intl{}, 12, 0, "12:00pm"},
      {Intl{}, 13, 7, "1:07pm"},          {Intl{}, 24, 0, "12:00am"},
      {TwentyFourHour(), 9, 5, "09:05"},  {TwentyFourHour(), 13, 7, "13:07"},
      {TwentyFourHour(), 24, 0, "24:00"},
  };
  for (const TimeCase& c : cases) {
    UseIntl(c.intl);
    char text[32] = "";
    AppendTimeText(text, c.hour, c.minute);
    EXPECT_STREQ(text, c.text) << c.hour << ":" << c.minute;
  }
}

TEST_F(DateTextTest, HourLabels) {
  struct LabelCase {
    Intl intl;
    int startHour, hour;
    const char* text;
  };
  // The suffix goes to StartHour and to the hours shown as 12. The comparison is by the real hour:
  // 20 is shown as 8 but gets no suffix when StartHour is 8. On the 24-hour clock StartHour still
  // gets the space, followed by the empty suffix, which gives "08 ".
  const LabelCase cases[] = {
      {Intl{}, 8, 8, "8 am"},  // StartHour
      {Intl{}, 8, 9, "9"},
      {Intl{}, 8, 12, "12 pm"},
      {Intl{}, 8, 13, "1"},
      {Intl{}, 8, 20, "8"},  // shows as 8, but is not StartHour
      {Intl{}, 8, 0, "12 am"},
      {Intl{}, 13, 13, "1 pm"},
      {Intl{}, 13, 1, "1"},
      {Intl{}, 0, 0, "12 am"},
      {TwentyFourHour(), 8, 8, "08 "},
      {TwentyFourHour(), 8, 20, "20"},
      {TwentyFourHour(), 13, 13, "13 "},
      {TwentyFourHour(), 13, 1, "01"},
  };
  for (const LabelCase& c : cases) {
    UseIntl(c.intl);
    StartHour = c.startHour;
    char text[32] = "";
    AppendHourLabel(text, c.hour);
    EXPECT_STREQ(text, c.text) << c.hour << " from " << c.startHour;
  }
}

// The labels a ruler draws, StartHour to EndHour - 1: only the first and
// noon's carry the suffix.
TEST_F(DateTextTest, OnlyTheFirstLabelOfTheSpanAndNoonCarryTheSuffix) {
  const struct {
    int startHour, endHour;
    std::vector<int> suffixed;
  } cases[] = {{8, 22, {8, 12}}, {13, 23, {13}}, {0, 24, {0, 12}}, {12, 13, {12}}};
  for (const auto& c : cases) {
    StartHour = c.startHour;
    std::vector<int> suffixed;
    // The end hour is not drawn, so the span 12 to 13 has the single label of noon.
    for (int hour = c.startHour; hour < c.endHour; ++hour) {
      char text[32] = "";
      AppendHourLabel(text, hour);
      // The number and the suffix are parted by a space, and no other label has one, so a space
      // marks the labels with a suffix.
      if (std::strchr(text, ' ')) suffixed.push_back(hour);
    }
    EXPECT_EQ(suffixed, c.suffixed) << c.startHour << " to " << c.endHour;
  }
}

// Each part ends in a space and parts that are zero are left out. The largest WORD, 65535, is 45
// days (64800 minutes) and 735 minutes more, which are 12h 15m.
TEST_F(DateTextTest, DurationsTable) {
  const struct {
    WORD minutes;
    const char* text;
  } cases[] = {{0, "none"},   {30, "30m "},     {60, "1h "},        {90, "1h 30m "},
               {1440, "1d "}, {1500, "1d 1h "}, {1439, "23h 59m "}, {65535, "45d 12h 15m "}};
  for (const auto& c : cases) {
    // The old text shows that FormatDuration() replaces the contents of the buffer, unlike the
    // Append routines.
    char text[32] = "old text";
    FormatDuration(c.minutes, text);
    EXPECT_STREQ(text, c.text) << c.minutes;
  }
}

// The entry is read although reminderCount is 0, so the index is checked against the size of the
// table and not against the count. The first index behind the table gives an empty text.
TEST_F(DateTextTest, ReminderWhen) {
  reminderTable[2].time = 13 * 60 + 7;
  reminderTable[2].date = kTuesday5March1996;
  char text[64] = "old text";
  FormatReminderWhen(2, text);
  EXPECT_STREQ(text, "1:07pm 5/3/96");
  FormatReminderWhen(MaxReminders, text);
  EXPECT_STREQ(text, "");
}

// A long picture with full names is cut at the date buffer, and every
// routine stops at the caller's buffer, leaving the bytes behind it alone.
TEST_F(DateTextTest, OverLongTextsAreCutAtTheirBuffers) {
  std::string picture = "dddd";
  for (int i = 0; i < 15; ++i) picture += " MMMM";  // 97 characters of text
  Intl intl;
  intl.longDate = picture.c_str();
  UseIntl(intl);
  char wide[200] = "";
  AppendDateText(wide, sizeof wide, kTuesday5March1996);
  // The buffer passed in has room for 200 bytes, so the cut of the 97 characters to 79 comes from
  // the date buffer inside.
  EXPECT_EQ(std::strlen(wide), 79u);
  EXPECT_EQ(std::string(wide).rfind("Tuesday March March", 0), 0u);

  char buffer[16];
  // The routines are told 8 bytes of a 16-byte buffer. The other 8 keep their X, and the loop at
  // the end finds any write beyond the limit.
  const size_t size = 8;
  std::memset(buffer, 'X', sizeof buffer);
  std::strcpy(buffer, "ab");
  AppendDateText(buffer, size, kTuesday5March1996);
  // Seven characters and the terminator fill the 8 bytes: "ab" and the first five letters of
  // "Tuesday".
  EXPECT_STREQ(buffer, "abTuesd");
  AppendTimeText(buffer, size, 13, 7);
  AppendHourLabel(buffer, size, 12);
  AppendNumber(12345, 0, buffer, size);
  FormatDuration(1439, buffer, 4);
  EXPECT_STREQ(buffer, "23h");
  std::strcpy(buffer, "1234567");  // full: nothing more fits
  AppendTimeText(buffer, size, 13, 7);
  EXPECT_STREQ(buffer, "1234567");
  for (size_t i = size; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], 'X') << i;
}

// The leading zero pads to two digits and no further, so 10 stays as it is. The smallest int is
// included because its positive counterpart does not fit in an int; it is written as a subtraction
// for the same reason.
TEST_F(DateTextTest, NumbersInDecimalWithTheirLeadingZero) {
  const struct {
    int value, leadingZero;
    const char* text;
  } cases[] = {{0, 0, "0"},
               {0, 1, "00"},
               {7, 1, "07"},
               {10, 1, "10"},
               {1996, 0, "1996"},
               {-5, 0, "-5"},
               {2147483647, 0, "2147483647"},
               {-2147483647 - 1, 0, "-2147483648"}};
  for (const auto& c : cases) {
    char text[32] = ">";
    AppendNumber(c.value, c.leadingZero, text);
    EXPECT_EQ(std::string(text), std::string(">") + c.text) << c.value;
  }
}

TEST_F(DateTextTest, FormatsComeFromWinIniWithDefaults) {
  intlLoaded = FALSE;
  // A value no default would give, to show that loading overwrites it even though there is no
  // WIN.INI yet.
  std::strcpy(sLongDate, "garbage");
  char text[80] = "";
  AppendTimeText(text, 13, 7);
  AppendDateText(text, kTuesday5March1996);
  EXPECT_STREQ(text, "1:07pm5/3/96");

  WriteWinIni("[intl]\nsLongDate=dd.MM.yyyy\nsTime=.\ns1159=AM\ns2359=PM\niTime=1\niTLZero=1\n");
  // The formats are read only while this is FALSE. The date cache is not cleared here, yet the
  // same day must come out in the new picture, so loading has to drop the cached text too.
  intlLoaded = FALSE;
  text[0] = '\0';
  AppendTimeText(text, 9, 5);
  AppendDateText(text, kTuesday5March1996);
  EXPECT_STREQ(text, "09.05PM05.03.1996");
}

// The reset leaves the formats as an empty WIN.INI gives them, not loaded,
// and the date cache empty.
TEST_F(DateTextTest, TheResetGivesTheFormatsOfAnEmptyWinIni) {
  WriteWinIni("[intl]\nsLongDate=dd.MM.yyyy\nsTime=.\ns1159=AM\ns2359=PM\niTime=1\niTLZero=1\n");
  intlLoaded = FALSE;
  char text[80] = "";
  AppendDateText(text, kTuesday5March1996);
  // Makes sure that there is a cached text for the reset to discard.
  ASSERT_TRUE(dateCacheValid);

  ResetIntlFormats();
  EXPECT_FALSE(intlLoaded);
  EXPECT_FALSE(dateCacheValid);
  // Copies of the values, since the load below writes to the same variables.
  const std::string reset[] = {
      sLongDate, sTime, s1159, s2359, std::to_string(iTime), std::to_string(iTLZero)};
  // Replaces the file written above, which LoadIntlFormats() would otherwise read again.
  WriteWinIni("");
  LoadIntlFormats();
  const std::string empty[] = {
      sLongDate, sTime, s1159, s2359, std::to_string(iTime), std::to_string(iTLZero)};
  for (size_t i = 0; i < std::size(reset); ++i) EXPECT_EQ(reset[i], empty[i]) << i;
}

TEST_F(DateTextTest, WinIniChangeReloadsOnlyForIntl) {
  WriteWinIni("[intl]\nsLongDate=d/M/yy\n");
  intlLoaded = FALSE;
  EXPECT_EQ(DateText(kTuesday5March1996), "5/3/96");
  WriteWinIni("[intl]\nsLongDate=yyyy-MM-dd\n");

  // The section name must match as a whole: neither the longer "intl2" nor the shorter "int"
  // counts, while "INTL" below does, as case is ignored.
  EXPECT_FALSE(IntlSettingsChanged("colors"));
  EXPECT_FALSE(IntlSettingsChanged("intl2"));
  EXPECT_FALSE(IntlSettingsChanged("int"));
  EXPECT_TRUE(intlLoaded);
  EXPECT_EQ(DateText(kTuesday5March1996), "5/3/96");  // cached formats kept

  EXPECT_TRUE(IntlSettingsChanged("INTL"));
  EXPECT_FALSE(intlLoaded);
  EXPECT_EQ(DateText(kTuesday5March1996), "1996-03-05");  // same day, new picture

  WriteWinIni("[intl]\nsLongDate=d MMM\n");
  // A null section name names no section in particular and is taken as a change of [intl] as well.
  EXPECT_TRUE(IntlSettingsChanged(nullptr));
  EXPECT_EQ(DateText(kTuesday5March1996), "5 Mar");
}

// The cache has room for one day, so the second date replaces the first. Asking for the first
// again must format it anew and not return 6/3/96.
TEST_F(DateTextTest, CacheHoldsTheLastDayOnly) {
  EXPECT_EQ(DateText(kTuesday5March1996), "5/3/96");
  EXPECT_TRUE(dateCacheValid);
  EXPECT_EQ(dateCacheDay, kTuesday5March1996);
  EXPECT_EQ(DateText(kTuesday5March1996 + 1), "6/3/96");
  EXPECT_EQ(dateCacheDay, kTuesday5March1996 + 1);
  EXPECT_EQ(DateText(kTuesday5March1996), "5/3/96");
}

}  // namespace
