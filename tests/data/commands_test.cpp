// The reminder commands on the reminder file: /add, /list, /delete, /?.
#include "data/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/daynumber.h"
#include "data/reminder_file.h"
#include "data/reminders.h"
#include "data_fixture.h"

namespace {

// Relative dates in the command lines count from this fixed Wednesday, so "tomorrow" is 11 March
// 2027 whatever day the tests run.
const WORD kToday = DayNumberFromDate(2027, 3, 10);
constexpr WORD kNow = 10 * 60;

// Each command passes through the file on the temporary drive, so a result seen by a later command
// proves that the earlier one was saved. After a run the global table still holds what that last
// command loaded or changed, and the tests read it directly.
class CommandsTest : public TempDriveTest {
 protected:
  // Runs one command line as the program would with no copy running: the
  // file loaded afresh each time.
  CommandResult Run(const char* line) {
    // Without this the records of the previous command would still be in memory and could hide a
    // save that failed.
    ResetReminders();
    const std::vector<std::string> words = SplitCommandLine(line);
    EXPECT_TRUE(IsReminderCommand(words)) << line;
    // Results up to DOSERR_FILE_NOT_FOUND are accepted because the first /add of a test runs
    // before any file exists. A higher result ends the run with a default CommandResult, and the
    // command is not carried out.
    if (!AllocateReminderTable() || LoadReminders() > DOSERR_FILE_NOT_FOUND) return {};
    return RunReminderCommand(words, kToday, kNow);
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on with
  // its next line.
  void RunOk(const char* line) {
    const CommandResult r = Run(line);
    ASSERT_EQ(r.status, 0) << line << ": " << r.error;
    EXPECT_EQ(r.error, "");
  }
  // The reminders the file holds, as /list /tsv shows them.
  std::string Listed() { return Run("/list /tsv").output; }
};

// The second line also covers the dash form, a command word in capitals, and a date before kToday,
// which is accepted. 1h30m is stored as 90 minutes.
TEST_F(CommandsTest, AddWritesEveryFieldToTheFile) {
  RunOk("/add tomorrow 9:00 Call the bank /alarm");
  RunOk("-ADD 2027-03-09 14:30 Dentist /at Surgery /for 1h30m /repeat weekdays /warn /flash");
  // The file is the bare records with nothing before or after them, so its size is a multiple of
  // the record size.
  EXPECT_EQ(ReadHostFile("ZENTRAVE.DAT").size(), 2 * sizeof(ReminderRecord));
  ASSERT_EQ(reminderCount, 2);
  // The table keeps the order of adding: the dentist on 9 March stands behind the bank on 11
  // March.
  const ReminderRecord& dentist = reminderTable[1];
  EXPECT_EQ(dentist.date, DayNumberFromDate(2027, 3, 9));
  EXPECT_EQ(dentist.time, 14 * 60 + 30);
  EXPECT_EQ(dentist.duration, 90);
  EXPECT_EQ(dentist.frequency, MonFri);
  EXPECT_EQ(dentist.flags, SoundEarlyWarning | FlashEarlyWarning);
  EXPECT_STREQ(dentist.location, "Surgery");
  EXPECT_STREQ(dentist.text, "Dentist");
  EXPECT_EQ(reminderTable[0].flags, SoundAlarm);
  EXPECT_STREQ(reminderTable[0].text, "Call the bank");
}

// The reminders are added in the order April, Evening, Morning, so a list in table order would
// fail. The numbers are places in the sorted list, and they close up after a deletion: April goes
// from 3 to 2.
TEST_F(CommandsTest, ListIsInDateAndTimeOrderAndDeleteTakesItsNumbers) {
  RunOk("/add 2027-04-01 9:00 April");
  RunOk("/add 2027-03-20 18:00 Evening /repeat monthly");
  RunOk("/add 2027-03-20 8:00 Morning /for 15");
  EXPECT_EQ(Listed(),
            "1\t2027-03-20\t08:00\t15\tonce\t\tMorning\n"
            "2\t2027-03-20\t18:00\t0\tmonthly\t\tEvening\n"
            "3\t2027-04-01\t09:00\t0\tonce\t\tApril\n");
  // A filtered list keeps the numbers of the full one, so April is still 3 here and that number
  // can be given to /delete.
  EXPECT_EQ(Run("/list /tsv /from 2027-03-21").output, "3\t2027-04-01\t09:00\t0\tonce\t\tApril\n");
  EXPECT_EQ(Run("/list /tsv /to 2027-03-19").output, "");
  RunOk("/delete 2");
  EXPECT_EQ(Listed(),
            "1\t2027-03-20\t08:00\t15\tonce\t\tMorning\n"
            "2\t2027-04-01\t09:00\t0\tonce\t\tApril\n");
  // Without /tsv the time and date follow the international settings. The expected text relies on
  // the defaults, am/pm and d/M/yy, which apply because the fixture's drive has no WIN.INI.
  EXPECT_NE(Run("/list").output.find("1  8:00am 20/3/27  Morning\n"), std::string::npos);
}

// Too long a text is no error: the command succeeds and stores the first 255 characters of the
// text and the first 77 of the location.
TEST_F(CommandsTest, TextsAreCutToTheirFields) {
  const std::string text(300, 't');
  const std::string location(100, 'l');
  const std::string line = "/add today 11:00 " + text + " /at " + location;
  RunOk(line.c_str());
  EXPECT_EQ(std::string(reminderTable[0].text), text.substr(0, 255));
  EXPECT_EQ(std::string(reminderTable[0].location), location.substr(0, 77));
}

// Status 2 stands for a command line that cannot be understood. Status 1 stands for one that names
// something that is not there, and "/delete one" counts as that too.
TEST_F(CommandsTest, FailuresChangeNothingAndSayWhyOnOneLine) {
  RunOk("/add today 11:00 Keep");
  const std::string before = ReadHostFile("ZENTRAVE.DAT");
  struct Case {
    const char* line;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"/add", 2, "/add needs WHEN and TEXT"},
      {"/add someday Text", 2, "bad date or time: someday"},
      {"/add today 11:00", 2, "/add needs a reminder text"},
      {"/add today 11:00 Text /repeat hourly", 2, "bad repetition: hourly"},
      {"/add today 11:00 Text /for 25h", 2, "bad duration: 25h"},
      {"/add today 11:00 Text /for", 2, "unknown or incomplete switch: /for"},
      {"/add today 11:00 Text /loud", 2, "unknown or incomplete switch: /loud"},
      {"/list /from never", 2, "bad date: never"},
      {"/delete 2", 1, "no such reminder: 2"},
      {"/delete 0", 1, "no such reminder: 0"},
      {"/delete one", 1, "no such reminder: one"},
      {"/delete", 2, "/delete needs the number /list shows"},
  };
  for (const Case& c : cases) {
    const CommandResult r = Run(c.line);
    EXPECT_EQ(r.status, c.status) << c.line;
    EXPECT_EQ(r.error, std::string("ZENTRAVE: ") + c.message + "\n") << c.line;
    EXPECT_EQ(r.output, "") << c.line;
  }
  // One comparison after the loop is enough: a change made by any of the cases would still show in
  // the bytes.
  EXPECT_EQ(ReadHostFile("ZENTRAVE.DAT"), before);
}

// A hundred reminders alike in date and text are all kept, so duplicates are not merged. The 101st
// is refused with status 1 and the file keeps its hundred records.
TEST_F(CommandsTest, TheTableHoldsAtMostAHundred) {
  for (int i = 0; i < MaxReminders; ++i) RunOk("/add +1d Many");
  const CommandResult r = Run("/add +1d One too many");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.error, "ZENTRAVE: the table is full (100 reminders)\n");
  EXPECT_EQ(ReadHostFile("ZENTRAVE.DAT").size(), MaxReminders * sizeof(ReminderRecord));
}

TEST_F(CommandsTest, TheFileIsNotTouchedWhenItIsDamagedOrCannotBeSaved) {
  // Three bytes beyond one record make a size that no whole number of records can have.
  WriteHostFile("ZENTRAVE.DAT", std::string(sizeof(ReminderRecord) + 3, '\x01'));
  ResetReminders();
  // RunReminderCommandOnFile loads the file itself. Run() would return at its own failed load and
  // never reach the message.
  CommandResult r = RunReminderCommandOnFile(SplitCommandLine("/add today 11:00 X"));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.error, "ZENTRAVE: the reminder file is damaged\n");
  EXPECT_EQ(ReadHostFile("ZENTRAVE.DAT").size(), sizeof(ReminderRecord) + 3);

  // The directory does not exist on the temporary drive. The next test gets its usual path back
  // from SetUp.
  std::snprintf(reminderFilePath, sizeof reminderFilePath, "C:\\NO\\SUCH\\DIR\\ZENTRAVE.DAT");
  ResetReminders();
  r = RunReminderCommandOnFile(SplitCommandLine("/add today 11:00 X"));
  EXPECT_EQ(r.status, 1);
  // rfind with position 0 matches only at the start of the string. The prefix stops before the
  // verb, so a failure to read and a failure to write both pass.
  EXPECT_EQ(r.error.rfind("ZENTRAVE: the reminder file could not be ", 0), 0u) << r.error;
}

// Import adds to what is there and does not look for duplicates, so bringing back the exported
// reminder gives it twice.
TEST_F(CommandsTest, ExportAndImportGoThroughFiles) {
  RunOk("/add 2027-03-20 8:00 Morning /repeat daily /alarm");
  CommandResult r = Run("/export C:\\OUT.ICS");
  EXPECT_EQ(r.output, "1 reminders exported\n");
  EXPECT_NE(ReadHostFile("OUT.ICS").find("RRULE:FREQ=DAILY"), std::string::npos);
  r = Run("/import C:\\OUT.ICS");
  EXPECT_EQ(r.output, "1 reminders imported\n");
  EXPECT_EQ(Listed(),
            "1\t2027-03-20\t08:00\t0\tdaily\t\tMorning\n"
            "2\t2027-03-20\t08:00\t0\tdaily\t\tMorning\n");
  r = Run("/import C:\\MISSING.ICS");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.error, "ZENTRAVE: cannot read C:\\MISSING.ICS\n");
  // Only commands that can alter the reminders count, and the case of the word does not matter.
  // Export writes a file but leaves the reminders alone.
  EXPECT_TRUE(ChangesReminders(SplitCommandLine("/IMPORT a")));
  EXPECT_FALSE(ChangesReminders(SplitCommandLine("/export a")));
  EXPECT_FALSE(ChangesReminders(SplitCommandLine("/list")));
}

TEST_F(CommandsTest, CommandWordsAndUsage) {
  struct Case {
    const char* line;
    BOOL command;
  };
  // A command is one slash or dash and a known word in any case. "--add", a bare "add" and
  // "/install" are not commands, and neither is an empty line. Quotes are gone before the word is
  // looked at, so a quoted "/add" counts.
  const Case cases[] = {{"/add x", TRUE},    {"-List", TRUE},  {"/DELETE 1", TRUE},
                        {"/?", TRUE},        {"", FALSE},      {"add x", FALSE},
                        {"/install", FALSE}, {"--add", FALSE}, {"\"/add\" x", TRUE}};
  for (const Case& c : cases)
    EXPECT_EQ(IsReminderCommand(SplitCommandLine(c.line)), c.command) << c.line;
  const CommandResult usage = RunReminderCommandOnFile(SplitCommandLine("-?"));
  EXPECT_EQ(usage.status, 0);
  EXPECT_EQ(usage.output.rfind("Usage: ZENTRAVE", 0), 0u);
  // Two spaces make no empty word, and quotes in the middle of a word join what they enclose to
  // it: d"e f" is the one word "de f".
  EXPECT_EQ(SplitCommandLine("a \"b c\"  d\"e f\""),
            (std::vector<std::string>{"a", "b c", "de f"}));
}

}  // namespace
