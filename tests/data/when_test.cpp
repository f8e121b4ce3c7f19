// The WHEN parser as tables over several [intl] settings.
#include "data/when.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/datetext.h"
#include "data/daynumber.h"
#include "data_fixture.h"

namespace {

// Feeds text to ParseWhen and checks the day number and minute of day it returns against a fixed
// present, 10 March 2027 at 10:00, so that relative forms have one right answer. Tables of
// accepted and refused text go through the helpers Expect and ExpectRefused. UseIntl first writes
// the date and time settings straight into the program's globals; the last test supplies them
// through the profile instead.
const WORD kToday = DayNumberFromDate(2027, 3, 10);
constexpr WORD kNow = 10 * 60;

struct Intl {
  const char* longDate;
  const char* separator;
  const char* morning;
  const char* afternoon;
};

// Setting intlLoaded makes the parser take these strings as already read, so the profile does not
// replace them.
void UseIntl(const Intl& intl) {
  std::strcpy(sLongDate, intl.longDate);
  std::strcpy(sTime, intl.separator);
  std::strcpy(s1159, intl.morning);
  std::strcpy(s2359, intl.afternoon);
  intlLoaded = TRUE;
}

struct WhenCase {
  const char* text;
  int year, month, day, hour, minute;
};

class WhenTest : public TempDriveTest {
 protected:
  void Expect(const WhenCase& c) {
    WORD day = 0, minute = 0;
    ASSERT_TRUE(ParseWhen(c.text, kToday, kNow, &day, &minute)) << c.text;
    EXPECT_EQ(day, DayNumberFromDate(c.year, c.month, c.day)) << c.text;
    EXPECT_EQ(minute, c.hour * 60 + c.minute) << c.text;
  }
  void ExpectRefused(const char* text) {
    // The 7s are markers: a refused text must leave both outputs as the caller had them.
    WORD day = 7, minute = 7;
    EXPECT_FALSE(ParseWhen(text, kToday, kNow, &day, &minute)) << text;
    EXPECT_EQ(day, 7) << text;
    EXPECT_EQ(minute, 7) << text;
  }
};

// Forms that mean the same under every [intl] setting.
constexpr WhenCase kEverywhere[] = {
    {"2026-12-31 14:30", 2026, 12, 31, 14, 30},
    {"2026-12-31T14:30", 2026, 12, 31, 14, 30},
    {"2028-02-29 00:00", 2028, 2, 29, 0, 0},
    {"today 14:30", 2027, 3, 10, 14, 30},
    {"TODAY 23:59", 2027, 3, 10, 23, 59},
    {"tomorrow 9:00", 2027, 3, 11, 9, 0},
    {"Tomorrow 9:00pm", 2027, 3, 11, 21, 0},
    {"tomorrow 12am", 2027, 3, 11, 0, 0},
    {"tomorrow 12:15 pm", 2027, 3, 11, 12, 15},
    {"+45m", 2027, 3, 10, 10, 45},
    {"+2H", 2027, 3, 10, 12, 0},
    {"+840m", 2027, 3, 11, 0, 0},
    {"+3d", 2027, 3, 13, 10, 0},
    {"15:00", 2027, 3, 10, 15, 0},
    {"tomorrow", 2027, 3, 11, 10, 0},
    {"  2027-01-01   8:05  ", 2027, 1, 1, 8, 5},
};

// Besides malformed text the list holds values just past a limit: 9:60 and 24:00, 29 February in a
// common year, and 2159-06-06, which lies 65535 days after 1980-01-01, the largest number a WORD
// holds.
constexpr const char* kRefused[] = {
    "",           "yesterday 9:00", "2026-13-01 9:00", "2027-02-29 9:00", "2026-12-31 24:00",
    "today 9:60", "today 9",        "today 13pm",      "today 0am",       "+45",
    "+m",         "+45s",           "1979-12-31 9:00", "2159-06-06 0:00", "2026-12-31 14:30 x",
    "today 9:0",  "+9999999d",      "1/2/3/4 9:00",    "31/31/31 9:00",   "today 9::00",
};

TEST_F(WhenTest, FormsEveryUserReadsTheSame) {
  // The third setting has a dot as separator and no suffixes, yet "9:00pm" must still give 21:00
  // under it: the colon and the English suffixes work beside the user's own.
  const Intl settings[] = {
      {"d/M/yy", ":", "am", "pm"},
      {"M/d/yyyy", ":", "AM", "PM"},
      {"yyyy'-'MM'-'dd", ".", "", ""},
      {"dddd, d MMMM yyyy", ":", "vorm", "nachm"},
  };
  for (const Intl& intl : settings) {
    SCOPED_TRACE(intl.longDate);
    UseIntl(intl);
    for (const WhenCase& c : kEverywhere) Expect(c);
    for (const char* text : kRefused) ExpectRefused(text);
  }
}

TEST_F(WhenTest, TheUsersDateOrderSeparatorAndSuffixes) {
  struct Case {
    Intl intl;
    WhenCase when;
  };
  // The same 4/5/27 is 4 May or 5 April by the order in the format. Two-digit years turn over
  // between 79, read as 2079, and 80, read as 1980.
  const Case cases[] = {
      {{"d/M/yy", ":", "am", "pm"}, {"4/5/27 9:00", 2027, 5, 4, 9, 0}},
      {{"M/d/yy", ":", "am", "pm"}, {"4/5/27 9:00", 2027, 4, 5, 9, 0}},
      {{"yy/MM/dd", ":", "am", "pm"}, {"27/04/05 9:00", 2027, 4, 5, 9, 0}},
      {{"d.M.yyyy", ".", "", ""}, {"24.12.2027 18.30", 2027, 12, 24, 18, 30}},
      {{"d.M.yyyy", ".", "", ""}, {"24.12.2027 18:30", 2027, 12, 24, 18, 30}},
      {{"d/M/yy", ":", "vorm", "nachm"}, {"1/1/80 2:30 nachm", 1980, 1, 1, 14, 30}},
      {{"d/M/yy", ":", "vorm", "nachm"}, {"1/1/79 12:00vorm", 2079, 1, 1, 0, 0}},
      {{"dddd d MMMM", ":", "am", "pm"}, {"10/3/27", 2027, 3, 10, 10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intl.longDate);
    UseIntl(c.intl);
    Expect(c.when);
  }
}

TEST_F(WhenTest, TheUsersFormatsRefuseWhatDoesNotFit) {
  UseIntl({"M/d/yy", ":", "am", "pm"});
  for (const char* text : {"13/1/27 9:00", "2/30/27 9:00", "2/3/7 9:00", "2/3/207 9:00"})
    ExpectRefused(text);
}

TEST_F(WhenTest, ReadsTheFormatsFromTheProfile) {
  // UseIntl is left out, as it would bypass the profile. With h as the separator, 7h05 is 7 * 60 +
  // 5 = 425 minutes.
  WriteWinIni("[intl]\nsLongDate=yyyy/MM/dd\nsTime=h\n");
  Expect({"2027/06/01 7h05", 2027, 6, 1, 7, 5});
}

}  // namespace
