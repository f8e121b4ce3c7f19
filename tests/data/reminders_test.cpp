/*
 * Drives loading, saving, creating, deleting and path building for reminders against real files in
 * a temporary directory, checking the global table and the bytes on disk. WireSeams swaps the
 * user-interface calls for lambdas that log to the global calls and return its canned answers, so
 * a test sets an answer, runs an operation and then reads the log. FailedSaveTest starts from an
 * old file that differs from the table. Table, count and seams are globals, so the rows of a test
 * reset what they depend on.
 */
#include "data/reminder_file.h"
#include "data/reminders.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "data/settings.h"
#include "data_fixture.h"
#include "finishes_in_time.h"
#include "winapi/user.h"

namespace {

// The file is the table's records copied byte for byte, so the struct's size and offsets are the
// file format. The tests spell them out as numbers: 344 bytes in all, frequency at 6, flags at 7,
// location at 10 and text at 88.
constexpr size_t kRecordSize = sizeof(ReminderRecord);

// Every name in a host directory.
std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.insert(entry.path().filename().string());
  return names;
}

ReminderRecord MakeRecord(WORD date, WORD time, const char* text) {
  // Value-initialising zeroes the reserved bytes and the tails of both texts, so records can be
  // compared with memcmp or as file bytes. It also supplies the final NUL that strncpy leaves out
  // when text has 255 characters or more.
  ReminderRecord record{};
  record.date = date;
  record.time = time;
  record.frequency = Daily;
  record.flags = SoundAlarm;
  std::strncpy(record.text, text, sizeof record.text - 1);
  return record;
}

std::string Bytes(const std::vector<ReminderRecord>& records) {
  // This equals what a save writes as long as each record has a date and no flag above 0x0F.
  std::string bytes;
  for (const ReminderRecord& r : records)
    bytes.append(reinterpret_cast<const char*>(&r), kRecordSize);
  return bytes;
}

// What the seams were asked, and what they answer.
struct Calls {
  std::vector<UINT> beeps;
  std::vector<std::string> boxes;
  std::vector<UINT> boxTypes;
  std::vector<LPARAM> editorParams;
  std::vector<WORD> refreshedDays;
  int invalidations = 0;
  int boxAnswer = IDOK;
  int editorAnswer = IDOK;
  const char* editorText = "from the editor";
};
Calls calls;

void WireSeams() {
  // Log and answers start afresh here, so a test sets boxAnswer or editorAnswer after this call;
  // set before it, they would fall back to IDOK.
  calls = Calls{};
  dataSeams.messageBeep = [](UINT type) { calls.beeps.push_back(type); };
  dataSeams.messageBox = [](HWND, LPCSTR text, LPCSTR caption, UINT type) {
    EXPECT_STREQ(caption, "Zentraver");
    calls.boxes.push_back(text);
    calls.boxTypes.push_back(type);
    return calls.boxAnswer;
  };
  // The editor works on the table slot in place, with the slot's index in the low word of param.
  // Its text is already in the slot when IDCANCEL comes back, so the unchanged count is what keeps
  // it from being a reminder.
  dataSeams.reminderEditor = [](HWND, LPARAM param) {
    calls.editorParams.push_back(param);
    // The slot is not counted while the editor is open.
    EXPECT_EQ(reminderCount, LOWORD(param));
    std::strcpy(reminderTable[LOWORD(param)].text, calls.editorText);
    return calls.editorAnswer;
  };
  dataSeams.refreshCalendarDay = [](WORD day) { calls.refreshedDays.push_back(day); };
  dataSeams.invalidateWindow = [](HWND) { ++calls.invalidations; };
}

const char kSaveFailed[] =
    "Zentraver was unable to save your reminder details. Your disk may be full, or the reminder "
    "file may be read-only.";

class ReminderFileTest : public TempDriveTest {
 protected:
  void SetUp() override {
    TempDriveTest::SetUp();
    WireSeams();
  }
  void WriteDat(const std::string& bytes) const { WriteHostFile("ZENTRAVE.DAT", bytes); }
  std::string Dat() const { return ReadHostFile("ZENTRAVE.DAT"); }
  // Dates 6000, 6001 and so on are non-zero, so a save keeps the records, and they tell which ones
  // are left after a delete. Slots from count upwards keep their old contents.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      reminderTable[i] = MakeRecord(static_cast<WORD>(6000 + i), static_cast<WORD>(i), "r");
    }
    reminderCount = static_cast<WORD>(count);
  }
};

TEST_F(ReminderFileTest, LoadCountsWholeRecordsOnly) {
  // Sizes are rounded down to whole records and then capped at 100: 3 * 344 + 100 = 1132 bytes
  // give 3 reminders, and 120 full records give 100.
  const struct {
    size_t bytes;
    int count;
  } cases[] = {{0, 0}, {343, 0}, {344, 1}, {344 * 3 + 100, 3}, {344 * 120, 100}};
  for (const auto& c : cases) {
    std::vector<ReminderRecord> records;
    // Builds at least c.bytes of records for substr to cut down. For 343 bytes i takes 0 and 1, as
    // 344 < 687 but 688 is not, and the 688 bytes are trimmed to 343.
    for (size_t i = 0; i * kRecordSize < c.bytes + kRecordSize; ++i) {
      records.push_back(MakeRecord(static_cast<WORD>(7000 + i), 600, "x"));
    }
    WriteDat(Bytes(records).substr(0, c.bytes));
    reminderCount = 77;
    EXPECT_EQ(LoadReminders(), 0) << c.bytes;
    EXPECT_EQ(reminderCount, c.count) << c.bytes;
    if (c.count > 0) {
      EXPECT_EQ(reminderTable[c.count - 1].date, 7000 + c.count - 1);
    }
  }
}

// A record without a date is not a reminder: it never goes off and does
// not take a slot, wherever it stands in the file.
TEST_F(ReminderFileTest, RecordsWithoutADateAreDroppedAtLoad) {
  const ReminderRecord dateless = MakeRecord(0, 600, "dateless");
  const ReminderRecord first = MakeRecord(7000, 1, "first"), second = MakeRecord(7001, 2, "second");
  // The dateless record stands alone, first, in the middle and last. Kept records close up in file
  // order: in the third row "second" lands in slot 1, not 2.
  const struct {
    std::vector<ReminderRecord> file;
    std::vector<const char*> loaded;
  } cases[] = {
      {{dateless}, {}},
      {{dateless, first}, {"first"}},
      {{first, dateless, second}, {"first", "second"}},
      {{first, second, dateless}, {"first", "second"}},
  };
  for (const auto& c : cases) {
    WriteDat(Bytes(c.file));
    ASSERT_EQ(LoadReminders(), 0);
    ASSERT_EQ(reminderCount, c.loaded.size());
    for (size_t i = 0; i < c.loaded.size(); ++i) EXPECT_STREQ(reminderTable[i].text, c.loaded[i]);
    // The slot after the last one loaded holds nothing of a dropped record.
    EXPECT_EQ(reminderTable[reminderCount].date, 0);
    EXPECT_STREQ(reminderTable[reminderCount].text, "");
  }
}

TEST_F(ReminderFileTest, MissingFileGivesTheOpenErrorAndAnEmptyTable) {
  reminderCount = 5;
  EXPECT_EQ(LoadReminders(), DOSERR_FILE_NOT_FOUND);
  EXPECT_EQ(reminderCount, 0);
}

// A FIFO or a directory in the reminder file's place loads at once as an
// unreadable file: the open error and an empty table.
TEST_F(ReminderFileTest, WhatIsNoRegularFileLoadsAsUnreadable) {
  const struct {
    const char* what;
    int (*make)(const char* path);
  } cases[] = {{"FIFO", [](const char* path) { return mkfifo(path, 0666); }},
               {"directory", [](const char* path) { return mkdir(path, 0777); }}};
  for (const auto& c : cases) {
    const std::filesystem::path dat = HostPath("ZENTRAVE.DAT");
    // mkfifo and mkdir refuse a path that exists, so the first row's FIFO has to go before the
    // directory is made.
    std::filesystem::remove_all(dat);
    ASSERT_EQ(c.make(dat.c_str()), 0) << c.what;
    reminderCount = 5;
    // Opening a FIFO for reading normally waits for a writer, and none comes here; the child keeps
    // such a wait out of the test process. The count is checked inside the lambda because a
    // child's changes to globals do not reach its parent.
    const auto outcome = zt::test::RunInChild(
        [] { return LoadReminders() == DOSERR_ACCESS_DENIED && reminderCount == 0; });
    EXPECT_EQ(outcome, zt::test::ChildOutcome::Passed) << c.what;
  }
}

TEST_F(ReminderFileTest, HundredOfHundredAndTwentyAreSavedBack) {
  std::vector<ReminderRecord> records(120, MakeRecord(6000, 1, "x"));
  WriteDat(Bytes(records));
  ASSERT_EQ(LoadReminders(), 0);
  EXPECT_EQ(SaveReminders(FALSE), 0);
  EXPECT_EQ(Dat().size(), 100 * kRecordSize);
}

TEST_F(ReminderFileTest, LongTextsRoundTripAndRunTimeBitsStayInMemory) {
  ReminderRecord record = MakeRecord(6100, 1439, "");
  std::memset(record.location, 'L', 77);
  std::memset(record.text, 'T', 255);
  record.reserved[0] = 0xAB;
  record.reserved[1] = 0xCD;
  record.duration = 65535;
  record.frequency = Yearly;
  reminderTable[0] = record;
  // Together these make 0xFF. The low four bits are what goes to disk, so the file gets 0x0F while
  // the table keeps 0xFF; masking the table itself would lose the run-time bits.
  reminderTable[0].flags = AlarmGiven | EarlyWarningGiven | Flashing | 0x20 | 0x0F;
  reminderTable[1] = MakeRecord(0, 5, "dateless");  // counted, but never written
  reminderTable[2] = MakeRecord(6101, 6, "second");
  reminderCount = 3;
  ASSERT_EQ(SaveReminders(FALSE), 0);
  EXPECT_EQ(reminderTable[0].flags, 0xFF);
  EXPECT_EQ(reminderCount, 3);

  const std::string bytes = Dat();
  ASSERT_EQ(bytes.size(), 2 * kRecordSize);
  EXPECT_EQ(static_cast<BYTE>(bytes[7]), 0x0F);
  EXPECT_EQ(static_cast<BYTE>(bytes[kRecordSize + 7]), SoundAlarm);

  ASSERT_EQ(LoadReminders(), 0);
  ASSERT_EQ(reminderCount, 2);
  record.flags = 0x0F;
  EXPECT_EQ(std::memcmp(&reminderTable[0], &record, kRecordSize), 0);
  EXPECT_EQ(std::string(reminderTable[0].location), std::string(77, 'L'));
  EXPECT_EQ(std::string(reminderTable[0].text), std::string(255, 'T'));
  EXPECT_STREQ(reminderTable[1].text, "second");
}

TEST_F(ReminderFileTest, DamagedRecordsLoadInShapeAndSaveWellFormed) {
  // A date of 0xFFFF is non-zero, so this record counts. Its time of 65535 is pulled down to 1439,
  // a frequency of 255 becomes Once, the flags lose their upper four bits, and both texts are
  // ended at their last byte.
  std::string bytes(kRecordSize, '\xFF');  // no NUL anywhere, every field out of range
  ReminderRecord good = MakeRecord(6200, 720, "fine");
  bytes += Bytes({good});
  WriteDat(bytes);
  ASSERT_EQ(LoadReminders(), 0);
  ASSERT_EQ(reminderCount, 2);
  const ReminderRecord& damaged = reminderTable[0];
  EXPECT_EQ(std::strlen(damaged.location), 77u);
  EXPECT_EQ(std::strlen(damaged.text), 255u);
  EXPECT_EQ(damaged.time, 1439);
  EXPECT_EQ(damaged.frequency, Once);
  EXPECT_EQ(damaged.flags, 0x0F);
  EXPECT_EQ(damaged.reserved[0], 0xFF);  // kept as found
  EXPECT_EQ(damaged.date, 0xFFFF);
  EXPECT_EQ(std::memcmp(&reminderTable[1], &good, kRecordSize), 0);

  ASSERT_EQ(SaveReminders(FALSE), 0);
  const std::string saved = Dat();
  ASSERT_EQ(saved.size(), 2 * kRecordSize);
  EXPECT_EQ(saved[10 + 77], '\0');
  EXPECT_EQ(saved[88 + 255], '\0');
  EXPECT_EQ(static_cast<BYTE>(saved[6]), Once);
}

TEST_F(ReminderFileTest, SavingDisabledLeavesTheFileAlone) {
  savingDisabled = TRUE;
  Fill(2);
  EXPECT_EQ(SaveReminders(TRUE), 0);
  EXPECT_FALSE(std::filesystem::exists(HostPath("ZENTRAVE.DAT")));
  EXPECT_TRUE(calls.boxes.empty());
}

// A save that cannot be made: the old file stays byte for byte, the same
// messages and results whatever the cause.
class FailedSaveTest : public ReminderFileTest {
 protected:
  void SetUp() override {
    ReminderFileTest::SetUp();
    old_ = Bytes({MakeRecord(5000, 1, "old one"), MakeRecord(5001, 2, "old two")});
    WriteDat(old_);
    Fill(5);
  }
  void ExpectOldFileAndNoLeftovers() const {
    EXPECT_EQ(Dat(), old_);
    EXPECT_EQ(Names(root_), (std::set<std::string>{"WINDOWS", "ZENTRAVE.DAT"}));
  }
  std::string old_;
};

TEST_F(FailedSaveTest, ReadOnlyFileGivesTheMessagesAndTheAnswers) {
  std::filesystem::permissions(HostPath("ZENTRAVE.DAT"), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::group_read);
  // Without askOnExit the box merely informs, and the error is returned. With it, OK accepts
  // leaving without a save and turns the result into 0, while CANCEL keeps the error so that the
  // exit can be stopped.
  const struct {
    BOOL askOnExit;
    int answer;
    bool failure;
    UINT type;
  } cases[] = {{FALSE, IDOK, true, MB_OK | MB_ICONEXCLAMATION},
               {TRUE, IDOK, false, MB_OKCANCEL | MB_ICONEXCLAMATION},
               {TRUE, IDCANCEL, true, MB_OKCANCEL | MB_ICONEXCLAMATION}};
  for (const auto& c : cases) {
    WireSeams();
    calls.boxAnswer = c.answer;
    int result = SaveReminders(c.askOnExit);
    EXPECT_EQ(result != 0, c.failure);
    if (c.failure) {
      EXPECT_EQ(result, DOSERR_ACCESS_DENIED);
    }
    ASSERT_EQ(calls.boxes.size(), 1u);
    EXPECT_EQ(calls.beeps, std::vector<UINT>{MB_ICONEXCLAMATION});
    EXPECT_EQ(calls.boxTypes[0], c.type);
    std::string expected = kSaveFailed;
    if (c.askOnExit) {
      expected +=
          "\n\nPress OK to go ahead and exit without saving.\n\nPress CANCEL if you want to "
          "fix the problem before exiting.";
    }
    EXPECT_EQ(calls.boxes[0], expected);
    ExpectOldFileAndNoLeftovers();
  }
  EXPECT_EQ(reminderCount, 5);  // the table is untouched, a later save can succeed
}

TEST_F(FailedSaveTest, UnwiredMessageBoxKeepsTheProgramRunning) {
  std::filesystem::permissions(HostPath("ZENTRAVE.DAT"), std::filesystem::perms::owner_read);
  // With no box to ask, nobody has agreed to lose the changes, so the error is returned even
  // though askOnExit is set.
  dataSeams = DataSeams{};
  EXPECT_EQ(SaveReminders(TRUE), DOSERR_ACCESS_DENIED);
}

// The disk fills up half way: the third record's write comes up short.
TEST_F(FailedSaveTest, WriteFailingHalfWayKeepsTheOldFile) {
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // 788 bytes hold two records, 688 bytes, and part of the third, which would end at 1032.
  // Lowering just the soft limit lets it be raised again later.
  limited.rlim_cur = 2 * kRecordSize + 100;
  // Crossing the limit raises SIGXFSZ, which by default ends the process. With the signal ignored
  // the write fails with an error instead, so this comes before the limit is set.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const int result = SaveReminders(FALSE);
  // Restored before the expectations, because the limit holds for the whole process and a failing
  // ASSERT would leave the function with it still in force.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, DOSERR_DISK_FULL);
  ASSERT_EQ(calls.boxes.size(), 1u);
  EXPECT_EQ(calls.boxes[0], kSaveFailed);
  ExpectOldFileAndNoLeftovers();
  // With room again the same table saves whole.
  EXPECT_EQ(SaveReminders(FALSE), 0);
  EXPECT_EQ(Dat().size(), 5 * kRecordSize);
}

TEST_F(ReminderFileTest, SaveReplacesTheFileWhole) {
  // 3440 bytes against the 688 of two records: overwriting in place without cutting the file would
  // leave a tail of x.
  WriteDat(std::string(10 * kRecordSize, 'x'));
  Fill(2);
  ASSERT_EQ(SaveReminders(FALSE), 0);
  EXPECT_EQ(Dat(), Bytes({reminderTable[0], reminderTable[1]}));
  EXPECT_EQ(Names(root_), (std::set<std::string>{"WINDOWS", "ZENTRAVE.DAT"}));
}

// The reminders may be private, or live in a folder the user keeps
// elsewhere: a save keeps the file's mode and a link to it.
TEST_F(ReminderFileTest, SaveKeepsTheFilesPermissionsAndLink) {
  // Renaming a new file over the old one would by itself bring the new file's mode and put a plain
  // file where the link stood. The two halves of this test rule that out.
  Fill(2);
  WriteDat("old");
  ASSERT_EQ(chmod(HostPath("ZENTRAVE.DAT").c_str(), 0600), 0);
  ASSERT_EQ(SaveReminders(FALSE), 0);
  EXPECT_EQ(Dat(), Bytes({reminderTable[0], reminderTable[1]}));
  EXPECT_EQ(std::filesystem::status(HostPath("ZENTRAVE.DAT")).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  const std::filesystem::path target = HostPath("synced/reminders");
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::rename(HostPath("ZENTRAVE.DAT"), target);
  std::filesystem::create_symlink(target, HostPath("ZENTRAVE.DAT"));
  Fill(3);
  ASSERT_EQ(SaveReminders(FALSE), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(HostPath("ZENTRAVE.DAT")));
  EXPECT_EQ(ReadHostFile("synced/reminders"),
            Bytes({reminderTable[0], reminderTable[1], reminderTable[2]}));
  EXPECT_EQ(Names(target.parent_path()), std::set<std::string>{"reminders"});
  EXPECT_EQ(Names(root_), (std::set<std::string>{"WINDOWS", "ZENTRAVE.DAT", "synced"}));
}

class CreateReminderTest : public ReminderFileTest {};

TEST_F(CreateReminderTest, OkCountsSavesAndRepaints) {
  AlarmFlags = 0x05;
  Fill(2);
  // Left-over values in slot 2, which the new reminder takes, must not show through: Daily has to
  // become Once and the reserved byte 0.
  reminderTable[2] = MakeRecord(1, 2, "stale contents of the free slot");
  reminderTable[2].reserved[0] = 9;
  EXPECT_EQ(CreateReminder(nullptr, 6500, 720), 1);
  ASSERT_EQ(reminderCount, 3);
  const ReminderRecord& created = reminderTable[2];
  EXPECT_EQ(created.date, 6500);
  EXPECT_EQ(created.time, 720);
  EXPECT_EQ(created.flags, 0x05);
  EXPECT_EQ(created.frequency, Once);
  EXPECT_EQ(created.duration, 0);
  EXPECT_EQ(created.reserved[0], 0);
  EXPECT_STREQ(created.location, "");
  EXPECT_STREQ(created.text, "from the editor");
  EXPECT_EQ(calls.editorParams, std::vector<LPARAM>{MAKELPARAM(2, 1)});
  EXPECT_EQ(calls.refreshedDays, std::vector<WORD>{6500});
  EXPECT_EQ(calls.invalidations, 1);
  EXPECT_EQ(Dat().size(), 3 * kRecordSize);
}

TEST_F(CreateReminderTest, CancelChangesNothing) {
  Fill(2);
  ASSERT_EQ(SaveReminders(FALSE), 0);
  const std::string before = Dat();
  // The list copies dataSeams before the body runs, so the first round keeps the recording editor,
  // here answering IDCANCEL, and the second has none. Both must count as a refusal.
  for (const DataSeams& seams : {dataSeams, DataSeams{}}) {  // cancelled, and no editor at all
    WireSeams();
    dataSeams.reminderEditor = seams.reminderEditor;
    calls.editorAnswer = IDCANCEL;
    EXPECT_EQ(CreateReminder(nullptr, 6500, 720), 0);
    EXPECT_EQ(reminderCount, 2);
    EXPECT_EQ(Dat(), before);
    EXPECT_EQ(calls.invalidations, 0);
  }
}

TEST_F(CreateReminderTest, FullTableShowsTheMessageWithoutTheEditor) {
  // A full table has no slot to lend to the editor, so the check has to come before it opens.
  Fill(MaxReminders);
  EXPECT_EQ(CreateReminder(nullptr, 6500, 720), 0);
  EXPECT_TRUE(calls.editorParams.empty());
  EXPECT_EQ(calls.beeps, std::vector<UINT>{MB_ICONHAND});
  ASSERT_EQ(calls.boxes.size(), 1u);
  EXPECT_EQ(calls.boxes[0],
            "Zentraver cannot create a new reminder. Delete an old reminder and try again.");
  EXPECT_EQ(calls.boxTypes[0], static_cast<UINT>(MB_OK | MB_ICONHAND));
  EXPECT_EQ(reminderCount, MaxReminders);
}

TEST_F(ReminderFileTest, DeleteClosesTheGap) {
  // Later records move down one slot: deleting index 0 from 6000, 6001, 6002 leaves 6001, 6002.
  // Indexes 5 and -1 remove nothing, yet index 5 with notify still repaints and saves the three
  // records.
  const struct {
    int index;
    BOOL notify;
    std::vector<WORD> dates;
  } cases[] = {{0, TRUE, {6001, 6002}},
               {1, FALSE, {6000, 6002}},
               {2, TRUE, {6000, 6001}},
               {5, TRUE, {6000, 6001, 6002}},
               {-1, FALSE, {6000, 6001, 6002}}};
  for (const auto& c : cases) {
    WireSeams();
    // With the old file gone, its existence afterwards tells whether the delete saved.
    std::filesystem::remove(HostPath("ZENTRAVE.DAT"));
    Fill(3);
    DeleteReminder(c.index, c.notify);
    std::vector<WORD> dates;
    for (int i = 0; i < reminderCount; ++i) dates.push_back(reminderTable[i].date);
    EXPECT_EQ(dates, c.dates) << c.index;
    EXPECT_EQ(calls.invalidations, c.notify ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(HostPath("ZENTRAVE.DAT")), c.notify != 0) << c.index;
    if (c.notify) {
      EXPECT_EQ(Dat().size(), c.dates.size() * kRecordSize);
    }
  }
}

TEST(ReminderPath, SiblingPathReplacesTheLastExtension) {
  // The extension starts at the last dot after the last backslash. The dot in the folder Z.T is
  // therefore left alone and .DAT is appended to a name without one, while ZENTRAVE.X.EXE loses
  // just .EXE. The size counts the terminator: 8 leaves room for 7 characters, C:\ZENT.
  const struct {
    const char* path;
    const char* extension;
    size_t size;
    const char* result;
  } cases[] = {{"C:\\ZT\\ZENTRAVE.EXE", ".DAT", 256, "C:\\ZT\\ZENTRAVE.DAT"},
               {"C:\\Z.T\\ZENTRAVE.X.EXE", ".HLP", 256, "C:\\Z.T\\ZENTRAVE.X.HLP"},
               {"C:\\Z.T\\ZENTRAVE", ".DAT", 256, "C:\\Z.T\\ZENTRAVE.DAT"},
               {"C:\\ZENTRAVE.EXE", ".DAT", 8, "C:\\ZENT"}};
  for (const auto& c : cases) {
    char out[256];
    MakeSiblingPath(out, c.size, c.path, c.extension);
    EXPECT_STREQ(out, c.result);
  }
}

}  // namespace
