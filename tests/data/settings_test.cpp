/*
 * Checks how settings travel between the global variables and the private profile: defaults, the
 * text form of numbers, colours and fonts, range correction on load, and which keys a save
 * touches. A test writes a profile or sets variables, runs LoadSettings or SaveSettings, then
 * looks at the variables or at Key, which reads back through the profile API. The window's
 * placement comes from the seams, which FakeWindow answers from static fields. Variables outlive a
 * call, so tests spoil them before a load that has to restore them.
 */
#include "data/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data_fixture.h"

namespace {

class SettingsTest : public TempDriveTest {
 protected:
  void WriteProfile(const std::string& body) const {
    WriteHostFile("WINDOWS/ZENTRAVE.INI", "[Zentraver]\n" + body);
  }
  // The "<missing>" default sets an absent key apart from one with an empty value, which reads as
  // an empty string.
  static std::string Key(const char* key) {
    char text[128];
    GetPrivateProfileString(settingsSection, key, "<missing>", text, sizeof text, settingsFile);
    return text;
  }
};

// Window state the saving asks for, as the seams report it.
struct FakeWindow {
  // These statics outlast a test. SavedValuesReadBackUnchanged sets just rect and counts on iconic
  // and zoomed being FALSE, so a test that changes them has to finish with both FALSE.
  static inline BOOL iconic = FALSE;
  static inline BOOL zoomed = FALSE;
  static inline RECT rect{};
  static void Wire() {
    dataSeams.isIconic = [](HWND) { return iconic; };
    dataSeams.isZoomed = [](HWND) { return zoomed; };
    dataSeams.getWindowRect = [](HWND, LPRECT r) { *r = rect; };
  }
};

bool SameFont(const FontDescription& a, const FontDescription& b) {
  // The face name is compared up to its NUL, since the bytes behind it may hold the rest of a
  // longer earlier name.
  return std::memcmp(&a, &b, FontFixedBytes) == 0 && std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

// Reading without a profile and the reset agree on every default.
TEST_F(SettingsTest, NoProfileAndTheResetGiveEveryDefault) {
  const struct {
    const char* name;
    void (*action)();
  } ways[] = {{"load without a profile", LoadSettings}, {"reset", ResetSettings}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // 99 is the default of none of these, so an action that skips one is caught.
    MainWndL = LastVersionRun = Granularity = StartHour = EndHour = RepeatAlarm = 99;
    colours[BorderColour] = 1;
    fonts[RulerFont].lfHeight = 50;
    std::strcpy(soundFiles[AlarmSound], "old.wav");
    way.action();
    // Matched with actual by position, so both lists need the same order and length; a failure
    // prints the index.
    const int expected[] = {-1, -1, -1, -1, -1, 1, 5, 8, 22, 10, 7, 0, 1, 1, 1, 1, 0, 0, 1005};
    const int actual[] = {MainWndL,
                          MainWndR,
                          MainWndT,
                          MainWndB,
                          LastVersionRun,
                          DisplayFirstTimeMsg,
                          Granularity,
                          StartHour,
                          EndHour,
                          EarlyWarning,
                          AlarmFlags,
                          Chimes,
                          MissedReminderNotify,
                          StayOnTop,
                          ZentraverDisplay,
                          DateDisplay,
                          TimeDisplay,
                          RepeatAlarm,
                          TimeAndDate};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(actual[i], expected[i]) << i;
    for (int slot = 0; slot < ColourSlotCount; ++slot)
      EXPECT_EQ(colours[slot], defaultColours[slot]);
    for (int slot = 0; slot < SoundSlotCount; ++slot) EXPECT_STREQ(soundFiles[slot], "");
    EXPECT_TRUE(SameFont(fonts[RulerFont], defaultFonts[RulerFont]));
    EXPECT_TRUE(SameFont(fonts[DateTimeFont], defaultFonts[DateTimeFont]));
  }
  // The loop above compares with defaultColours itself; this literal pins one entry of that table.
  EXPECT_EQ(defaultColours[TodayColour], 0x0080ffffu);
}

TEST_F(SettingsTest, SaveWritesEveryKeyInItsForm) {
  LoadSettings();
  FakeWindow::Wire();
  FakeWindow::iconic = FakeWindow::zoomed = FALSE;
  // RECT runs left, top, right, bottom while the keys are checked as L, R, T, B; four different
  // numbers expose a swap.
  FakeWindow::rect = RECT{5, 1058, 1915, 1080};
  SaveSettings(nullptr);
  EXPECT_EQ(Key("MainWndL"), "5");
  EXPECT_EQ(Key("MainWndR"), "1915");
  EXPECT_EQ(Key("MainWndT"), "1058");
  EXPECT_EQ(Key("MainWndB"), "1080");
  EXPECT_EQ(Key("LastVersionRun"), "1");
  EXPECT_EQ(LastVersionRun, -1);  // the variable is start-up's business
  EXPECT_EQ(Key("Granularity"), "5");
  EXPECT_EQ(Key("TimeAndDate"), "1005");
  EXPECT_EQ(Key("Ruler background"), "00c0c0c0");
  EXPECT_EQ(Key("Ruler foreground"), "0000ffff");
  EXPECT_EQ(Key("Date and time text"), "00ff0000");
  // The 36 digits are the font's fixed 18 bytes, low byte first: f7ff is 0xfff7, a height of -9,
  // and bc02 is 0x02bc, a weight of 700. The face name follows without a separator.
  EXPECT_EQ(Key("Ruler font"), "f7ff000000000000bc020000000003020122Arial");
  EXPECT_EQ(Key("Date and time font"), "f4ff000000000000bc02ff00000003020122Arial");
  EXPECT_EQ(Key("Alarm"), "<missing>");  // an empty sound is no key
  const char* integerKeys[] = {"DisplayFirstTimeMsg",  "StartHour",   "EndHour",
                               "EarlyWarning",         "AlarmFlags",  "Chimes",
                               "MissedReminderNotify", "StayOnTop",   "ZentraverDisplay",
                               "DateDisplay",          "TimeDisplay", "RepeatAlarm"};
  for (const char* key : integerKeys) EXPECT_NE(Key(key), "<missing>") << key;
  for (const char* key : colourKeys) EXPECT_EQ(Key(key).size(), 8u) << key;
  for (const char* key : fontKeys) EXPECT_NE(Key(key), "<missing>") << key;
}

TEST_F(SettingsTest, SavedValuesReadBackUnchanged) {
  LoadSettings();
  FakeWindow::Wire();
  FakeWindow::rect = RECT{-40, -3, 600, 19};
  // These values lie inside the ranges LoadSettings enforces, and 35 is a multiple of 5, so
  // loading returns them unaltered.
  Granularity = 15;
  Chimes = 7;
  TimeAndDate = 1004;
  RepeatAlarm = 35;
  colours[ReminderSymbolColour] = 0x00123456;
  fonts[DateTimeFont].lfHeight = -300;
  fonts[DateTimeFont].lfWeight = 400;
  std::strcpy(fonts[DateTimeFont].lfFaceName, "Times New Roman");
  std::strcpy(soundFiles[HalfHourChimeSound], "C:\\WINDOWS\\CHIMES.WAV");
  const FontDescription savedFont = fonts[DateTimeFont];
  SaveSettings(nullptr);

  // Spoils the variables, so the checks below can pass just by reading the profile.
  Granularity = Chimes = TimeAndDate = RepeatAlarm = 0;
  colours[ReminderSymbolColour] = 0;
  fonts[DateTimeFont] = defaultFonts[RulerFont];
  soundFiles[HalfHourChimeSound][0] = '\0';
  LoadSettings();
  EXPECT_EQ(MainWndL, -40);
  EXPECT_EQ(MainWndT, -3);
  EXPECT_EQ(LastVersionRun, 1);
  EXPECT_EQ(Granularity, 15);
  EXPECT_EQ(Chimes, 7);
  EXPECT_EQ(TimeAndDate, 1004);
  EXPECT_EQ(RepeatAlarm, 35);
  EXPECT_EQ(colours[ReminderSymbolColour], 0x00123456u);
  EXPECT_TRUE(SameFont(fonts[DateTimeFont], savedFont));
  EXPECT_STREQ(soundFiles[HalfHourChimeSound], "C:\\WINDOWS\\CHIMES.WAV");
}

TEST_F(SettingsTest, ColourTexts) {
  // Digits are hex with an optional 0x, and the low 24 bits are kept: 123456789 gives 0x456789. An
  // empty text takes the fallback, whereas zz, with no usable digit, gives 0.
  const struct {
    const char* text;
    COLORREF colour;
  } cases[] = {{"0x00FF00", 0x0000ff00},  {"ff", 0x000000ff},       {"", 0x00c0c0c0},
               {"123456789", 0x00456789}, {"ffffffff", 0x00ffffff}, {"zz", 0},
               {"00C0c0C0", 0x00c0c0c0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColourFromText(c.text, 0x00c0c0c0), c.colour) << c.text;
  }
  WriteProfile("Ruler text=0x00FF00\nToday on calendar=\n");
  LoadSettings();
  EXPECT_EQ(colours[RulerTextColour], 0x0000ff00u);
  EXPECT_EQ(colours[TodayColour], 0x0080ffffu);
}

TEST_F(SettingsTest, FontTexts) {
  // Low byte first, 0c00 is 12, 0800 is 8 and 9001 is 0x0190, or 400. Cut to 35 digits the text is
  // rejected and the whole default font stays; exactly 36 are accepted, with an empty face name.
  const std::string hex36 = "0c00080000000000900101010100000000ff";
  WriteProfile("Ruler font=" + hex36.substr(0, 35) + "\nDate and time font=" + hex36 + "\n");
  LoadSettings();
  EXPECT_TRUE(SameFont(fonts[RulerFont], defaultFonts[RulerFont]));
  const FontDescription& font = fonts[DateTimeFont];
  EXPECT_EQ(font.lfHeight, 12);
  EXPECT_EQ(font.lfWidth, 8);
  EXPECT_EQ(font.lfWeight, 400);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfPitchAndFamily, 0xff);
  EXPECT_STREQ(font.lfFaceName, "");

  // The face name field holds 31 characters and a NUL, so the 40 given here are cut.
  const std::string longFace(40, 'F');
  WriteProfile("Ruler font=F7FFzz0000000000bc020000000003020122" + longFace + "\n");
  LoadSettings();
  EXPECT_EQ(fonts[RulerFont].lfHeight, -9);
  EXPECT_EQ(fonts[RulerFont].lfWidth, 0);  // not-hex digits count as 0
  EXPECT_EQ(std::string(fonts[RulerFont].lfFaceName), longFace.substr(0, 31));
}

TEST_F(SettingsTest, OutOfRangeValuesAreBroughtIntoRange) {
  // Granularity is held to 1..60, EarlyWarning to 0..60 and RepeatAlarm to 0..3600, rounded up to
  // a multiple of 5: 7 gives 10. Hours -1 and 30 become 0 and 24, but when the start is not before
  // the end, as with 23 and 23, both return to 8 and 22. AlarmFlags 263 is 0x107 and loses the bit
  // above its low byte. TimeAndDate keeps 1004 and 1005; the other values tried give 1005.
  const struct {
    const char* profile;
    int granularity, earlyWarning, startHour, endHour, repeatAlarm, alarmFlags, timeAndDate;
  } cases[] = {
      {"", 5, 10, 8, 22, 0, 7, 1005},
      {"Granularity=0\nEarlyWarning=-1\nRepeatAlarm=7\n", 1, 0, 8, 22, 10, 7, 1005},
      {"Granularity=61\nEarlyWarning=99\nRepeatAlarm=3601\n", 60, 60, 8, 22, 3600, 7, 1005},
      {"Granularity=-3\nRepeatAlarm=-5\nAlarmFlags=263\n", 1, 10, 8, 22, 0, 7, 1005},
      {"RepeatAlarm=1\nStartHour=-1\nEndHour=30\n", 5, 10, 0, 24, 5, 7, 1005},
      {"StartHour=0\nEndHour=24\nRepeatAlarm=3600\n", 5, 10, 0, 24, 3600, 7, 1005},
      {"StartHour=23\nEndHour=24\n", 5, 10, 23, 24, 0, 7, 1005},
      {"StartHour=23\nEndHour=23\n", 5, 10, 8, 22, 0, 7, 1005},
      {"StartHour=10\nEndHour=5\n", 5, 10, 8, 22, 0, 7, 1005},
      {"StartHour=40\nEndHour=0\n", 5, 10, 8, 22, 0, 7, 1005},
      {"TimeAndDate=1004\n", 5, 10, 8, 22, 0, 7, 1004},
      {"TimeAndDate=1003\n", 5, 10, 8, 22, 0, 7, 1005},
      {"TimeAndDate=1006\n", 5, 10, 8, 22, 0, 7, 1005},
      {"TimeAndDate=0\n", 5, 10, 8, 22, 0, 7, 1005},
      {"TimeAndDate=-1004\n", 5, 10, 8, 22, 0, 7, 1005},
  };
  for (const auto& c : cases) {
    WriteProfile(c.profile);
    LoadSettings();
    EXPECT_EQ(Granularity, c.granularity) << c.profile;
    EXPECT_EQ(EarlyWarning, c.earlyWarning) << c.profile;
    EXPECT_EQ(StartHour, c.startHour) << c.profile;
    EXPECT_EQ(EndHour, c.endHour) << c.profile;
    EXPECT_EQ(RepeatAlarm, c.repeatAlarm) << c.profile;
    EXPECT_EQ(AlarmFlags, c.alarmFlags) << c.profile;
    EXPECT_EQ(TimeAndDate, c.timeAndDate) << c.profile;
  }
}

TEST_F(SettingsTest, KeysMatchInAnyCaseAndSavingKeepsForeignLines) {
  // Section and key differ in case from the names used elsewhere. The save has to update that
  // section in place; rewriting the file from the variables would lose the comment, OwnNote and
  // [Other].
  WriteHostFile("WINDOWS/ZENTRAVE.INI",
                "; kept comment\n[ZENTRAVER]\ngranularity=15\nOwnNote=mine\n[Other]\nx=1\n");
  LoadSettings();
  EXPECT_EQ(Granularity, 15);
  SaveSettings(nullptr);
  const std::string text = ReadHostFile("WINDOWS/ZENTRAVE.INI");
  EXPECT_EQ(text.rfind("; kept comment\n", 0), 0u);
  EXPECT_NE(text.find("OwnNote=mine"), std::string::npos);
  EXPECT_NE(text.find("[Other]\nx=1"), std::string::npos);
  EXPECT_EQ(Key("Granularity"), "15");
}

TEST_F(SettingsTest, ClearedSoundLosesItsKey) {
  WriteProfile("Alarm=C:\\ALARM.WAV\nEarly warning=C:\\EARLY.WAV\n");
  LoadSettings();
  EXPECT_STREQ(soundFiles[AlarmSound], "C:\\ALARM.WAV");
  // An empty sound must remove its key. If the save merely skipped it, the old path would return
  // with the next load.
  soundFiles[AlarmSound][0] = '\0';
  SaveSettings(nullptr);
  EXPECT_EQ(Key("Alarm"), "<missing>");
  EXPECT_EQ(Key("Early warning"), "C:\\EARLY.WAV");
}

TEST_F(SettingsTest, WindowKeysKeptUnlessTheWindowIsRestored) {
  // A minimised or maximised window's rectangle is not its normal place, so the old keys stay, as
  // they do when no seam can report the window. The last row stores the rectangle, giving 100 and
  // 222.
  const struct {
    bool wired;
    BOOL iconic, zoomed;
    const char* left;
  } cases[] = {{false, FALSE, FALSE, "11"},
               {true, TRUE, FALSE, "11"},
               {true, FALSE, TRUE, "11"},
               {true, FALSE, FALSE, "100"}};
  for (const auto& c : cases) {
    WriteProfile("MainWndL=11\nMainWndR=12\nMainWndT=13\nMainWndB=14\n");
    LoadSettings();
    dataSeams = DataSeams{};
    if (c.wired) FakeWindow::Wire();
    FakeWindow::iconic = c.iconic;
    FakeWindow::zoomed = c.zoomed;
    FakeWindow::rect = RECT{100, 200, 300, 222};
    SaveSettings(nullptr);
    EXPECT_EQ(Key("MainWndL"), c.left);
    EXPECT_EQ(Key("MainWndB"), std::string(c.left) == "11" ? "14" : "222");
  }
}

}  // namespace
