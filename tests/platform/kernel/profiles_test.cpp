// Profile files: defaults, case rules, deletion, preserved lines, numbers,
// enumeration, and the crash-safe rewrite.
#include <csignal>
#include <cstring>
#include <random>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "finishes_in_time.h"
#include "temp_drives.h"

namespace fs = std::filesystem;

namespace {

// The tests name the profile as a program would, "test.ini" without a directory, and Ini() is
// where that name must land on the host. Comparing the two sides checks both the API's answers and
// the exact bytes in the file.
class ProfilesTest : public TempDrives {
 protected:
  fs::path Ini() const { return OnC("WINDOWS/TEST.INI"); }

  // A null def is passed on as it is. Values longer than 255 characters would come back cut.
  std::string Get(const char* section, const char* key, const char* def = "default") {
    char buffer[256];
    GetPrivateProfileString(section, key, def, buffer, sizeof buffer, "test.ini");
    return buffer;
  }
  // A double-NUL list as a vector.
  static std::vector<std::string> Split(const char* list) {
    std::vector<std::string> items;
    // Each step skips a name and its NUL, and an empty name ends the list: "One", NUL, "Two", NUL,
    // NUL gives two items. An empty list is a single NUL at the start.
    for (const char* p = list; *p; p += strlen(p) + 1) {
      items.emplace_back(p);
    }
    return items;
  }
};

TEST_F(ProfilesTest, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(Get("Zentraver", "StartHour"), "default");
  EXPECT_EQ(GetPrivateProfileInt("Zentraver", "StartHour", 8, "test.ini"), 8u);
  WriteHost(Ini(), "[Zentraver]\r\nEndHour=22\r\n");
  EXPECT_EQ(Get("Other", "EndHour"), "default");
  // A null default counts as an empty string.
  EXPECT_EQ(Get("Zentraver", "StartHour", nullptr), "");
  // A negative default comes back through the unsigned result with its bits unchanged.
  EXPECT_EQ(GetPrivateProfileInt("Zentraver", "StartHour", -1, "test.ini"), static_cast<UINT>(-1));
  EXPECT_EQ(Get("Zentraver", "None", "spaced  "), "spaced") << "trailing blanks of a default go";
  char tiny[4];
  // The length returned leaves out the NUL, so four bytes give three characters.
  EXPECT_EQ(GetPrivateProfileString("Zentraver", "None", "longer", tiny, sizeof tiny, "test.ini"),
            3);
  EXPECT_STREQ(tiny, "lon");
}

TEST_F(ProfilesTest, SectionsAndKeysMatchWithoutRegardToCase) {
  // The blanks around the key and the value are dropped when reading, so "  StartHour = 9 " yields
  // "9".
  WriteHost(Ini(), "; settings\r\n[Zentraver]\r\n  StartHour = 9 \r\n");
  EXPECT_EQ(Get("ZENTRAVER", "starthour"), "9");
  // The changed line is written anew: it keeps the file's spelling of the key but loses the
  // blanks, so it becomes "StartHour=10".
  ASSERT_TRUE(WritePrivateProfileString("zentraver", "STARTHOUR", "10", "TEST.INI"));
  EXPECT_EQ(ReadHost(Ini()), "; settings\r\n[Zentraver]\r\nStartHour=10\r\n")
      << "spelling in the file kept";
  // A full DOS path reaches the same file as the bare name does.
  EXPECT_EQ(GetPrivateProfileInt("Zentraver", "StartHour", 0, "C:\\windows\\test.ini"), 10u);
}

TEST_F(ProfilesTest, MatchingQuotesAroundAValueAreDropped) {
  // Quotes go only when the first and last characters are the same quote and are two separate
  // characters. D is a lone quote, first and last at once, and stays.
  WriteHost(Ini(), "[S]\r\nA=\"C:\\WAV\\A.WAV\"\r\nB='x'\r\nC=\"half\r\nD='\r\nE=\"mixed'\r\n");
  const struct {
    const char* key;
    const char* value;
  } cases[] = {{"A", "C:\\WAV\\A.WAV"}, {"B", "x"}, {"C", "\"half"}, {"D", "'"}, {"E", "\"mixed'"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Get("S", c.key), c.value) << c.key;
  }
}

TEST_F(ProfilesTest, RewriteKeepsOrderCommentsAndUnknownLines) {
  const std::string original =
      "; top comment\r\n"
      "[First]\r\n"
      "A=1\r\n"
      "garbage line without equals\r\n"
      "; comment in First\r\n"
      "B=2\r\n"
      "\r\n"
      "[Second]\r\n"
      "C=3\r\n";
  WriteHost(Ini(), original);
  // An existing key is changed where it stands. A new key goes after the last line of its section
  // but before the blank line that closes it, and a new section goes at the end of the file with a
  // blank line in front.
  ASSERT_TRUE(WritePrivateProfileString("First", "B", "20", "test.ini"));
  ASSERT_TRUE(WritePrivateProfileString("First", "New", "n", "test.ini"));
  ASSERT_TRUE(WritePrivateProfileString("Third", "D", "4", "test.ini"));
  EXPECT_EQ(ReadHost(Ini()),
            "; top comment\r\n"
            "[First]\r\n"
            "A=1\r\n"
            "garbage line without equals\r\n"
            "; comment in First\r\n"
            "B=20\r\n"
            "New=n\r\n"
            "\r\n"
            "[Second]\r\n"
            "C=3\r\n"
            "\r\n"
            "[Third]\r\n"
            "D=4\r\n");
}

TEST_F(ProfilesTest, NullValueDeletesKeyAndNullKeyDeletesSection) {
  // The section name occurs twice, in different case, so that deleting the section has two places
  // to clear.
  WriteHost(Ini(), "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nw=4\n");
  ASSERT_TRUE(WritePrivateProfileString("A", "x", nullptr, "test.ini"));
  EXPECT_EQ(ReadHost(Ini()), "[A]\ny=2\n[B]\nz=3\n[a]\nw=4\n") << "LF endings kept";
  ASSERT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, "test.ini"));
  EXPECT_EQ(ReadHost(Ini()), "[B]\nz=3\n") << "every section of that name goes";
  // Deleting something that is not there counts as success and leaves the text as it was.
  EXPECT_TRUE(WritePrivateProfileString("B", "missing", nullptr, "test.ini"));
  EXPECT_TRUE(WritePrivateProfileString("Missing", nullptr, nullptr, "test.ini"));
  EXPECT_EQ(ReadHost(Ini()), "[B]\nz=3\n");
}

TEST_F(ProfilesTest, NumbersReadBackAsWritten) {
  // Leading blanks are skipped, a sign is accepted and digits are read up to the first other
  // character, so "12abc" gives 12.
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"-1", -1}, {"42", 42}, {"  -300", -300}, {"7 minutes", 7}, {"12abc", 12},
      {"abc", 0}, {"", 0},    {"+5", 5},        {"-", 0},         {"2147483647", 2147483647}};
  for (const auto& c : cases) {
    ASSERT_TRUE(WritePrivateProfileString("N", "K", c.text, "test.ini"));
    // The default 99 is for a missing key only; a key that is present but has no digits, or no
    // text at all, reads as 0.
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("N", "K", 99, "test.ini")), c.value) << c.text;
  }
}

TEST_F(ProfilesTest, NullKeyListsKeysAndNullSectionListsSections) {
  WriteHost(Ini(), "[S]\r\nOne=1\r\n;c=0\r\nTwo=2\r\n[T]\r\nThree=3\r\n");
  char buffer[64];
  const int length = GetPrivateProfileString("s", nullptr, "", buffer, sizeof buffer, "test.ini");
  // "One" and "Two", each with its NUL, make 8; the second NUL that closes the list is not
  // counted. The comment line ";c=0" is not listed as a key.
  EXPECT_EQ(length, 8);
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"One", "Two"}));
  GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, "test.ini");
  EXPECT_EQ(Split(buffer), (std::vector<std::string>{"S", "T"}));
  // Too small: the last name is cut and still ends with two NULs.
  char small[7];
  // Of the seven bytes two are kept for the closing NULs, which leaves five: "One", its NUL and
  // "T".
  EXPECT_EQ(GetPrivateProfileString("S", nullptr, "", small, sizeof small, "test.ini"), 5);
  // Both strings are given a length because they hold NULs, at which a plain C string would end.
  EXPECT_EQ(std::string(small, 7), std::string("One\0T\0\0", 7));
  // A missing section gives an empty list: length 0 and a NUL in the first byte.
  EXPECT_EQ(GetPrivateProfileString("None", nullptr, "", buffer, sizeof buffer, "test.ini"), 0);
  EXPECT_EQ(buffer[0], '\0');
}

// Every buffer size from 2 up: nothing is written past the size, the list
// ends in two NULs, each name is the file's or a cut of it, and a list that
// does not fit whole returns size - 2.
TEST_F(ProfilesTest, ListsOfEveryBufferSizeStayInsideTheBuffer) {
  WriteHost(Ini(), "[S]\r\nOne=1\r\nTwo=2\r\nThree=3\r\n[T]\r\n[Longer]\r\n[U]\r\n");
  const struct {
    const char* section;
    std::vector<std::string> names;
  } lists[] = {{"S", {"One", "Two", "Three"}}, {nullptr, {"S", "T", "Longer", "U"}}};
  // Not NUL, so an untouched byte cannot pass for the end of a list.
  constexpr char kGuard = '\x5A';
  for (const auto& list : lists) {
    size_t whole = 0;
    // Counts every name with its NUL but not the closing one: the keys make 4 + 4 + 6 = 14 and the
    // sections 2 + 2 + 7 + 2 = 13.
    for (const std::string& name : list.names) whole += name.size() + 1;
    // Runs one size past the first that fits, which is whole + 1, so both sides of that boundary
    // are covered.
    for (int size = 2; size <= static_cast<int>(whole) + 2; ++size) {
      // The 16 bytes past the size passed in are the guard that shows a write beyond the end.
      std::string buffer(static_cast<size_t>(size) + 16, kGuard);
      const int length =
          GetPrivateProfileString(list.section, nullptr, "", buffer.data(), size, "test.ini");
      const std::string context =
          std::string(list.section ? list.section : "sections") + " size " + std::to_string(size);
      EXPECT_EQ(buffer.substr(static_cast<size_t>(size)), std::string(16, kGuard)) << context;
      // For the keys, size 15 is the first that fits and returns 14, while size 14 returns 12.
      const bool fits = whole + 1 <= static_cast<size_t>(size);
      EXPECT_EQ(length, fits ? static_cast<int>(whole) : size - 2) << context;
      // The pair of NULs must start at size - 2 or earlier so that both lie inside the buffer; not
      // finding one gives npos and fails too.
      EXPECT_LT(buffer.find(std::string(2, '\0')), static_cast<size_t>(size) - 1) << context;
      const std::vector<std::string> got = Split(buffer.c_str());
      // Asserted and not just expected, because the loop below uses got's indexes on list.names.
      ASSERT_LE(got.size(), list.names.size()) << context;
      for (size_t i = 0; i < got.size(); ++i) {
        // rfind at position 0 tests that got[i] is the whole name or a beginning of it.
        EXPECT_EQ(list.names[i].rfind(got[i], 0), 0u) << context << ": " << got[i];
      }
    }
  }
}

TEST_F(ProfilesTest, WinIniLivesInTheWindowsDirectory) {
  ASSERT_TRUE(WriteProfileString("intl", "sShortDate", "d.M.yyyy"));
  EXPECT_EQ(ReadHost(OnC("WINDOWS/WIN.INI")), "[intl]\r\nsShortDate=d.M.yyyy\r\n");
  char buffer[32];
  // The 8 characters of "d.M.yyyy", found although section and key are written in other case.
  EXPECT_EQ(GetProfileString("INTL", "sshortdate", "", buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, "d.M.yyyy");
  ASSERT_TRUE(WriteProfileString("intl", "iTime", "1"));
  EXPECT_EQ(GetProfileInt("intl", "iTime", 0), 1u);
}

TEST_F(ProfilesTest, TextThatWouldChangeTheFileIsRefused) {
  WriteHost(Ini(), "[S]\r\nK=v\r\n");
  // The line break would end the value and let the rest be read as a new section header.
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "two\r\n[Evil]", "test.ini"));
  // A bracket would close the header early, and an equals sign in a key, as in the next call,
  // would move the point where key and value are split.
  EXPECT_FALSE(WritePrivateProfileString("S]x", "K", "v", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S", "K=1", "v", "test.ini"));
  EXPECT_FALSE(WritePrivateProfileString("S", "", "v", "test.ini"));
  // A missing directory is not created for a profile; the write fails.
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", "C:\\NODIR\\X.INI"));
  // Keys are written trimmed: these would become a header, a comment or an
  // empty key.
  for (const char* key : {"[T]", " [T]", ";c", "\t;c", " \t ;c", "  ", "\t"}) {
    EXPECT_FALSE(WritePrivateProfileString("S", key, "v", "test.ini")) << "key '" << key << "'";
  }
  // Compares the whole file, so a refused write may not have changed even one byte.
  EXPECT_EQ(ReadHost(Ini()), "[S]\r\nK=v\r\n");
  ASSERT_TRUE(WritePrivateProfileString("S", "  Padded ", "p", "test.ini"));
  EXPECT_EQ(Get("S", "Padded"), "p") << "a key with blanks around a name is still a key";
}

TEST_F(ProfilesTest, LeadingByteOrderMarkIsNoPartOfTheFirstSection) {
  // The UTF-8 form of the mark, three bytes in front of the first bracket.
  const std::string bom = "\xEF\xBB\xBF";
  WriteHost(Ini(), bom + "[S]\r\nK=v\r\n");
  EXPECT_EQ(Get("S", "K"), "v");
  char sections[32];
  GetPrivateProfileString(nullptr, nullptr, "", sections, sizeof sections, "test.ini");
  EXPECT_EQ(Split(sections), (std::vector<std::string>{"S"}));
  // The write has to recognise the header behind the mark; otherwise it would add a second [S] at
  // the end.
  ASSERT_TRUE(WritePrivateProfileString("S", "New", "n", "test.ini"));
  EXPECT_EQ(ReadHost(Ini()), bom + "[S]\r\nK=v\r\nNew=n\r\n")
      << "the mark stays, no second section";
  WriteHost(Ini(), "K=v\r\n" + bom + "[S]\r\n");
  EXPECT_EQ(Get("S", "K"), "default") << "only a mark at the very start is skipped";
}

// A FIFO in the profile's place reads as a missing profile at once; a plain
// open would wait for a writer for ever.
TEST_F(ProfilesTest, FifoInPlaceOfTheProfileReadsAsMissing) {
  fs::create_directories(Ini().parent_path());
  ASSERT_EQ(mkfifo(Ini().c_str(), 0666), 0);
  // Done in a child so that a read which blocks shows up as a failed outcome and does not hang the
  // whole test program.
  const auto reads = zt::test::RunInChild([&] {
    char keys[16] = "x";
    // Covers the three ways of reading, a string, a number and a list of keys, as each of them has
    // to get past the FIFO.
    return Get("S", "K") == "default" && GetPrivateProfileInt("S", "K", 7, "test.ini") == 7 &&
           GetPrivateProfileString("S", nullptr, "", keys, sizeof keys, "test.ini") == 0;
  });
  EXPECT_EQ(reads, zt::test::ChildOutcome::Passed);
  const auto writes = zt::test::RunInChild([&] {
    // The result is ignored on purpose: what counts is that the call returns at all.
    WritePrivateProfileString("S", "K", "v", "test.ini");
    return true;
  });
  EXPECT_EQ(writes, zt::test::ChildOutcome::Passed) << "a write reads the old file first";
}

TEST_F(ProfilesTest, FailedRewriteLeavesTheOldFileWhole) {
  const std::string original = "[S]\r\nK=v\r\n";
  WriteHost(Ini(), original);
  // The new file cannot grow past 20 bytes, so the rewrite fails half way.
  BOOL written = TRUE;
  // The old text is 10 bytes and the new one would be 117, so writing stops at 20 with only part
  // of the new file made.
  WithFileSizeLimit(20, [&] {
    written = WritePrivateProfileString("S", "Long", std::string(100, 'x').c_str(), "test.ini");
  });
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadHost(Ini()), original);
  // Counts the directory's entries, since a left-over file could have any name.
  EXPECT_EQ(std::distance(fs::directory_iterator(Ini().parent_path()), fs::directory_iterator()), 3)
      << "no temporary file left beside SYSTEM, TEMP and the profile";
}

TEST_F(ProfilesTest, ReadOnlyProfileIsNotRewritten) {
  WriteHost(Ini(), "[S]\r\nK=v\r\n");
  // Replacing a file by rename needs write permission only on its directory, so the profile's own
  // mode has to be respected separately.
  fs::permissions(Ini(), fs::perms::owner_read);
  EXPECT_FALSE(WritePrivateProfileString("S", "K", "changed", "test.ini"));
  EXPECT_EQ(Get("S", "K"), "v");
}

// Reads are kept while the file is unchanged, and read again at once when
// another program replaces the file or writes into it.
TEST_F(ProfilesTest, ReadsSeeAnotherProgramsWriteAtOnce) {
  WriteHost(Ini(), "[intl]\r\nsDate=/\r\n");
  EXPECT_EQ(Get("intl", "sDate"), "/");
  // The second read may be answered from what the first one kept.
  EXPECT_EQ(Get("intl", "sDate"), "/");
  // Replaced by rename, the same size: another file.
  const fs::path beside = Ini().string() + ".tmp";
  WriteHost(beside, "[intl]\r\nsDate=.\r\n");
  // The size is the same before and after, so a size comparison alone would miss this change.
  fs::rename(beside, Ini());
  EXPECT_EQ(Get("intl", "sDate"), ".");
  // Written in place, another size.
  WriteHost(Ini(), "[intl]\r\nsDate=-\r\niDate=1\r\n");
  EXPECT_EQ(Get("intl", "sDate"), "-");
  EXPECT_EQ(GetPrivateProfileInt("intl", "iDate", 0, "test.ini"), 1u);
  // Removal has to be noticed as well: the kept text must not outlive the file.
  fs::remove(Ini());
  EXPECT_EQ(Get("intl", "sDate"), "default");
}

TEST_F(ProfilesTest, DeferredWritesAreOneRewriteOfTheFileAsItIsThen) {
  WriteHost(Ini(), "[S]\r\nA=old\r\n");
  // Until the matching FALSE, writes are held in memory and laid over what reads return.
  DosDeferProfileWrites(TRUE);
  ASSERT_TRUE(WritePrivateProfileString("S", "A", "new", "test.ini"));
  ASSERT_TRUE(WritePrivateProfileString("S", "B", "2", "test.ini"));
  ASSERT_TRUE(WritePrivateProfileString("S", "A", "newer", "test.ini"));
  EXPECT_EQ(Get("S", "A"), "newer") << "reads see the writes at once";
  EXPECT_EQ(ReadHost(Ini()), "[S]\r\nA=old\r\n") << "the file is not written yet";
  // Another program writes meanwhile: its key stays.
  WriteHost(Ini(), "[S]\r\nA=old\r\n[Other]\r\nX=1\r\n");
  // The held keys are applied to the file as it is now, not to the text from when the deferral
  // began: A takes its last value, B is added to [S], and [Other] survives.
  DosDeferProfileWrites(FALSE);
  EXPECT_EQ(ReadHost(Ini()), "[S]\r\nA=newer\r\nB=2\r\n[Other]\r\nX=1\r\n");
  EXPECT_EQ(Get("Other", "X"), "1");
  // Outside the deferral a write goes to the file at once again.
  ASSERT_TRUE(WritePrivateProfileString("S", "B", "3", "test.ini"));
  EXPECT_NE(ReadHost(Ini()).find("B=3"), std::string::npos);
}

// Each write reads the whole file, changes one key and replaces the file. If two programs did this
// at the same time, the later replacement would drop the other's key, so one has to wait for the
// other.
TEST_F(ProfilesTest, TwoWritingProgramsKeepEachOthersKeys) {
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      for (int k = 0; k < 20; ++k) {
        // The child's number is part of the key, P0K0 to P0K19 and P1K0 to P1K19, so the two never
        // write the same one.
        std::string key = "P";
        key += std::to_string(c) + "K" + std::to_string(k);
        WritePrivateProfileString("S", key.c_str(), "1", "test.ini");
      }
      // Leaves without running the parent's exit handlers and destructors, which belong to the
      // test program.
      _exit(0);
    }
  }
  for (const pid_t child : children) {
    // Both writers must be done before the keys are counted.
    waitpid(child, nullptr, 0);
  }
  char keys[1024];
  GetPrivateProfileString("S", nullptr, "", keys, sizeof keys, "test.ini");
  // 20 keys from each of the two children; a lower number means that a write was lost.
  EXPECT_EQ(Split(keys).size(), 40u);
}

TEST_F(ProfilesTest, KilledWriterNeverLeavesAPartialFile) {
  constexpr int kKeys = 40;
  // All 40 keys exist before the first kill and the children only change values, so a complete
  // file has exactly 40 keys at any moment.
  for (int k = 0; k < kKeys; ++k) {
    WritePrivateProfileString("S", ("Key" + std::to_string(k)).c_str(), "0", "test.ini");
  }
  // The fixed seed gives the same series of delays on every run, though where a kill lands still
  // depends on timing.
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Has no end of its own; the child runs until the parent kills it.
      for (int value = 1;; ++value) {
        for (int k = 0; k < kKeys; ++k) {
          WritePrivateProfileString("S", ("Key" + std::to_string(k)).c_str(),
                                    std::to_string(value).c_str(), "test.ini");
        }
      }
    }
    // Between 0 and 2999 microseconds, so that the kills fall at different points of a rewrite.
    usleep(static_cast<useconds_t>(random() % 3000));
    // SIGKILL cannot be caught, so the writer gets no chance to tidy up or finish.
    kill(child, SIGKILL);
    // Returns once the child is gone, so nothing is written while the file is checked.
    waitpid(child, nullptr, 0);
    char keys[2048];
    GetPrivateProfileString("S", nullptr, "", keys, sizeof keys, "test.ini");
    ASSERT_EQ(Split(keys).size(), static_cast<size_t>(kKeys)) << "round " << round;
    // Key39 was added last and stands at the end of the file, where a cut would show first.
    ASSERT_NE(Get("S", "Key39", "missing"), "missing");
  }
  // Twenty writers are killed, yet the limit allows one stray file in total, so strays must not
  // pile up from round to round.
  EXPECT_LE(std::distance(fs::directory_iterator(Ini().parent_path()), fs::directory_iterator()), 4)
      << "at most one stray new file beside SYSTEM, TEMP and the profile";
}

}  // namespace
