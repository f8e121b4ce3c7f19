// The International applet's sample texts follow the same rules as the
// clock's own date and time texts.
#include <gtest/gtest.h>

#include "intl_values.h"

namespace {

// Checks AppendPictureDate and AppendIntlTime by text alone, without a window. Date and Time start
// from an empty buffer, because both functions append, and return the result as a string to
// compare.
std::string Date(const char* picture) {
  char text[120] = "";
  AppendPictureDate(text, sizeof text, picture, 1996, 3, 5, 2);  // Tuesday 5 March 1996
  return text;
}

TEST(IntlSample, DatePicturesGiveTheClocksDateText) {
  // A run of d stops at four letters, so "ddddd" is the weekday and then the day. A quote after a
  // blank is plain text: in "d 'de' MMMM" the inner d becomes 5.
  const std::pair<const char*, const char*> cases[] = {
      {"dddd', 'MMMM' 'dd', 'yyyy", "Tuesday, March 05, 1996"},
      {"dddd, MMMM dd, yyyy", "Tuesday, March 05, 1996"},
      {"ddd d MMM yy", "Tue 5 Mar 96"},
      {"dd/MM/yy", "05/03/96"},
      {"d/M/yy", "5/3/96"},
      {"dd.MM.yyyy", "05.03.1996"},
      {"ddddd", "Tuesday5"},
      {"'it''s' d", "it's5"},
      {"d' de 'MMMM", "5 de March"},
      {"d 'de' MMMM", "5 '5e' March"},
      {"'Date:' d", "Date:5"},
      {"'unterminated", "unterminated"},
      {"", ""},
  };
  for (const auto& [picture, text] : cases) EXPECT_EQ(Date(picture), text) << picture;
}

TEST(IntlSample, ALongTextIsCutToTheBuffer) {
  char text[8] = "";
  // Eight bytes hold the seven letters of "Tuesday" and the closing zero.
  AppendPictureDate(text, sizeof text, "dddd MMMM", 1996, 3, 5, 2);
  EXPECT_STREQ(text, "Tuesday");
}

// The default of -1 leaves the seconds out.
std::string Time(const IntlValues& v, int hour, int minute, int seconds = -1) {
  char text[40] = "";
  AppendIntlTime(text, sizeof text, &v, hour, minute, seconds);
  return text;
}

TEST(IntlSample, TimesFollowTheClocksRules) {
  IntlValues twelve;
  EXPECT_EQ(Time(twelve, 0, 0), "12:00am");
  EXPECT_EQ(Time(twelve, 9, 5), "9:05am");
  EXPECT_EQ(Time(twelve, 12, 0), "12:00pm");
  EXPECT_EQ(Time(twelve, 13, 7), "1:07pm");
  // Hour 24 reads as midnight on the 12-hour clock but stays 24 on the 24-hour one.
  EXPECT_EQ(Time(twelve, 24, 0), "12:00am");
  IntlValues day;
  day.iTime = 1;
  day.iTLZero = 1;
  day.s2359[0] = '\0';
  day.sTime[0] = '.';
  EXPECT_EQ(Time(day, 9, 5), "09.05");
  EXPECT_EQ(Time(day, 24, 0), "24.00");
  EXPECT_EQ(Time(day, 13, 7, 4), "13.07.04");
}

}  // namespace
