// iCalendar export and import: the round trip, calendars as other programs
// write them, and damaged files.
#include "data/icalendar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "data/daynumber.h"
#include "data/reminders.h"
#include "data_fixture.h"

namespace {

// Import is given this moment as the present. It decides which occurrence of a repeating event
// comes next, so the expected dates depend on it.
const WORD kToday = DayNumberFromDate(2027, 3, 10);
constexpr WORD kNow = 10 * 60;

class ICalendarTest : public TempDriveTest {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    // UTC and zoned times become local times by the host's rules: fix them.
    const char* zone = std::getenv("TZ");
    // Copied, because the setenv() below may invalidate the pointer that getenv() returned.
    savedZone_ = zone ? zone : "";
    // Tells an unset TZ from an empty one, which the saved string alone cannot do. TearDown()
    // needs this to put the environment back exactly.
    hadZone_ = zone != nullptr;
    setenv("TZ", "UTC", 1);
    // Makes the C library take over the new TZ. Every change of the variable in these tests is
    // followed by this call.
    tzset();
  }
  void TearDown() override {
    if (hadZone_) setenv("TZ", savedZone_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    TempDriveTest::TearDown();
  }
  // Appends an entry and returns a reference to it, so that a test can set further fields. There
  // is no check against MaxReminders.
  ReminderRecord& Add(WORD day, WORD minute, const char* text) {
    ReminderRecord& r = reminderTable[reminderCount++];
    // Clears the bytes behind the texts too. The round trip compares whole records with memcmp, so
    // leftovers from an earlier entry would count as differences.
    r = ReminderRecord{};
    r.date = day;
    r.time = minute;
    std::strcpy(r.text, text);
    return r;
  }
  ImportReport Import(const std::string& text) { return CalendarToReminders(text, kToday, kNow); }

 private:
  std::string savedZone_;
  bool hadZone_ = false;
};

std::string Calendar(const std::string& body) {
  return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Hand written//EN\r\n" + body +
         "END:VCALENDAR\r\n";
}

TEST_F(ICalendarTest, ExportThenImportGivesTheSameReminders) {
  // Every frequency with every flag combination, texts beyond ASCII.
  for (BYTE frequency = Once; frequency <= LastFrequency; ++frequency)
    for (BYTE flags = 0; flags <= KeptFlagsMask >> 1; ++flags) {
      // Eight days per frequency give each combination a date of its own. The text holds a Latin-1
      // byte, which has to become UTF-8 in the calendar, and the semicolon, comma and backslash
      // that iCalendar escapes.
      ReminderRecord& r =
          Add(static_cast<WORD>(kToday + frequency * 8 + flags),
              static_cast<WORD>(frequency * 97 + flags), "Caf\xe9 \"quoted\"; a,b\\c");
      r.frequency = frequency;
      r.flags = static_cast<BYTE>(flags & 0x07);
      r.duration = static_cast<WORD>(flags * 45);
      if (flags & 1) std::strcpy(r.location, "Z\xfcrich, Bahnhof");
    }
  // A weekday reminder must start on a weekday to stay one.
  for (int i = 0; i < reminderCount; ++i)
    while (reminderTable[i].frequency == MonFri && (DayOfWeek(reminderTable[i].date) % 6) == 0)
      ++reminderTable[i].date;
  const int count = reminderCount;
  // Import refills the table, so each zone and warning starts again from this copy.
  std::vector<ReminderRecord> before(reminderTable, reminderTable + count);
  // In UTC, in named zones with their VTIMEZONE, and under POSIX rules
  // (floating times).
  for (const char* zone : {"UTC", "Europe/Berlin", "America/New_York", "EST5EDT,M3.2.0,M11.1.0"})
    for (int warning : {0, 15}) {
      SCOPED_TRACE(std::string(zone) + " " + std::to_string(warning));
      setenv("TZ", zone, 1);
      tzset();
      std::memcpy(reminderTable, before.data(), count * sizeof(ReminderRecord));
      reminderCount = count;
      // The warning time varies between 0 and 15, and the early warning flags must come back in
      // both cases.
      const std::string text = RemindersToCalendar(warning);
      EXPECT_EQ(RemindersToCalendar(warning), text) << "UIDs and all stay the same";
      // Empties the table so that the import fills it from the first entry, in the same order as
      // the copy.
      reminderCount = 0;
      const ImportReport report = Import(text);
      ASSERT_EQ(report.error, "");
      EXPECT_EQ(report.added, count);
      // Our own export must never need a loss on the way back: nothing simplified, cut or left
      // out.
      EXPECT_EQ(report.simplified + report.cut + report.skipped, 0);
      ASSERT_EQ(reminderCount, count);
      // Compares every byte of the records, so a field that is added later is covered without a
      // change here.
      EXPECT_EQ(std::memcmp(before.data(), reminderTable, count * sizeof(ReminderRecord)), 0);
    }
}

// A reminder holds a local time without a zone, so the same entry is 14:30 in each zone it is
// exported under. Only a zone known by name brings its rules along. Under a POSIX rule the time is
// written as floating, and the \r in the expected text makes sure that no Z follows.
TEST_F(ICalendarTest, ExportNamesTheHostZoneSoOtherZonesReadTheRightMoment) {
  Add(DayNumberFromDate(2027, 1, 15), 14 * 60 + 30, "Call");
  struct Case {
    const char* zone;
    const char* start;  // the DTSTART line as written
    bool carriesRules;  // a VTIMEZONE in the file
  } cases[] = {
      {"UTC", "DTSTART:20270115T143000Z", false},
      {"Europe/Berlin",
       "DTSTART;TZID=/freeassociation.sourceforge.net/Europe/Berlin:20270115T143000", true},
      {"EST5EDT,M3.2.0,M11.1.0", "DTSTART:20270115T143000\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    setenv("TZ", c.zone, 1);
    tzset();
    std::string text = RemindersToCalendar(0);
    // iCalendar folds long lines with a line break and a space. Joining them again lets the long
    // TZID line be found in one piece.
    for (size_t fold; (fold = text.find("\r\n ")) != std::string::npos;) text.erase(fold, 3);
    EXPECT_NE(text.find(c.start), std::string::npos) << text;
    EXPECT_EQ(text.find("BEGIN:VTIMEZONE") != std::string::npos, c.carriesRules);
  }
  // Written in Berlin at 14:30, read in New York: 8:30 there.
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  const std::string text = RemindersToCalendar(0);
  reminderCount = 0;
  // In January Berlin is one hour ahead of UTC and New York five behind, so 14:30 there is 13:30
  // UTC and 8:30 here.
  setenv("TZ", "America/New_York", 1);
  tzset();
  ASSERT_EQ(Import(text).error, "");
  ASSERT_EQ(reminderCount, 1);
  EXPECT_EQ(reminderTable[0].date, DayNumberFromDate(2027, 1, 15));
  EXPECT_EQ(reminderTable[0].time, 8 * 60 + 30);
}

TEST_F(ICalendarTest, CalendarsAsOtherProgramsWriteThem) {
  // TZ is UTC, so a floating or UTC time is kept as written, and only the zoned 12:00 at +0200
  // moves, to 10:00.
  const std::string text = Calendar(
      "BEGIN:VTIMEZONE\r\nTZID:Fixed-Plus-Two\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
      "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0200\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
      // Floating time, with DTEND.
      "BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270401T083000\r\n"
      "DTEND:20270401T093000\r\nSUMMARY:Floating\r\nEND:VEVENT\r\n"
      // UTC time.
      "BEGIN:VEVENT\r\nUID:2\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270402T220000Z\r\n"
      "SUMMARY:In UTC\r\nLOCATION:Online\r\nEND:VEVENT\r\n"
      // A zoned time, two hours ahead of UTC.
      "BEGIN:VEVENT\r\nUID:3\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;TZID=Fixed-Plus-Two:"
      "20270403T120000\r\n"
      "SUMMARY:Zoned\r\nEND:VEVENT\r\n"
      // An all-day yearly event.
      "BEGIN:VEVENT\r\nUID:4\r\nDTSTAMP:20270101T000000Z\r\nDTSTART;VALUE=DATE:20270404\r\n"
      "DTEND;VALUE=DATE:20270405\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Birthday\r\nEND:VEVENT\r\n"
      // Weekly with exceptions: the next occurrence not excluded.
      "BEGIN:VEVENT\r\nUID:5\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270301T180000\r\n"
      "RRULE:FREQ=WEEKLY;BYDAY=MO\r\nEXDATE:20270315T180000\r\nSUMMARY:Choir\r\nEND:VEVENT\r\n"
      // Every second day: no kind of ours.
      "BEGIN:VEVENT\r\nUID:6\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270309T070000\r\n"
      "RRULE:FREQ=DAILY;INTERVAL=2\r\nSUMMARY:Run\r\nEND:VEVENT\r\n"
      // A to-do with a start, and one without.
      "BEGIN:VTODO\r\nUID:7\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270405T100000\r\n"
      "SUMMARY:Taxes\r\nBEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:PT0S\r\nEND:VALARM\r\nEND:VTODO\r\n"
      "BEGIN:VTODO\r\nUID:8\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:Someday\r\nEND:VTODO\r\n");
  const ImportReport report = Import(text);
  ASSERT_EQ(report.error, "");
  EXPECT_EQ(report.added, 7);
  // The choir and the run are reduced to a single occurrence. The exception and the interval of
  // two days cannot be expressed by a frequency.
  EXPECT_EQ(report.simplified, 2);
  // The to-do without a start has no moment to remind at. It is skipped without an error, and the
  // others are still added.
  EXPECT_EQ(report.skipped, 1);
  struct Expected {
    int year, month, day, minute, duration;
    BYTE frequency;
    const char* text;
  };
  // The choir falls on Mondays. From 10 March the next is the 15th, which is excluded, so the 22nd
  // is taken. The run goes by the 9th and the 11th, so the 11th is next. The all-day birthday
  // starts at minute 0 and has duration 0 although it has a DTEND.
  const Expected expected[] = {
      {2027, 4, 1, 8 * 60 + 30, 60, Once, "Floating"}, {2027, 4, 2, 22 * 60, 0, Once, "In UTC"},
      {2027, 4, 3, 10 * 60, 0, Once, "Zoned"},         {2027, 4, 4, 0, 0, Yearly, "Birthday"},
      {2027, 3, 22, 18 * 60, 0, Once, "Choir"},        {2027, 3, 11, 7 * 60, 0, Once, "Run"},
      {2027, 4, 5, 10 * 60, 0, Once, "Taxes"},
  };
  ASSERT_EQ(reminderCount, 7);
  for (int i = 0; i < 7; ++i) {
    const Expected& e = expected[i];
    SCOPED_TRACE(e.text);
    EXPECT_EQ(reminderTable[i].date, DayNumberFromDate(e.year, e.month, e.day));
    EXPECT_EQ(reminderTable[i].time, e.minute);
    EXPECT_EQ(reminderTable[i].duration, e.duration);
    EXPECT_EQ(reminderTable[i].frequency, e.frequency);
    EXPECT_STREQ(reminderTable[i].text, e.text);
  }
  EXPECT_STREQ(reminderTable[1].location, "Online");
  // The audio alarm at the start of the to-do, trigger PT0S, becomes the alarm flag.
  EXPECT_EQ(reminderTable[6].flags, SoundAlarm);
}

// The count is of texts, not of events: one event with both texts too long gives 2. The SUMMARY
// line is also far beyond the 75 octets at which iCalendar lines are normally folded, and is still
// read.
TEST_F(ICalendarTest, LongTextsAreCutAndCounted) {
  const std::string text(400, 'x'), place(90, 'p');
  const ImportReport report = Import(Calendar(
      "BEGIN:VEVENT\r\nUID:1\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270401T083000\r\nSUMMARY:" +
      text + "\r\nLOCATION:" + place + "\r\nEND:VEVENT\r\n"));
  ASSERT_EQ(report.error, "");
  EXPECT_EQ(report.cut, 2);
  EXPECT_EQ(std::strlen(reminderTable[0].text), 255u);
  EXPECT_EQ(std::strlen(reminderTable[0].location), 77u);
}

// The events differ only in their UID, which keeps them separate events.
std::string Events(int count) {
  std::string body;
  for (int i = 0; i < count; ++i)
    body +=
        "BEGIN:VEVENT\r\nUID:" + std::to_string(i) +
        "\r\nDTSTAMP:20270101T000000Z\r\nDTSTART:20270401T083000\r\nSUMMARY:E\r\nEND:VEVENT\r\n";
  return Calendar(body);
}

// Import is all or nothing. The entry added first shows that a failure neither adds a part of the
// file nor clears what was there.
TEST_F(ICalendarTest, DamagedOrTooLargeFilesAddNothing) {
  Add(kToday, 0, "Kept");
  const std::string good = Events(3);
  std::string utf16;
  // Puts a zero byte behind each character, which is the UTF-16 little-endian form of this ASCII
  // text.
  for (char c : good) utf16 += std::string{c, '\0'};
  struct Case {
    const char* name;
    std::string text;
  };
  // The truncated file still holds one whole event, as the cut falls inside the second, and even
  // that one must not be added. The last case has as many events as the table has places, one of
  // which is already taken.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() / 2)},
      {"UTF-16", utf16},
      {"no calendar", "BEGIN:VEVENT\r\nDTSTART:20270401T083000\r\nEND:VEVENT\r\n"},
      {"bad start",
       Calendar("BEGIN:VEVENT\r\nUID:1\r\nDTSTART:tomorrow\r\nSUMMARY:x\r\nEND:VEVENT\r\n")},
      {"not UTF-8",
       Calendar(
           "BEGIN:VEVENT\r\nUID:1\r\nDTSTART:20270401T083000\r\nSUMMARY:\xe9\r\nEND:VEVENT\r\n")},
      {"10,000 events", Events(10000)},
      {"one more than fits", Events(MaxReminders)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(Import(c.text).error, "");
    ASSERT_EQ(reminderCount, 1);
    EXPECT_STREQ(reminderTable[0].text, "Kept");
  }
  // The counterpart to the last case: one event fewer fills the table exactly and is accepted.
  EXPECT_EQ(Import(Events(MaxReminders - 1)).added, MaxReminders - 1);
}

}  // namespace
